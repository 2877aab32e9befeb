/*
 * Exports the debug console, either as one text on the clipboard or as JSON sent to the upload
 * endpoint. Three flags in LoggingOptions choose the entries for both ways, with the errors flag
 * covering errors, asserts and exceptions together. The upload leaves its resulting URL on the
 * clipboard, or a readable copy of the entries if it fails. Nothing selected means nothing copied
 * or sent, just a log line.
 */
#include <algorithm>
#include <stdexcept>

#include "base/json.h"
#include "base/log.h"
#include "base/text.h"
#include "base/time.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/debug/debug_panel.h"
#include "engine/device/device.h"
#include "game/debug/groups/groups.h"
#include "game/services/debug_access.h"
#include "veltrane/http/store_endpoint.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

// Compared with the text's size in bytes, so a character that takes three bytes in UTF-8 counts
// three times.
constexpr std::size_t kClipboardLimit = 1045000;

// The switch has no default, so a compiler that checks enum switches can point out a new type. A
// value outside the enumerators falls through to Log.
std::string TypeName(ConsoleEntry::Type type) {
  switch (type) {
    case ConsoleEntry::Type::Error: return "Error";
    case ConsoleEntry::Type::Assert: return "Assert";
    case ConsoleEntry::Type::Warning: return "Warning";
    case ConsoleEntry::Type::Log: return "Log";
    case ConsoleEntry::Type::Exception: return "Exception";
  }
  return "Log";
}

// Decides which entries enter the summary and carry a stack trace. It must agree with the
// selection in CompileEntries, where whatever is neither Log nor Warning follows the errors flag.
bool IsErrorType(ConsoleEntry::Type type) {
  return type == ConsoleEntry::Type::Error || type == ConsoleEntry::Type::Assert ||
         type == ConsoleEntry::Type::Exception;
}

// Keeps a message on one line of the summary. Breaks are removed, not replaced by spaces, so a
// line break between ab and cd gives abcd.
std::string WithoutLineBreaks(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a plain char may be signed and would then never equal 0xE2 or 0xC2.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r') continue;
    // U+2028 and U+2029, then U+0085.
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      // Together with the loop's own ++i this passes all three bytes. A sequence cut off at the
      // end of the text fails the length test and is copied as it is.
      i += 2;
      continue;
    }
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
      ++i;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

// Takes a UTC moment and pads each part with zeros: 7 minutes past 9 reads 09:07.
std::string LocalTimeText(Millis moment) {
  const CivilTime time = ToCivil(ToDeviceLocal(moment));
  return Format("{0:0000}-{1:00}-{2:00} {3:00}:{4:00}:{5:00}", time.year, time.month, time.day, time.hour, time.minute,
                time.second);
}

struct LoggingOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  [[nodiscard]] std::string CompileEntries() const;
  void CopyConsoleToClipboard();
  void CopyErrorLogs();

  bool logs = false;
  bool warnings = false;
  bool errors = true;
};

using Row = OptionRow<LoggingOptions>;
// The three buttons set anyScene, which the toggles leave at its default. ForceException throws
// out of its press on purpose, to exercise the handling of exceptions.
constexpr Row kRows[] = {
    {.name = "Logs", .kind = DebugKind::Toggle, .flag = &LoggingOptions::logs},
    {.name = "Warnings", .kind = DebugKind::Toggle, .flag = &LoggingOptions::warnings},
    {.name = "Errors", .kind = DebugKind::Toggle, .flag = &LoggingOptions::errors},
    {.name = "CopyConsoleToClipboard",
     .press = [](LoggingOptions& g) { g.CopyConsoleToClipboard(); },
     .anyScene = true},
    {.name = "ForceException",
     .press = [](LoggingOptions&) { throw std::runtime_error("Forced exception, please ignore"); },
     .anyScene = true},
    {.name = "CopyErrorLogs", .press = [](LoggingOptions& g) { g.CopyErrorLogs(); }, .anyScene = true},
};

std::string LoggingOptions::CompileEntries() const {
  Application& application = game.app();
  // Held in a local until the text is complete, since the entries below keep pointers into it.
  const auto console = application.debugPanel().console();
  struct Numbered {
    std::size_t number;
    const ConsoleEntry* entry;
  };
  std::vector<Numbered> entries;
  for (std::size_t i = 0; i < console.size(); ++i) {
    const ConsoleEntry::Type type = console[i].type;
    const bool selected = type == ConsoleEntry::Type::Log       ? logs
                          : type == ConsoleEntry::Type::Warning ? warnings
                                                                : errors;
    // Numbers are positions in the whole console, taken before filtering. If only the third and
    // fifth entries are selected they appear as #3 and #5, and the summary uses the same numbers
    // as the full list.
    if (selected) entries.push_back({i + 1, &console[i]});
  }
  // The empty text tells CopyConsoleToClipboard to stop; the reason has been logged here already.
  if (entries.empty()) {
    LogInfo("Nothing was retrieved from the log. Double-check your current settings.");
    return {};
  }
  const Device& device = application.device();
  std::string text =
      Format("Debugbay Console Log:\n{0} {1} v{2}\n{3} Local Time\n\n", application.settings().windowTitle,
             device.operatingSystem(), device.version(), LocalTimeText(application.clock().UtcNow()));
  const bool anyError = std::ranges::any_of(entries, [](const Numbered& e) { return IsErrorType(e.entry->type); });
  // The summary helps to find errors among other entries. With errors alone selected it would
  // merely repeat the list below.
  if ((logs || warnings) && anyError) {
    text += "Error Summary " + std::string(60, '=') + "\n\n";
    for (const Numbered& e : entries) {
      if (IsErrorType(e.entry->type)) text += Format("#{0} {1}\n", e.number, WithoutLineBreaks(e.entry->message));
    }
    text += "\nEnd Summary " + std::string(62, '=') + "\n\n";
  }
  for (const Numbered& e : entries) {
    text += Format("\n{0}\n#{1} - [{2}] (x{3})\n{4}\n", std::string(27, '-'), e.number,
                   ToUpper(TypeName(e.entry->type)), e.entry->count, e.entry->message);
    if (IsErrorType(e.entry->type)) text += "\n" + e.entry->stackTrace;
    text += "\n";
  }
  return text;
}

void LoggingOptions::CopyConsoleToClipboard() {
  const std::string text = CompileEntries();
  if (text.empty()) return;
  if (text.size() > kClipboardLimit) return LogInfo("The log is too large to be copied, you may need to trim it down");
  game.app().debugPanel().CopyToClipboard(text);
  LogInfo("The log was copied to your clipboard.");
}

// Follows the same three flags as the console copy, so warnings and plain logs are sent too when
// switched on. Each entry is built twice: as JSON for the upload and as plain text in case it
// fails.
void LoggingOptions::CopyErrorLogs() {
  struct Record {
    std::string logType;
    std::string message;
    std::vector<std::string> stackTrace;
  };
  std::vector<Record> records;
  for (const ConsoleEntry& entry : game.app().debugPanel().console()) {
    const bool selected = entry.type == ConsoleEntry::Type::Warning ? warnings
                          : entry.type == ConsoleEntry::Type::Log   ? logs
                                                                    : errors;
    // Traces are split into lines so that the JSON holds them as an array, one string a line.
    if (selected) records.push_back({TypeName(entry.type), entry.message, Split(entry.stackTrace, '\n')});
  }
  if (records.empty()) return LogInfo("Nothing to save on S3!");
  Json::Array data;
  std::string readable;
  for (const Record& record : records) {
    Json::Array trace;
    for (const std::string& line : record.stackTrace) trace.emplace_back(line);
    data.emplace_back(
        Json::Object{{"logType", record.logType}, {"message", record.message}, {"stackTrace", std::move(trace)}});
    std::string lines;
    for (const std::string& line : record.stackTrace) lines += line + "\n";
    readable += Format("{0}\n{1}\n{2}", record.logType, record.message, lines);
  }
  auto& sdk = game.app().container().Resolve<veltrane::VeltraneSDK>();
  const auto& player = sdk.player().player();
  DebugPanel& panel = game.app().debugPanel();
  // The device id is empty when no player is known, and the upload still goes ahead.
  sdk.debugUpload()
      .Send(game.requests(),
            {.app = "Quillfens", .deviceId = player ? player->playerId : "", .data = Json(data).Dump()})
      .OnSuccess([&panel](const veltrane::StoreEndpoint::Response& response) {
        LogInfo("{0}", response.url);
        panel.CopyToClipboard(response.url);
      })
      .OnFailure([&panel, readable](const veltrane::VeltraneError& error) {
        // The handler keeps its own copy of the text, because the local one is gone by the time
        // the request fails.
        panel.CopyToClipboard(readable);
        LogError("{0}", error.message);
      });
}

}  // namespace

const OptionGroupKind& LoggingGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Logging");
  return kKind;
}

}  // namespace qf::game
