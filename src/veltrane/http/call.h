#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/lifetime.h"
#include "veltrane/http/veltrane_error.h"
#include "veltrane/http/wire.h"

namespace qf::veltrane {

using FailureCallback = std::function<void(const VeltraneError&)>;

/// The working side of a `Call`: whoever does the work holds it and ends it, once.
class Completion {
 public:
  Completion(const Lifetime& owner, std::string action) : m_owner(owner.watch()), m_action(std::move(action)) {}
  virtual ~Completion() = default;

  /// Fills the response in. Throws `JsonError`.
  virtual void Read(const Json& data) = 0;
  /// A success callback that throws is followed by the failure callback, with `UNKNOWN`.
  void Succeed();
  /// A failure callback that throws is called once more, with `UNKNOWN`.
  void Fail(VeltraneError error);

  [[nodiscard]] const std::string& action() const { return m_action; }

 private:
  template <class Response>
  friend class Call;

  void RunCallback(const std::function<void()>& callback, const FailureCallback& onFailure);

  Watch m_owner;
  std::string m_action;
  bool m_done = false;
  std::optional<VeltraneError> m_error;
  std::function<void()> m_onSuccess;
  FailureCallback m_onFailure;
};

template <class Response>
class CompletionOf : public Completion {
 public:
  using Completion::Completion;
  void Read(const Json& data) override { ReadInto(data, response, kWireOptions); }

  Response response{};
};

/// A request under way. Give it callbacks, wait for it in a routine, or drop it: the request goes on regardless.
///
///     sdk.time().GetTime(m_lifetime)
///         .OnSuccess([this](const api::GetTime::Response& response) { Start(response.time); })
///         .OnFailure([this](const VeltraneError& error) { Fail(error.message); });
///
///     const auto call = sdk.time().GetTime(m_lifetime);
///     co_await call;
///     if (call.succeeded()) Start(call.response().time);
///
/// It ends on the main thread, never inside the operation that made it. Once its owner has ended, no callback runs.
template <class Response>
class Call {
 public:
  explicit Call(std::shared_ptr<CompletionOf<Response>> state) : m_state(std::move(state)) {}

  Call OnSuccess(std::function<void(const Response&)> callback) const {
    if (!callback) return *this;
    return OnSuccess([callback = std::move(callback), &response = m_state->response] { callback(response); });
  }

  /// For a caller that has no use for the response.
  Call OnSuccess(std::function<void()> callback) const {
    m_state->m_onSuccess = std::move(callback);
    return *this;
  }

  Call OnFailure(FailureCallback callback) const {
    m_state->m_onFailure = std::move(callback);
    return *this;
  }

  [[nodiscard]] bool isDone() const { return m_state->m_done; }
  [[nodiscard]] bool succeeded() const { return isDone() && !failed(); }
  [[nodiscard]] bool failed() const { return m_state->m_error.has_value(); }
  /// Meaningful once it has succeeded. What the answer left out, or gave as null, has its default.
  [[nodiscard]] const Response& response() const { return m_state->response; }
  /// Throws unless it has failed.
  [[nodiscard]] const VeltraneError& error() const { return m_state->m_error.value(); }

 private:
  std::shared_ptr<CompletionOf<Response>> m_state;
};

}  // namespace qf::veltrane
