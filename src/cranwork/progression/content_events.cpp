/*
 * Carries out the two moments at which a content pays the player: its first start and the
 * ascension of a stage. The start event grants currencies and then marks the record as started.
 * The ascension event takes its stage and score in `Initialize`, pays and resets in `Apply`, and
 * drops its references when it returns to the pool.
 */
#include "cranwork/progression/content_events.h"

#include <vector>

#include "base/log.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/cranwork_log.h"

namespace qf::cranwork {

void NewContentPlayerEvent::Apply() {
  // A player whose record of the content was lost has been paid already.
  if (content->contentSavedData().isLost()) {
    CranworkLog::LogWarning("The content {0} was played before: its starting currencies are not granted again",
                            content->staticDataId());
  } else {
    for (const auto& [currencyId, amount] : content->contentData()._startingCurrencyAmounts) {
      _currencyManager.AddCurrencyAmount(currencyId, amount);
    }
  }
  // Set on both paths, because `Content::Initialize` sends this event for as long as it is false.
  content->contentSavedData().SetHasStarted(true);
  // With no stage begun and none saved, `currentStageId()` gives the first stage, and the record
  // names it from here on.
  content->contentSavedData().SetCurrentStageId(content->currentStageId());
}

void AscensionCompletePlayerEvent::Initialize(std::shared_ptr<Content> subject, double score) {
  content = std::move(subject);
  // Held by the event itself, so that the payment and the reset concern the same stage even if the
  // content's current one changes.
  previousStage = content->currentStage();
  ascensionScore = score;
}

void AscensionCompletePlayerEvent::OnReturnToPool() {
  GrantRewardPlayerEvent::OnReturnToPool();
  // A pooled event that kept these pointers would keep the content and its stage alive.
  content = nullptr;
  previousStage = nullptr;
  ascensionScore = 0;
}

void AscensionCompletePlayerEvent::Apply() {
  const StageData& stage = previousStage->stageData();
  // The stage is used up only with its rewards paid, so that it never pays twice, or for nothing.
  std::vector<ISavedData*> records{&previousStage->stageSavedData()};
  // The list has to cover each record that `AscendCurrentStage` changes: the stage, its generators
  // and its active goals. Goal slots can be null and are skipped in both places.
  for (const auto& generator : previousStage->generatorEntities())
    records.push_back(&generator->generatorEntitySavedData());
  for (const auto& goal : previousStage->activeGoals()) {
    if (goal) records.push_back(&goal->goalSavedData());
  }
  AllOrNothing(_currencyManager, records, [&] {
    if (stage._ascensionRewardId.empty()) {
      LogWarning("Empty ascension reward id found for IStage [{0}].", stage.id());
    } else {
      GrantWithFreshSeed(stage._ascensionRewardId);
    }
    // Follows the grant, so an exception thrown there skips the reset.
    AscendCurrentStage();
  });
}

std::vector<CurrencyAmount> AscensionCompletePlayerEvent::CalculateReward(Reward& reward, SeededRandom& random) {
  // The score must reach the reward before the base class calculates it. Other kinds of reward
  // fail the cast and are calculated without a score.
  if (auto* ascensionReward = dynamic_cast<AscensionReward*>(&reward)) ascensionReward->Initialize(ascensionScore);
  return GrantRewardPlayerEvent::CalculateReward(reward, random);
}

void AscensionCompletePlayerEvent::AscendCurrentStage() {
  for (const auto& generator : previousStage->generatorEntities()) generator->generatorEntitySavedData().Ascend();
  for (const auto& goal : previousStage->activeGoals()) {
    if (goal) goal->goalSavedData().Ascend();
  }
  previousStage->stageSavedData().Ascend();
}

}  // namespace qf::cranwork
