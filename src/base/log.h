#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "base/format.h"
#include "base/subscription.h"

namespace qf {

enum class LogLevel { Info, Warning, Error, Exception };

/// Hands a line to every tap and to standard error. Safe from any thread. Control characters, and bytes that are no
/// UTF-8, arrive escaped ("\n", "\x1b", "\u009b"), so that one entry is one line and cannot steer a terminal.
void WriteLog(LogLevel level, std::string_view message);

/// Lines below this level reach only the taps. Warning by default.
void SetConsoleLogLevel(LogLevel level);

/// Shows every line to `tap` while the subscription lasts. Taps run one at a time, on the thread that logs.
[[nodiscard]] Subscription TapLog(std::function<void(LogLevel, std::string_view)> tap);

/// With arguments, the message is a pattern for `Format`; without, it is logged as it stands.
template <class... Args>
void Log(LogLevel level, std::string_view message, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    WriteLog(level, message);
  } else {
    WriteLog(level, Format(message, args...));
  }
}

template <class... Args>
void LogInfo(std::string_view message, const Args&... args) {
  Log(LogLevel::Info, message, args...);
}

template <class... Args>
void LogWarning(std::string_view message, const Args&... args) {
  Log(LogLevel::Warning, message, args...);
}

template <class... Args>
void LogError(std::string_view message, const Args&... args) {
  Log(LogLevel::Error, message, args...);
}

/// Logs "Class: message".
void LogException(const std::exception& exception);

}  // namespace qf
