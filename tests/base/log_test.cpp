/*
 * Logs messages that hold control bytes and broken UTF-8, and compares what reaches stderr and a
 * tap on the log with the expected escapes.
 */
#include "base/log.h"

#include <gmock/gmock.h>

namespace qf {
namespace {

TEST(Log, EscapesWhatCouldSteerATerminalOrForgeALine) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the bytes after an embedded NUL, and the split literal stops \x9b from
  // taking the digits 31 into its escape. A control character such as U+009B is escaped by code
  // point, broken bytes one by one.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain [text] 100%", "plain [text] 100%"},
      {"two\nlines\r\n\tindented", "two\\nlines\\r\\n\\tindented"},
      {"\x1b[2J\x1b]0;title\x07red", "\\x1b[2J\\x1b]0;title\\x07red"},
      {"nul\0del\x7f"sv, "nul\\x00del\\x7f"},
      {"c1 \xc2\x9b"
       "31m",
       "c1 \\u009b31m"},
      {"bad \xff\xfe and \xe2\x82", "bad \\xff\\xfe and \\xe2\\x82"},
      {"kept: \xc3\xa9 \xe2\x80\x94 \xef\xbf\xbd \xf0\x9f\x90\xb8",
       "kept: \xc3\xa9 \xe2\x80\x94 \xef\xbf\xbd \xf0\x9f\x90\xb8"},
  };
  std::vector<std::string> lines;
  const Subscription tap = TapLog([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  for (const auto& [message, logged] : cases) {
    testing::internal::CaptureStderr();
    LogWarning(message);
    // Stderr carries the level as a prefix, while the tap gets the bare escaped line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), Format("warning: {0}\n", logged));
    EXPECT_EQ(lines.back(), logged);
  }
  // A pattern's arguments are escaped as well as its text.
  LogWarning("got {0}", "\x1b[31mred");
  EXPECT_EQ(lines.back(), "got \\x1b[31mred");
}

}  // namespace
}  // namespace qf
