#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qf {
class Container;
class Node;
}  // namespace qf

namespace qf::game {
class UIScreen;
}

// What the driver's player knows about the game. A feature that stands in its way adds to player_moves.cpp.
namespace qf::game {

struct Move {
  const Node* button = nullptr;
  /// For a button that only opens something: seconds for which to leave it alone afterwards, in case that led nowhere.
  double rest = 0;
};

/// What is worth pressing in the town now, the best first. A button may be out of sight.
[[nodiscard]] std::vector<Move> MovesInTown(Container& scene);

/// None unless a boss fight is showing. Its button is none while there is nothing to do but watch.
[[nodiscard]] std::optional<Move> MoveInFight(Container& scene);

/// The button that the state of the screen calls for, before any of `WaysThrough`; none where those will do.
[[nodiscard]] const Node* ChosenWayThrough(const UIScreen& screen, Container& scene);

/// The buttons to press on a screen of that class, the best first. Without any that answers, the player presses back.
[[nodiscard]] std::vector<std::string_view> WaysThrough(std::string_view screenClass);

/// The ends of the paths of buttons that lie over everything and must be pressed whenever they can be.
[[nodiscard]] std::span<const std::string_view> ButtonsOverAll();

}  // namespace qf::game
