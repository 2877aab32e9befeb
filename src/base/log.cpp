#include "base/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "base/signal.h"
#include "base/stack_trace.h"
#include "base/type_name.h"
#include "base/utf8.h"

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

/// The calls behind the line that the taps are being given.
thread_local std::vector<void*> t_loggedStack;

void AppendHex(std::string& out, std::string_view prefix, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// Escapes all that could steer a terminal or begin a line of its own: C0 and C1 controls, DEL, and bytes that are no
// UTF-8. Lines carry downloaded texts, and one entry stays one line.
std::string Escaped(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (std::size_t offset = 0; offset < message.size();) {
    const std::size_t start = offset;
    const char32_t code = NextCodePoint(message, offset);
    const std::string_view bytes = message.substr(start, offset - start);
    if (code == 0xFFFD && bytes != "\xEF\xBF\xBD") {
      for (const unsigned char byte : bytes) AppendHex(out, "\\x", byte, 2);
    } else if (code == '\n') {
      out += "\\n";
    } else if (code == '\r') {
      out += "\\r";
    } else if (code == '\t') {
      out += "\\t";
    } else if (code < 0x20 || code == 0x7F) {
      AppendHex(out, "\\x", code, 2);
    } else if (code >= 0x80 && code < 0xA0) {
      AppendHex(out, "\\u", code, 4);
    } else {
      out += bytes;
    }
  }
  return out;
}

bool IsPlain(std::string_view message) {
  return std::ranges::all_of(message, [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

void WriteLog(LogLevel level, std::string_view raw) {
  static constexpr const char* kLabels[] = {"info", "warning", "error", "exception"};

  const bool plain = IsPlain(raw);
  const std::string escaped = plain ? std::string() : Escaped(raw);
  const std::string_view message = plain ? raw : std::string_view(escaped);
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  if (level >= state.consoleLevel) {
    std::fprintf(stderr, "%s: %.*s\n", kLabels[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
  }
  // A tap that logs must not be fed its own line.
  if (std::exchange(state.tapping, true)) return;
  // Only for what may need looking into: the unwinding costs more than the line.
  if (level >= LogLevel::Warning && !state.taps.empty()) t_loggedStack = CaptureStack(1);
  state.taps.Emit(level, message);
  t_loggedStack.clear();
  state.tapping = false;
}

std::span<void* const> LoggedStack() { return t_loggedStack; }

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
