#pragma once

#include <memory>

namespace qf::cranwork {
class GeneratorEntity;
class TimedBoost;
class UpgradeableCurrency;
}  // namespace qf::cranwork

// How the town reaches the features that build on it.
namespace qf::game {

/// A generator's icon was tapped: its upgrade screen is to open, as from the world.
/// Sent by `UIGeneratorPanelIcon`.
struct OpenUpgradeGeneratorScreenSignal {
  std::shared_ptr<cranwork::GeneratorEntity> generator;
  std::shared_ptr<cranwork::UpgradeableCurrency> card;
};

/// Likewise for a collector.
/// Sent by `CollectorPanel`.
struct OpenUpgradeCollectorScreenSignal {
  std::shared_ptr<cranwork::UpgradeableCurrency> card;
};

/// Sent by `GeneratorAutomate`.
struct OpenAutomateGeneratorScreenSignal {
  std::shared_ptr<cranwork::GeneratorEntity> generator;
};

/// Sent by `BoostButtonView`.
struct OpenWatchAdScreenSignal {
  std::shared_ptr<cranwork::TimedBoost> defaultBoost;
  /// May be none.
  std::shared_ptr<cranwork::TimedBoost> vipBoost;
};

}  // namespace qf::game
