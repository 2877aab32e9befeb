#pragma once

#include <concepts>
#include <exception>
#include <string_view>

#include "base/format.h"
#include "base/subscription.h"

namespace qf::cranwork {

struct LoggerPriority {
  static constexpr int LOG_ALL = -9999;
  static constexpr int LOG = 100;
  static constexpr int WARNING = 200;
  static constexpr int ERROR = 300;
  static constexpr int EXCEPTION = 400;
  static constexpr int DISABLED = 9999;
};

class IPriorityLogger {
 public:
  virtual ~IPriorityLogger() = default;
  virtual void LogWithPriority(std::string_view message, int priority) = 0;
  virtual void LogException(const std::exception_ptr& exception) = 0;
  virtual void SetMinPriority(int priority) = 0;
};

class NullLogger : public IPriorityLogger {
 public:
  void LogWithPriority(std::string_view, int) override {}
  void LogException(const std::exception_ptr&) override {}
  void SetMinPriority(int) override {}
};

/// The running game's logger: exceptions reach the application's log, and all else is dropped.
class ExceptionLogger : public NullLogger {
 public:
  void LogException(const std::exception_ptr& exception) override;
};

/// Where the framework reports. Messages are patterns for `Format`.
///
/// The newest logger that is still registered on the calling thread answers, so a game that ends takes only its
/// own logger away. With none, everything is dropped.
class CranworkLog {
 public:
  static Subscription RegisterLogger(IPriorityLogger& logger);
  [[nodiscard]] static IPriorityLogger& logger();

  template <class... Args>
  static void Log(std::string_view message, const Args&... args) {
    logger().LogWithPriority(Format(message, args...), LoggerPriority::LOG);
  }

  template <class... Args>
  static void LogWarning(std::string_view message, const Args&... args) {
    logger().LogWithPriority(Format(message, args...), LoggerPriority::WARNING);
  }

  template <class... Args>
  static void LogError(std::string_view message, const Args&... args) {
    logger().LogWithPriority(Format(message, args...), LoggerPriority::ERROR);
  }

  /// A failure after which the caller goes on, that a test expects by its class: the test kit's logger throws it.
  template <std::derived_from<std::exception> E>
  static void LogException(E exception) {
    logger().LogException(std::make_exception_ptr(std::move(exception)));
  }

  static void SetMinPriority(int priority) { logger().SetMinPriority(priority); }
};

}  // namespace qf::cranwork
