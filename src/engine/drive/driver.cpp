/*
 * Plays the game from lines of text and answers each command with one line of JSON. Serve reads a
 * line, Execute looks up its first word among the registered commands, and a standard exception
 * thrown by a command becomes an answer with ok false. Commands that act feed the game's input or
 * the panel's table and then step frames. The driver moves time on in two ways: WaitFrames steps
 * it frame by frame, and Advance jumps.
 */
#include "engine/drive/driver.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/application.h"
#include "engine/debug/debug_panel.h"
#include "engine/drive/sight.h"
#include "engine/drive/stepping.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/ui/input.h"

namespace qf {
namespace {

constexpr int kDragFrames = 12;
/// Some thirty years: enough for any absence, and far from where times overflow.
constexpr double kMaxNumber = 1e9;

// Both parts are views into the caller's text. "set  Game/Speed=2" gives "set" and "Game/Speed=2";
// a single word leaves the rest empty. A leading blank would make the first word empty, so the
// text must come trimmed.
std::pair<std::string_view, std::string_view> SplitFirstWord(std::string_view text) {
  const std::string_view word = text.substr(0, text.find_first_of(" \t"));
  return {word, Trim(text.substr(word.size()))};
}

double Duration(std::string_view arguments) {
  // Numbers throws unless there is exactly one, so front() has something to return.
  const double seconds = Driver::Numbers(arguments, 1).front();
  if (seconds < 0) throw Error("time does not run backwards");
  return seconds;
}

std::optional<std::string> ReadLine(std::FILE* input) {
  std::string line;
  // An int, not a char, so that the byte 0xFF is not mistaken for EOF.
  for (int c = 0; (c = std::fgetc(input)) != EOF; line += static_cast<char>(c)) {
    if (c == '\n') return line;
  }
  // A last line without a newline still counts. An empty line within the input comes back as empty
  // text, and so is not taken for the end.
  return line.empty() ? std::nullopt : std::optional(line);
}

}  // namespace

Driver::Driver(Application& app, SteppedClock& clock) : m_app(app), m_clock(clock) {
  m_lifetime += TapLog([this](LogLevel level, std::string_view /*line*/) { m_errors += level >= LogLevel::Error; });
  AddCommand("wait", [this](std::string_view arguments, Json&) { Wait(Duration(arguments)); });
  AddCommand("away", [this](std::string_view arguments, Json&) { Away(Duration(arguments)); });
  AddCommand("until", [this](std::string_view arguments, Json&) { Until(arguments); });
  AddCommand("quit", [this](std::string_view, Json&) { Quit(); });
  AddInputCommands();
  AddQueries();
  AddDebugCommands();
}

namespace {

std::string_view KindName(DebugKind kind) {
  // There is no default, so a compiler can warn when a kind is added without a name here.
  switch (kind) {
    case DebugKind::Text: return "text";
    case DebugKind::Number: return "number";
    case DebugKind::Integer: return "integer";
    case DebugKind::Toggle: return "toggle";
    case DebugKind::Choice: return "choice";
    case DebugKind::ReadOnly: return "readonly";
    case DebugKind::Button: return "button";
  }
  return "";
}

}  // namespace

void Driver::AddDebugCommands() {
  // The panel's table, driven as its widgets would drive it, without a window.
  AddCommand("debug", [this](std::string_view arguments, Json& answer) {
    DebugPanel& panel = m_app.debugPanel();
    const auto [verb, rest] = SplitFirstWord(arguments);
    // Throwing here ends the command, so the branches below need no check for null. The reference
    // points into the table's vector, and adding or clearing rows can invalidate it.
    const auto row = [&](std::string_view path) -> const DebugRow& {
      const DebugRow* found = panel.table().Find(path);
      if (!found) throw Error(Format("no debug row '{0}'", path));
      return *found;
    };
    // A bare "debug" only lists. It returns before the frame step at the end, so looking does not
    // move the game on.
    if (verb.empty()) {
      Json::Array rows;
      for (const DebugRow& each : panel.table().rows()) {
        rows.emplace_back(Json::Object{{"group", each.group},
                                       {"name", each.name},
                                       {"kind", std::string(KindName(each.kind))},
                                       {"value", DebugTable::Value(each)},
                                       {"enabled", DebugTable::IsEnabled(each)}});
      }
      answer.Set("trigger", panel.isTriggerEnabled());
      answer.Set("open", panel.isOpen());
      answer.Set("rows", std::move(rows));
      return;
    }
    if (verb == "trigger") {
      panel.Trigger();
    } else if (verb == "open") {
      if (!panel.Open(rest)) throw Error("the debug panel stays closed");
    } else if (verb == "close") {
      panel.Hide();
    } else if (verb == "expand" || verb == "collapse") {
      panel.SetCollapsed(rest, verb == "collapse");
    } else if (verb == "press") {
      if (!DebugTable::Press(row(rest))) throw Error(Format("'{0}' did not run", rest));
    } else if (verb == "set") {
      // Splits at the first equals sign, so a value may contain more of them but a path cannot.
      // Only the path is trimmed: "Net/Url = a=b" sets Net/Url to " a=b", with its leading space.
      const std::size_t equals = rest.find('=');
      if (equals == std::string_view::npos) throw Error("debug set GROUP/NAME=VALUE");
      const std::string_view path = Trim(rest.substr(0, equals));
      if (!DebugTable::Set(row(path), rest.substr(equals + 1))) throw Error(Format("'{0}' was not set", path));
    } else {
      throw Error(Format("no debug command '{0}'", verb));
    }
    // Gives the game one frame to act on the change before the answer goes out.
    WaitFrames(1);
  });
}

void Driver::AddInputCommands() {
  AddCommand("tap", [this](std::string_view arguments, Json&) {
    // The first word decides: "tap 120 40" is a point in the window, while "tap Menu/Play" names a
    // node. A node whose path starts with a word that is a number cannot be named here.
    if (!ParseNumber<double>(SplitFirstWord(arguments).first)) return Tap(arguments);
    const auto at = Numbers(arguments, 2);
    Tap(FromWindow(at[0], at[1]));
  });
  AddCommand("drag", [this](std::string_view arguments, Json&) {
    const auto at = Numbers(arguments, 4);
    Drag(FromWindow(at[0], at[1]), FromWindow(at[2], at[3]));
  });
  AddCommand("type", [this](std::string_view arguments, Json&) {
    m_app.input().TypeText(std::string(arguments));
    WaitFrames(1);
  });
  AddCommand("back", [this](std::string_view, Json&) { Back(); });
}

void Driver::AddQueries() {
  AddCondition("scene", [this](std::string_view name) { return m_app.scenes().currentName() == name; });
  AddCondition("node", [this](std::string_view path) {
    const Sight sight(m_app);
    const Sight::Item* item = sight.Find(path);
    // Something that is not a control only has to be found. A control must also have a reachable
    // point while input is enabled, so a script that waits for a button can tap it next.
    return item && (!item->isControl || (m_app.input().enabled() && sight.ReachablePoint(*item)));
  });

  AddCommand("state", [this](std::string_view, Json& answer) {
    answer.Set("scene", m_app.scenes().currentName());
    m_describingState.Emit(answer);
    // Set after the listeners have added their fields, so an error that one of them logs is
    // already counted.
    answer.Set("errors", errorCount());
  });
  AddCommand("nodes", [this](std::string_view, Json& answer) { answer.Set("nodes", DescribeNodes()); });
  AddCommand("shot", [this](std::string_view file, Json&) {
    if (file.empty()) throw Error("expected a file name");
    m_app.renderer().SavePng(file);
  });
}

// Adding a name again replaces the earlier command.
void Driver::AddCommand(std::string name, Command command) { m_commands[std::move(name)] = std::move(command); }

void Driver::AddCondition(std::string kind, Condition condition) {
  m_conditions[std::move(kind)] = std::move(condition);
}

Json Driver::Execute(std::string_view line) {
  try {
    const auto [name, arguments] = SplitFirstWord(Trim(line));
    const auto command = m_commands.find(name);
    if (command == m_commands.end())
      return Json::Object{{"ok", false}, {"error", Format("unknown command '{0}'", name)}};
    // If the command throws, this answer is dropped with whatever was put in it, and the caller
    // gets only the error.
    Json answer = Json::Object{{"ok", true}};
    command->second(arguments, answer);
    return answer;
  } catch (const std::exception& failure) {
    return Json::Object{{"ok", false}, {"error", failure.what()}};
  }
}

int Driver::Serve(std::FILE* input, std::FILE* output) {
  bool failed = false;
  // Tested before the next read, so a quit command still gets its answer and nothing after it is
  // read.
  while (!m_app.isQuitRequested()) {
    const auto line = ReadLine(input);
    if (!line) break;
    // These lines get no answer, so answers cannot be matched to input by counting lines.
    if (IsBlank(*line) || Trim(*line).starts_with('#')) continue;

    const Json answer = Execute(*line);
    failed |= !answer["ok"].AsBool();
    std::fprintf(output, "%s\n", answer.Dump().c_str());
    // Whoever is at the other end of a pipe may wait for this answer before sending more. Left in
    // the buffer, it would keep both sides waiting.
    std::fflush(output);
  }
  // Shuts the game down when the input simply ends. After a quit command this is the second call,
  // so the steps in Quit must bear repeating.
  Quit();
  return failed ? 1 : 0;
}

void Driver::Wait(double seconds) { WaitFrames(FramesIn(seconds)); }

void Driver::WaitFrames(int count) {
  for (int i = 0; i < count && !m_app.isQuitRequested(); ++i) {
    // Listeners hear how much time is coming before the frame runs.
    m_advancing.Emit(1.0 / kFramesPerSecond);
    StepFrame(m_app, m_clock);
  }
}

void Driver::WaitUntil(std::string_view what, const std::function<bool()>& condition, double seconds) {
  // The condition is tested before each step and once more after the last. If it holds already, no
  // frame passes; with 3 frames allowed, it is tested up to four times before the throw.
  for (int left = FramesIn(seconds); !condition(); --left) {
    if (left <= 0) throw Error(Format("no {0} within {1} s", what, seconds));
    WaitFrames(1);
  }
}

void Driver::Until(std::string_view arguments) {
  const auto words = SplitFirstWord(arguments);
  const auto condition = m_conditions.find(words.first);
  if (condition == m_conditions.end() || words.second.empty()) throw Error(Format("cannot wait for '{0}'", arguments));
  WaitUntil(arguments, [&] { return condition->second(words.second); });
}

void Driver::Tap(Vec2 point) {
  // The driver writes straight to the game's input, past the panel, so a tap would reach the game
  // underneath. It is refused instead.
  if (m_app.debugPanel().isShowing()) throw Error("the debug panel takes the input while it shows");
  m_app.input().PointerDown(Pointer::kMouse, point);
  // Press and release fall in different frames, so the game sees the pointer held down in between.
  WaitFrames(1);
  m_app.input().PointerUp(Pointer::kMouse, point);
  WaitFrames(1);
}

// A covered node is tapped all the same, and the tap goes to whatever covers it.
void Driver::Tap(std::string_view pathEnd) {
  const Sight sight(m_app);
  const Sight::Item* item = sight.Find(pathEnd);
  if (!item) throw Error(Format("no visible node '{0}'", pathEnd));
  Tap(sight.ReachablePoint(*item).value_or(item->rect.center()));
}

void Driver::Drag(Vec2 from, Vec2 to) {
  if (m_app.debugPanel().isShowing()) throw Error("the debug panel takes the input while it shows");
  m_app.input().PointerDown(Pointer::kMouse, from);
  WaitFrames(1);
  for (int frame = 1; frame <= kDragFrames; ++frame) {
    // The steps run from 1/12 to 12/12, so the last move lands on `to` before the release: from x
    // 0 to 120 it moves 10 a frame. Without the cast, whole-number division would give 0 until the
    // last frame.
    m_app.input().PointerMove(Pointer::kMouse, Lerp(from, to, static_cast<float>(frame) / kDragFrames));
    WaitFrames(1);
  }
  m_app.input().PointerUp(Pointer::kMouse, to);
  WaitFrames(1);
}

void Driver::Back() {
  m_app.input().PressKey(Key::Back);
  WaitFrames(1);
}

void Driver::Away(double seconds) {
  m_app.SetPaused(true);
  // The time passes in one jump while the game is paused, not frame by frame as in Wait. The frame
  // after resuming lets the game respond to it.
  Advance(seconds);
  m_app.SetPaused(false);
  WaitFrames(1);
}

void Driver::Advance(double seconds) {
  // Comes before the clock moves, so that work begun before the jump does not end after it.
  FinishBackgroundWork(m_app);
  m_advancing.Emit(seconds);
  m_clock.Advance(seconds);
}

void Driver::Quit() {
  m_app.RequestQuit();
  m_app.Quit();
  FinishBackgroundWork(m_app);
}

std::vector<double> Driver::Numbers(std::string_view arguments, std::size_t count) {
  std::vector<double> numbers;
  for (const std::string& word : SplitWords(arguments)) {
    const auto number = ParseNumber<double>(word);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too. The limit holds on both sides: -2e9 is refused like 2e9.
    if (!number || !(std::abs(*number) <= kMaxNumber)) throw Error(Format("'{0}' is not a usable number", word));
    numbers.push_back(*number);
  }
  if (numbers.size() != count) throw Error(count == 1 ? "expected a number" : Format("expected {0} numbers", count));
  return numbers;
}

Vec2 Driver::FromWindow(double x, double y) const {
  return m_app.renderer().WindowToScreen({static_cast<float>(x), static_cast<float>(y)});
}

Json Driver::DescribeNodes() const {
  const Sight sight(m_app);
  Json::Array nodes;
  for (const Sight::Item& item : sight.items()) {
    // A control is described by a text found among its children, such as a button's label, and
    // another node only by its own.
    const Text* text = item.isControl ? item.node->FindInChildren<Text>() : item.node->Get<Text>();
    // Controls are listed even without text, since a script may want to tap them. Other nodes
    // without text are left out.
    if (!item.isControl && (!text || text->text().empty())) continue;

    const Vec2 corner = m_app.renderer().ScreenToWindow({item.rect.min.x, item.rect.max.y});
    Json::Array rect;
    for (const float value : {corner.x, corner.y, item.rect.size().x, item.rect.size().y}) {
      rect.emplace_back(std::lround(value));
    }
    nodes.emplace_back(Json::Object{{"path", item.node->Path()},
                                    {"rect", std::move(rect)},
                                    {"text", text ? text->text() : ""},
                                    {"tappable", item.isControl && sight.IsTappable(item)}});
  }
  return nodes;
}

}  // namespace qf
