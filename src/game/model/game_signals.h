#pragma once

#include <memory>
#include <string>

namespace qf::cranwork {
class Content;
}

// Signals that several features share.
namespace qf::game {

/// A card has been upgraded from one of the upgrade screens.
/// Sent by `UpgradeCharacterScreen` and `UpgradeBaseCollectorScreen`.
struct UpgradeElementEvent {};

/// The town is built, and every generator's panel is ready.
/// Sent by `WorldGenerator`.
struct OnCreateWorldCompletedSignal {};

/// Sent by `BossFightScreenController`.
struct OnBossFightStartSignal {
  std::shared_ptr<cranwork::Content> content;
};

/// Just before the stage is ascended.
/// Sent by `BossFightScreenController`.
struct OnBossFightEndSignal {
  std::shared_ptr<cranwork::Content> content;
  double ascensionPower = 0;
  /// The reward tier that was reached.
  int rewardGroup = 0;
  /// From 0 to 1.
  float dodgesPercentage = 0;
};

/// The HTML colours that the strips of the HUD would suit from now on. Nothing acts on it.
/// Sent by `UIMenuButton`, `UIGachaScreen` and `BossFightScreen`.
struct OnScenaryChangeSignal {
  std::string topHexCode;
  std::string bottomHexCode;
};

/// The running live event's time is over.
/// Sent by `ContentEventListener`.
struct OnEndEventSignal {};

/// The player has chosen to leave the live event for the main game, which is about to load.
/// Sent by `EventEntrance` and `EventRewardScreenController`.
struct OnLeavingEventSignal {};

}  // namespace qf::game
