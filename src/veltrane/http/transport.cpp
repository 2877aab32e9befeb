#include "veltrane/http/transport.h"

namespace qf::veltrane {

void SendWithFallback(HttpClient& client, HttpRequest request, const Lifetime& owner, HttpClient::OnDone onDone) {
  request.connectTimeoutSeconds = request.timeoutSeconds;
  // `owner` can be held by reference: the callback runs only while it lasts.
  auto onFirstDone = [&client, request, &owner, onDone = std::move(onDone)](const HttpCall& first) {
    if (first.answered()) {
      onDone(first);
    } else {
      client.Send(request, owner, onDone);
    }
  };
  client.Send(std::move(request), owner, std::move(onFirstDone));
}

std::string ErrorMessage(const HttpCall& attempt) {
  switch (attempt.result()) {
    case HttpResult::ConnectTimedOut:
    case HttpResult::TimedOut: return "Request timeout!";
    case HttpResult::Aborted: return "Request canceled!";
    default: return attempt.error().empty() ? "Unknown Error!" : attempt.error();
  }
}

}  // namespace qf::veltrane
