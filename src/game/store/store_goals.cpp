/*
 * Grants a store trunk when its event is applied, and moves the goals that follow trunk openings
 * and time away. Applying the event rolls and grants the reward, then reports it over the signal
 * bus and shows the trunk. The goals subscribe when they are activated, add progress as events or
 * signals arrive, and drop their subscriptions once they are complete. The goal for time away can
 * also leave a routine waiting for the screens, so its clean-up ends that as well.
 */
#include "game/store/store_goals.h"

#include <cmath>

#include "base/log.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/timer_trunk_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/runtime_events.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/routine.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/rewards/gacha_service.h"
#include "game/services/analytics/signals.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/store/store_signals.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

using cranwork::DependencyContainer;

class CollectStoreTrunkGoal final : public cranwork::Goal {
 public:
  using Goal::Goal;

 private:
  void OnActivate() override {
    SubscribeEventListener<GrantStoreGachaRewardPlayerEvent>(nullptr, [this](const auto& event) {
      if (event.IsFirstTrunk() != dataAs<CollectStoreTrunkGoalData>().IsFirstTrunk()) return;
      ProgressGoal(1);
      if (normalizedProgress() >= 1) CleanupSubscriptions();
    });
  }
};

class CollectTimedTrunkGoal final : public cranwork::Goal {
 public:
  using Goal::Goal;

 private:
  void OnActivate() override {
    SubscribeEventListener<cranwork::ClaimTimedRewardPlayerEvent>(nullptr, [this] {
      // Unsubscribes whatever the progress is, so one activation counts a single opening; a
      // further one needs the goal to be activated again.
      CleanupSubscriptions();
      ProgressGoal(1);
    });
  }
};

/// Counts time away and time skipped. An absence that falls short tells the player how much more is needed.
class GoAwayGoal final : public cranwork::Goal {
 public:
  GoAwayGoal(const cranwork::GoalData& data, DependencyContainer& container)
      : Goal(data, container),
        m_content(container.Resolve<cranwork::Content>()),
        m_signalBus(container.Resolve<SignalBus>()),
        m_scene(container.TryResolve<Container>()) {}

 private:
  void OnActivate() override {
    SubscribeEventListener<cranwork::OfflineProgressEvent>(
        nullptr, [this](const cranwork::OfflineProgressEvent& event) { OnTimeAway(event.timeOffline); });
    KeepSubscription(m_signalBus.Subscribe<OnStoreItemTimeSkipBoughtSignal>(
        [this](const OnStoreItemTimeSkipBoughtSignal& skip) { OnTimeSkipped(skip.timeSkipSeconds); }));
  }

  // The waiting routine uses this goal, so it has to end together with the subscriptions; a
  // message still waiting for the screens is then not shown.
  void CleanupSubscriptions() override {
    Goal::CleanupSubscriptions();
    m_whileActive.End();
  }

  void OnTimeSkipped(std::int64_t seconds) {
    ProgressGoal(static_cast<double>(seconds));
    if (normalizedProgress() >= 1) CleanupSubscriptions();
  }

  // The event brings milliseconds and the goal counts seconds: 90,000 adds 90. Progress is counted
  // even without a scene, which is needed just for the message.
  void OnTimeAway(Millis timeOffline) {
    ProgressGoal(static_cast<double>(timeOffline) / 1000);
    if (normalizedProgress() >= 1) return CleanupSubscriptions();
    if (!m_scene) return;

    auto& warning = m_scene->Resolve<GoAwayWarning>();
    if (warning.alreadyWarnedPlayer) return;
    warning.alreadyWarnedPlayer = true;

    const auto& settings = m_scene->Resolve<SettingsManager>();
    if (!settings.Get("go_away_popup_enabled", true)) return;
    const int maxStage = settings.Get("go_away_popup_max_stage", 15);
    // The setting counts stages from 1 and the index from 0. With 15, index 14 is stage 15 and
    // still shows the message, while index 15 is stage 16 and does not. A setting of 0 or less
    // turns the message off.
    if (maxStage <= 0 || maxStage < m_content.currentStageIndex() + 1) return;

    // At three quarters of a target of 3600 seconds, 0.25 * 3600 = 900 seconds are left. Rounding
    // up turns a last fraction into a whole second.
    const double secondsNeeded = std::ceil((1 - normalizedProgress()) * goalSavedData().targetProgression());
    const auto& i18n = m_scene->Resolve<I18N>();
    GenericScreenData message{
        .title = i18n.Get("screen.generic.goawaygoal_needmoretime_title"),
        .description = i18n.Get("screen.generic.goawaygoal_needmoretime_message",
                                ToLongDateTime(secondsNeeded * 1000, 2, /*truncateSeconds=*/true)),
        .useLocalizedText = false,
        .onConfirm = [&warning] { warning.alreadyWarnedPlayer = false; },
        .closeOnApplicationPause = true,
    };
    // The absence may be counted while "Game" is being set up, before its screens can be asked for.
    m_scene->app().routines().Start(m_whileActive, ShowWhenScreensAreReady(std::move(message)));
  }

  // A coroutine that runs on after `OnTimeAway` has returned, so it takes the message by value. It
  // is started only with a scene at hand, and asks for the screen manager again until it exists
  // and is initialized.
  Routine ShowWhenScreensAreReady(GenericScreenData message) {
    co_await NextFrame();
    co_await Until([this] {
      const auto* screens = m_scene->TryResolve<ScreenManager>();
      return screens && screens->IsInitialized();
    });
    m_scene->Resolve<ScreenManager>().Open<GenericScreen>(std::move(message));
  }

  const cranwork::Content& m_content;
  SignalBus& m_signalBus;
  Container* m_scene;
  Lifetime m_whileActive;
};

}  // namespace

void GrantStoreGachaRewardPlayerEvent::Initialize(std::string rewardId, std::string type, bool isFirstTrunk) {
  _rewardId = std::move(rewardId);
  m_type = std::move(type);
  m_isFirstTrunk = isFirstTrunk;
}

// The grant comes before the check of the record, so a reward of another type is given all the
// same and then logged, without signals or a trunk on the screen. The signals and the trunk
// display repeat the results of this grant, so both must stay after it.
void GrantStoreGachaRewardPlayerEvent::Apply() {
  GrantWithFreshSeed(_rewardId);
  const auto reward = _rewardManager.GetReward(_rewardId);
  const auto* record = reward ? dynamic_cast<const OrvikGachaRewardData*>(&reward->rewardData()) : nullptr;
  if (!record) {
    LogError("[GrantStoreGachaRewardPlayerEvent]: {0} is not a store trunk", _rewardId);
    return;
  }
  for (const auto& [currencyId, amount] : rewardResults) {
    m_signalBus.Fire(
        OnAnalyticsSourceSignal{{currencyId, static_cast<float>(amount), AnalyticsItemType::Store, record->_resource}});
  }
  m_signalBus.Fire(OnStoreItemGachaBoughtSignal{.gachaType = m_type, .rewards = rewardResults});
  m_scene.Resolve<GachaService>().ShowTrunk({record->_resource, rewardResults, reward, /*canReroll=*/true});
}

void CollectStoreTrunkGoalData::Describe(Fields& f) {
  GoalData::Describe(f);
  f("_isFirstTrunk", _isFirstTrunk);
}

std::shared_ptr<cranwork::Goal> CollectStoreTrunkGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<CollectStoreTrunkGoal>(*this, container);
}

std::shared_ptr<cranwork::Goal> CollectTimedTrunkGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<CollectTimedTrunkGoal>(*this, container);
}

std::shared_ptr<cranwork::Goal> GoAwayGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<GoAwayGoal>(*this, container);
}

}  // namespace qf::game
