#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "base/random.h"
#include "support/test_game.h"

namespace qf::game {

/// Plays the whole game by chance: taps on what shows and anywhere, drags, the back key, absences, quitting and
/// being killed. It remembers its last moves so that a failure can say how it came about.
class Monkey {
 public:
  /// `waysIn` adds to the ways that it knows into the screens that a tap anywhere seldom finds.
  Monkey(TestGame& game, std::uint64_t seed, std::vector<std::string> waysIn = {});

  /// Throws `Error`, with the last moves, when the game cannot be started again.
  void Play(int moves);
  /// The last moves, one a line.
  [[nodiscard]] std::string History() const;

  int restarts = 0;
  /// Each screen met, by its class, and each town, by its content and stage, so that a run can say where it went.
  std::set<std::string> met;

 private:
  void Move();
  void Note();
  void Do(const std::string& command);
  /// Picks a control that shows, or none.
  [[nodiscard]] std::string AnyControl();
  /// Brings the game back up after a quit, a kill, or the player's own quit.
  void Reopen(bool kill);

  TestGame& m_game;
  Random m_random;
  std::deque<std::string> m_history;
  std::vector<std::string> m_waysIn;
};

}  // namespace qf::game
