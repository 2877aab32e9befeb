#pragma once

#include <string>

namespace qf::cranwork {
struct GoalData;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::game {

inline constexpr const char* kGenericGoalIcon = "Sprites/UI/Icons/icon_goal_card_generic.png";

/// The sprites of a goal and of its progress, by their paths as `AssetService` takes them.
struct GoalIconPaths {
  std::string goal = kGenericGoalIcon;
  std::string progression = kGenericGoalIcon;
};

[[nodiscard]] GoalIconPaths GetGoalIconPaths(const cranwork::GoalData& goal,
                                             const cranwork::IStaticDataManager& staticData);

/// The icon of the card of the generator or collector record with that id. It names no sprite when there is no card.
[[nodiscard]] std::string GetProducerIconPath(std::string_view producerId,
                                              const cranwork::IStaticDataManager& staticData);

}  // namespace qf::game
