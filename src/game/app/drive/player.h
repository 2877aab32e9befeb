#pragma once

#include <map>
#include <set>
#include <string>

#include "base/lifetime.h"

namespace qf {
class Driver;
class Node;
}  // namespace qf

namespace qf::game {

class UIScreen;

/// Steps until the town is ready, accepting what must be accepted on the way. Throws on the retry popup.
void ReachTown(Driver& driver);

/// What the player looks over as it plays: each screen that it meets first and the town of each stage, once.
struct Looks {
  bool isOn = false;
  std::set<std::string> seen;
  /// When each of those not yet looked over was first met: a screen is looked over once it has settled.
  std::map<std::string, double> metAt;
};

/// A simple player. It reads the game's state to decide, and acts only by taps, drags, the back key and going away.
/// Both ways to play throw `Error` when it is stuck.
class Player {
 public:
  /// With `looks` on, it logs as an error what a player could not read, hit or see on what it looks over.
  explicit Player(Driver& driver, Looks* looks = nullptr);

  /// Without going away.
  void PlayFor(double seconds);
  /// Goes away, for longer each time, whenever goals stop coming.
  void PlayUntilStage(int number);

  /// The game time used so far, absences included.
  [[nodiscard]] double seconds() const { return m_seconds; }
  /// Of that, the time spent away.
  [[nodiscard]] double secondsAway() const { return m_secondsAway; }

 private:
  void Act();
  [[nodiscard]] bool GetThrough(UIScreen& screen);
  [[nodiscard]] bool MoveInTown();
  [[nodiscard]] bool Press(const Node& button);
  [[nodiscard]] bool DragTowards(const Node& node);
  void GoAway(double seconds);
  [[nodiscard]] double secondsPlayed() const { return m_seconds - m_secondsAway; }
  [[nodiscard]] std::string DescribePlight() const;
  void LookOver(const std::string& what);

  Driver& m_driver;
  Looks* m_looks;
  double m_seconds = 0;
  double m_secondsAway = 0;
  /// When the town last stood open to it.
  double m_lastInTown = 0;
  /// Buttons that are left alone until then, by path.
  std::map<std::string, double> m_restingUntil;
  Lifetime m_lifetime;
};

}  // namespace qf::game
