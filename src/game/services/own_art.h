#pragma once

#include <string>
#include <string_view>

// How a feature's own kinds of record tell the services what they look like. The record inherits these.
namespace qf::game {

/// A kind of goal with one icon, for the goal and for its progress alike.
class IGoalDataWithIcon {
 public:
  virtual ~IGoalDataWithIcon() = default;
  /// Such as `kTimedTrunkGoalIcon`.
  [[nodiscard]] virtual std::string_view iconPath() const = 0;
};

inline constexpr std::string_view kTimedTrunkGoalIcon = "Sprites/Currencies/gacha_timed.png";
inline constexpr std::string_view kGoAwayGoalIcon = "Sprites/UI/Icons/icon_clock_blue.png";

/// A reward of a currency drawn by tag, which is shown and named by an icon of its own.
class IRewardDataWithIcon {
 public:
  virtual ~IRewardDataWithIcon() = default;
  /// Such as "icon_goal_card_rare".
  [[nodiscard]] virtual const std::string& resource() const = 0;
};

}  // namespace qf::game
