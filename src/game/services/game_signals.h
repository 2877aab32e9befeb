#pragma once

#include <memory>

namespace qf::cranwork {
class Content;
}

// What features fire on the signal bus and services listen to.
namespace qf::game {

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

}  // namespace qf::game
