#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "base/json.h"
#include "base/lifetime.h"
#include "base/signal.h"
#include "base/time.h"
#include "engine/scene/geometry.h"

namespace qf {

class Application;

/// Plays an application on a stepped clock, through its input alone. docs/driver.md has the protocol.
/// Every operation throws `Error` when it fails.
class Driver {
 public:
  /// Gets what follows the command's name, and may add members to the answer.
  using Command = std::function<void(std::string_view arguments, Json& answer)>;
  using Condition = std::function<bool(std::string_view name)>;

  static constexpr double kPatienceSeconds = 120;

  Driver(Application& app, SteppedClock& clock);

  [[nodiscard]] Application& app() const { return m_app; }

  void AddCommand(std::string name, Command command);
  /// For "until KIND NAME".
  void AddCondition(std::string kind, Condition condition);
  /// Lets the game add its part to the answer of "state".
  [[nodiscard]] const Signal<Json&>& describingState() const { return m_describingState; }
  /// Before the clock moves on by that many seconds.
  [[nodiscard]] const Signal<double>& advancing() const { return m_advancing; }

  /// Never throws: a failure is the answer {"ok":false,"error":…}.
  Json Execute(std::string_view line);
  /// Answers each line until "quit" or the end of the input, and gives the exit code.
  int Serve(std::FILE* input, std::FILE* output);

  void Wait(double seconds);
  void WaitFrames(int count);
  void WaitUntil(std::string_view what, const std::function<bool()>& condition, double seconds = kPatienceSeconds);
  /// Points are screen pixels from the lower left, as everywhere in the engine.
  void Tap(Vec2 point);
  void Tap(std::string_view pathEnd);
  void Drag(Vec2 from, Vec2 to);
  void Back();
  void Away(double seconds);
  /// Moves the clocks on, as `Away` does, without pausing or resuming.
  void Advance(double seconds);
  void Quit();

  /// Error lines and exceptions logged so far.
  [[nodiscard]] int errorCount() const { return m_errors; }

  /// The numbers of a command that takes exactly `count`.
  [[nodiscard]] static std::vector<double> Numbers(std::string_view arguments, std::size_t count);

 private:
  void AddInputCommands();
  void AddQueries();
  void AddDebugCommands();
  void Until(std::string_view arguments);
  [[nodiscard]] Vec2 FromWindow(double x, double y) const;
  [[nodiscard]] Json DescribeNodes() const;

  Application& m_app;
  SteppedClock& m_clock;
  std::map<std::string, Command, std::less<>> m_commands;
  std::map<std::string, Condition, std::less<>> m_conditions;
  std::atomic<int> m_errors = 0;
  Lifetime m_lifetime;
  Signal<Json&> m_describingState;
  Signal<double> m_advancing;
};

}  // namespace qf
