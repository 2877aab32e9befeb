#include "veltrane/http/call.h"

#include "base/log.h"

namespace qf::veltrane {

void Completion::Succeed() {
  m_done = true;
  RunCallback(std::exchange(m_onSuccess, nullptr), std::exchange(m_onFailure, nullptr));
}

void Completion::Fail(VeltraneError error) {
  if (error.action.empty()) error.action = m_action;
  m_done = true;
  m_error = std::move(error);
  m_onSuccess = nullptr;
  if (const auto onFailure = std::exchange(m_onFailure, nullptr)) RunCallback([&] { onFailure(*m_error); }, onFailure);
}

void Completion::RunCallback(const std::function<void()>& callback, const FailureCallback& onFailure) {
  try {
    if (callback && m_owner.alive()) callback();
  } catch (const std::exception& exception) {
    LogError("Unknown Error dealing with {0}!\n {1}\n", m_action, exception.what());
    m_error = VeltraneError{.message = exception.what(), .action = m_action, .code = VeltraneErrorCode::UNKNOWN};
    if (onFailure && m_owner.alive()) RunContained([&] { onFailure(*m_error); });
  }
}

}  // namespace qf::veltrane
