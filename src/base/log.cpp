#include "base/log.h"

#include <cstdio>
#include <mutex>

#include "base/signal.h"
#include "base/type_name.h"

namespace qf {
namespace {

struct LogState {
  std::recursive_mutex mutex;
  Signal<LogLevel, std::string_view> taps;
  LogLevel consoleLevel = LogLevel::Warning;
  bool tapping = false;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void WriteLog(LogLevel level, std::string_view message) {
  static constexpr const char* kLabels[] = {"info", "warning", "error", "exception"};

  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  if (level >= state.consoleLevel) {
    std::fprintf(stderr, "%s: %.*s\n", kLabels[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
  }
  // A tap that logs must not be fed its own line.
  if (std::exchange(state.tapping, true)) return;
  state.taps.Emit(level, message);
  state.tapping = false;
}

void SetConsoleLogLevel(LogLevel level) {
  const std::lock_guard lock(State().mutex);
  State().consoleLevel = level;
}

Subscription TapLog(std::function<void(LogLevel, std::string_view)> tap) {
  const std::lock_guard lock(State().mutex);
  auto connection = std::make_shared<Subscription>(State().taps.Subscribe(std::move(tap)));
  return Subscription([connection] {
    const std::lock_guard endLock(State().mutex);
    connection->Reset();
  });
}

void LogException(const std::exception& exception) {
  Log(LogLevel::Exception, "{0}: {1}", TypeName(typeid(exception)), exception.what());
}

}  // namespace qf
