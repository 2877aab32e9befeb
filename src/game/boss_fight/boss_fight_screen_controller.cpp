/*
 * Keeps the score of one fight and turns it into rewards. The tiers hold the reward groups and the
 * power earned so far, and work out the progress within the current band. The controller counts
 * attacks and dodges, asks the economy for the modified power after each dodge, and finally
 * ascends and advances the stage. One controller serves one fight: construction announces the
 * start, Ascend must come next to last, and ShowGachaScreen presents what Ascend collected.
 */
#include "game/boss_fight/boss_fight_screen_controller.h"

#include <algorithm>

#include "cranwork/economy/modifier_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "game/boss_fight/boss_fight_signals.h"
#include "game/model/ascension.h"
#include "game/rewards/gacha_service.h"
#include "game/services/device_prefs.h"
#include "game/services/settings_manager.h"

namespace qf::game {

BossFightTiers::BossFightTiers(std::vector<cranwork::AscensionRewardGroup> groups) : m_groups(std::move(groups)) {
  // Counts only the groups that hold a reward: of three groups with the last one empty, two count.
  for (const auto& group : m_groups) m_filledGroups += !group._rewardIds.empty();
}

// Outside the list the answer is 0, so callers can ask for tier - 1 at the first tier and get its
// lower bound.
double BossFightTiers::Required(int tier) const {
  return tier >= 0 && tier < std::ssize(m_groups) ? m_groups[tier]._ascensionScoreRequired : 0;
}

// Climbs one tier at most. With thresholds 100 and 250 and a power of 260, passing both takes two
// calls.
bool BossFightTiers::HasAscensioned() {
  if (IsLastAscend() || m_power < Required(m_aim)) return false;
  ++m_aim;
  return true;
}

// The width of a band: thresholds 100 and 250 give 150 while aiming at the second. After the last
// ascent, it stays at the band just completed.
double BossFightTiers::GetAscendPowerRequiredForNextLevel() const {
  const int tier = IsLastAscend() ? m_aim - 1 : m_aim;
  return Required(tier) - Required(tier - 1);
}

// With the same thresholds, a power of 180 has earned 80 of the 150; after the last ascent, the
// band counts as full.
double BossFightTiers::GetCurrentLevelAscendPowerEarned() const {
  return IsLastAscend() ? GetAscendPowerRequiredForNextLevel() : m_power - Required(m_aim - 1);
}

float BossFightTiers::AscendPowerRequiredProgress() const {
  if (m_power == 0) return 0;
  const double band = Required(m_aim) - Required(m_aim - 1);
  // Past the last group the bar is full, and a band without width must not reach the division
  // below.
  if (m_aim >= std::ssize(m_groups) || band <= 0) return 1;
  return static_cast<float>(std::clamp((m_power - Required(m_aim - 1)) / band, 0.0, 1.0));
}

// The stage and its id are taken now because Ascend moves the content on to the next stage.
// ReadRewardGroups uses m_stage, which must therefore be initialised before m_tiers.
BossFightScreenController::BossFightScreenController(Container& container, bool isDebug)
    : Injectable(container),
      m_isDebug(isDebug),
      m_content(cranwork::SharedFrom(&container.Resolve<cranwork::Content>())),
      m_stage(m_content->currentStage()),
      m_tiers(ReadRewardGroups()),
      m_stageId(m_content->currentStageId()) {
  m_signalBus->Fire(OnBossFightStartSignal{m_content});
}

std::vector<cranwork::AscensionRewardGroup> BossFightScreenController::ReadRewardGroups() const {
  const std::string& id = m_stage->stageData()._ascensionRewardId;
  const auto record = id.empty() ? nullptr : m_staticDataManager->GetData<OrvikAscensionRewardData>(id);
  // A stage without a reward id or record has a fight without tiers.
  if (!record) return {};
  return record->_ascensionRewardGroups;
}

// The device's override wins over the setting, which falls back to 30 seconds.
double BossFightScreenController::DurationTime() const {
  if (m_isDebug) return 0;
  if (m_devicePrefs->GetOverrideBossFightDuration()) return m_devicePrefs->GetOverridedBossFightDuration();
  return m_settingsReader->Get("boss_fight_duration", 30.0);
}

double BossFightScreenController::Modifier() const {
  double modifier = 1;
  m_modifierManager->ApplyModifiers(cranwork::ModifierKind::AscensionPower, *m_stage, modifier);
  return modifier;
}

// The economy applies the modifiers to what it holds, so it is given the raw score before every question.
double BossFightScreenController::ApplyScore() {
  m_quillfensEconomy->SetScore(RawScore());
  return m_quillfensEconomy->GetAscensionPower(*m_stage, /*applyModifiers=*/true, RawScore());
}

// Returns the gain after modifiers: if the power goes from 40 to 55, the screen shows 15.
double BossFightScreenController::OnScore() {
  ++m_dodgesCount;
  const double before = m_tiers.power();
  m_tiers.SetPower(ApplyScore());
  return m_tiers.power() - before;
}

void BossFightScreenController::Ascend() {
  // Nine dodges in twelve attacks give 0.75; the minimum of 1 avoids dividing by zero when no
  // attack has finished.
  const float dodged = static_cast<float>(m_dodgesCount) / static_cast<float>(std::max(m_bossAttacksCount, 1));
  m_signalBus->Fire(OnBossFightEndSignal{m_content, Modifier(), m_tiers.CurrentAscensionRewardGroupId(), dodged});

  // Subscribed before the ascension begins, since the event with the rewards is expected during
  // the calls below, and held only until this method returns.
  const Subscription granted = m_eventManager->Subscribe<cranwork::AscensionCompletePlayerEvent>(
      [this](const auto& event) { m_rewardResult = event.rewardResults; });
  m_quillfensEconomy->SetScore(RawScore());
  m_content->BeginAscension();
  m_content->AdvanceStage();
}

void BossFightScreenController::ShowGachaScreen(std::function<void()> onFinished) {
  // Uses the stored stage id, because the content's current stage is already the next one.
  m_signalBus->Fire(OnBossFightRewardsCollectedSignal{m_content->contentData().id(), m_stageId, m_rewardResult});
  ApplyScore();
  m_gachaService->ShowTrunk({kTrunk, m_rewardResult}, {.onAfterHide = std::move(onFinished)});
}

}  // namespace qf::game
