/*
 * Logs an exception by rethrowing it to find its type; a stored one is rethrown first, then takes
 * the same path.
 */
#include "base/error.h"

#include "base/log.h"

namespace qf {

void LogCurrentException() noexcept {
  try {
    throw;
  } catch (const std::exception& exception) {
    LogException(exception);
  } catch (...) {
    WriteLog(LogLevel::Exception, "Unknown exception");
  }
}

void LogException(const std::exception_ptr& exception) noexcept {
  try {
    std::rethrow_exception(exception);
  } catch (...) {
    LogCurrentException();
  }
}

}  // namespace qf
