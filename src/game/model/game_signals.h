#pragma once

#include <memory>
#include <string>

namespace qf::cranwork {
class Content;
}

// Signals that several features share.
namespace qf::game {

/// A card has been upgraded from one of the upgrade screens.
struct UpgradeElementEvent {};

/// The town is built, and every generator's panel is ready.
struct OnCreateWorldCompletedSignal {};

struct OnBossFightStartSignal {
  std::shared_ptr<cranwork::Content> content;
};

/// Just before the stage is ascended.
struct OnBossFightEndSignal {
  std::shared_ptr<cranwork::Content> content;
  double ascensionPower = 0;
  /// The reward tier that was reached.
  int rewardGroup = 0;
  /// From 0 to 1.
  float dodgesPercentage = 0;
};

/// The HTML colours that the strips of the HUD would suit from now on. Nothing acts on it.
struct OnScenaryChangeSignal {
  std::string topHexCode;
  std::string bottomHexCode;
};

/// The running live event's time is over.
struct OnEndEventSignal {};

}  // namespace qf::game
