#pragma once

#include <exception>
#include <stdexcept>
#include <utility>

namespace qf {

/// The base of every exception that we throw.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Logs the exception being handled. Call it from a catch block.
void LogCurrentException() noexcept;

/// Logs a stored exception as `LogCurrentException` does.
void LogException(const std::exception_ptr& exception) noexcept;

/// Runs a callback so that an exception ends only that callback: it is logged, and the answer is false.
template <class Callback>
bool RunContained(Callback&& callback) noexcept {
  try {
    std::forward<Callback>(callback)();
    return true;
  } catch (...) {
    LogCurrentException();
    return false;
  }
}

/// Calls a one-shot callback, if set. It is emptied first, so it may replace itself or destroy its owner.
template <class Function, class... Args>
void CallOnce(Function& callback, Args&&... args) {
  if (const Function taken = std::exchange(callback, nullptr)) taken(std::forward<Args>(args)...);
}

}  // namespace qf
