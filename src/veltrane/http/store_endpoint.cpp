#include "veltrane/http/store_endpoint.h"

#include "base/format.h"
#include "veltrane/http/transport.h"

namespace qf::veltrane {
namespace {

constexpr int kTimeoutSeconds = 10;
/// The answer is one address.
constexpr std::int64_t kMaxAnswerBytes = 1 << 20;

void Finish(Completion& completion, const HttpCall& attempt) {
  using enum VeltraneErrorCode;
  if (!attempt.answered()) return completion.Fail({.message = ErrorMessage(attempt), .code = CONNECTION_ERROR});
  if (attempt.status() >= 400) {
    return completion.Fail({.message = Format("HTTP {0} {1}", attempt.status(), attempt.statusText()),
                            .rawBody = attempt.body(),
                            .code = attempt.status() < 500 ? VALIDATION_ERROR : CRITICAL_ERROR});
  }
  try {
    completion.Read(Json::Parse(attempt.body()));
  } catch (const JsonError& error) {
    return completion.Fail({.message = error.what(), .rawBody = attempt.body(), .code = SERIALIZATION_ERROR});
  }
  completion.Succeed();
}

}  // namespace

void StoreEndpoint::Request::Describe(Fields& f) {
  f("App", app);
  f("DeviceId", deviceId);
  f("Data", data);
}

void StoreEndpoint::Response::Describe(Fields& f) { f("Url", url); }

Call<StoreEndpoint::Response> StoreEndpoint::Send(const Lifetime& owner, const Request& request) {
  const auto completion = std::make_shared<CompletionOf<Response>>(owner, "Veltrane.StoreEndpoint+Response");
  SendWithFallback(m_client,
                   {.method = "PUT",
                    .url = m_serviceUrl + "/store",
                    .body = ToJson(request).Dump(),
                    .timeoutSeconds = kTimeoutSeconds,
                    .maxAnswerBytes = kMaxAnswerBytes},
                   m_lifetime, [completion](const HttpCall& attempt) { Finish(*completion, attempt); });
  return Call(completion);
}

}  // namespace qf::veltrane
