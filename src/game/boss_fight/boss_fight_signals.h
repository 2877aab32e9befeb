#pragma once

#include <vector>

#include "cranwork/runtime/value_records.h"
#include "game/model/game_signals.h"

// A fight's start and end concern lower folders too, and are in model/game_signals.h.
namespace qf::game {

/// Once a fight, when half of its time is gone.
/// Sent by `BossFightScreen`.
struct OnBossFightMiddleSignal {
  std::shared_ptr<cranwork::Content> content;
};

/// The claim button was pressed. The rewards were granted earlier, with the ascension.
/// Sent by `BossFightScreenController`.
struct OnBossFightRewardsCollectedSignal {
  std::string currentContentId;
  /// The stage that has just been finished.
  std::string currentStageId;
  std::vector<cranwork::CurrencyAmount> rewards;
};

/// Sent by `BossFightInfoScreen`.
struct OnBossFightInstructionsCompletedSignal {
  std::shared_ptr<cranwork::Content> content;
};

}  // namespace qf::game
