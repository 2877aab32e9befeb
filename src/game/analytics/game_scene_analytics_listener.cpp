/*
 * Turns what happens in the game scene into reports for the analytics services behind m_analytics,
 * m_gameAnalytics, m_analyticsManager and m_attribution. The constructor calls Subscribe, where
 * Hear ties framework events and signals to handlers; on a silenced device just the first purchase
 * is noted. A typical handler checks its payload, builds a colon-separated path from content,
 * stage and item ids, and sends it, often beside a richer event about the shared m_content.
 * Currency gains and costs go out one currency at a time through SendSourceEvent and
 * SendSinkEvent. Once-only flags, running totals and the highest milestone are kept in
 * m_prefsManager, so a handler reads them before it sends and writes them afterwards.
 */
#include "game/analytics/game_scene_analytics_listener.h"

#include <cmath>
#include <ctime>
#include <random>

#include "base/fields.h"
#include "base/format.h"
#include "base/text.h"
#include "base/type_name.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/economy/trade.h"
#include "cranwork/economy/unit_targets.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/live_event_events.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/progression/timer_trunk_events.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/runtime_events.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/sequence_data.h"
#include "cranwork/story/story_events.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/account/delete_account_screen.h"
#include "game/boss_fight/boss_fight_signals.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/model/active_content.h"
#include "game/model/collectors.h"
#include "game/model/currencies.h"
#include "game/model/game_events.h"
#include "game/model/game_signals.h"
#include "game/model/orvik_generator_data.h"
#include "game/services/adverts.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/analytics/signals.h"
#include "game/services/currency_service.h"
#include "game/services/device_prefs.h"
#include "game/services/entity_lookups.h"
#include "game/services/live_events_service.h"
#include "game/services/named_settings.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_manager.h"
#include "game/services/tutorials.h"
#include "game/store/purchase_service.h"
#include "game/store/special_offer.h"
#include "game/store/store_goals.h"
#include "game/store/store_signals.h"
#include "game/story/pp_controller.h"
#include "game/ui/dialogs/idfa_screen.h"
#include "game/ui/loading/loading_screen.h"
#include "game/ui/screens/screen_signals.h"
#include "game/ui/screens/ui_screen.h"
#include "vendors/adverts.h"
#include "vendors/analytics.h"
#include "vendors/purchases.h"

namespace qf::game {
namespace {

// Gives an empty string when the content has no current stage, so a path built with it then ends
// in a bare colon or holds an empty part instead of failing on a null stage.
std::string StageId(const cranwork::Content& content) {
  const auto& stage = content.currentStage();
  return stage ? stage->staticDataId() : "";
}

// Maps the detailed currency type to the coarser name used in the in and out events. The views
// point at string literals, so they stay valid after the return. SendFlow compares these exact
// spellings to decide whether to add an item name, so a changed name here must be changed there
// too.
std::string_view CurrencyName(AnalyticsCurrencyType type) {
  using enum AnalyticsCurrencyType;
  switch (type) {
    case None: return "";
    // Main-game and event soft currency share one name, while time skips keep two.
    case SoftCurrency:
    case EventSoftCurrency: return "softCurrency";
    case HardCurrency: return "hardCurrency";
    case TimeSkip: return "timeSkip";
    case EventTimeSkip: return "eventTimeSkip";
    // Takes in all the card types, main game and event alike. An enumerator added later would also
    // be reported as "cards" unless it gets a case of its own.
    default: return "cards";
  }
}

}  // namespace

// Picks one of two modes for the whole life of the listener: the silence check is made here once,
// and a silenced listener returns before the settings are read, the service is initialized or
// Subscribe is called. Public-style entry points that can be reached without a subscription
// therefore test for silence again themselves.
GameSceneAnalyticsListener::GameSceneAnalyticsListener(Container& container) : Injectable(container) {
  // A device with the debug panel reports nothing of its play; but the first purchase is still noted, since the
  // special offers are chosen by it.
  if (m_analyticsManager->IsSilenced()) {
    m_lifetime += app().signalBus().Subscribe<OnProductPurchaseSuccessSignal>(
        [this](const OnProductPurchaseSuccessSignal&) { NoteFirstPurchase(); });
    return;
  }
  // Read once, so a later change of the settings does not move the stage at which
  // OnStageInitialized sends "level_complete".
  m_minStageToShowEvents = GetMinStageToShowEvent(m_settings.get());
  // The setting "likely_purchase" is a switch that defaults to on; the preference
  // "likely_purchaser", one letter longer, is the flag that OnStageInitialized sets. The two keys
  // must not be mixed up.
  m_spendPrediction = m_settings->Get("likely_purchase", true);
  m_gameAnalytics->Initialize();
  // Initialization and the experiment variant come before Subscribe, so that reports sent by the
  // handlers already carry the dimension.
  m_gameAnalytics->SetCustomDimension01(m_activeContent->experimentVariant);
  Subscribe();
}

// Subscribes one member function to one event type and picks the channel at compile time. Event is
// named by the caller, while Heard is deduced from the handler; the two may differ as long as an
// Event can be passed as a const Heard&, which lets a handler be shared by a signal and by direct
// calls.
template <class Event, class Heard>
void GameSceneAnalyticsListener::Hear(void (GameSceneAnalyticsListener::*report)(const Heard&)) {
  // The lambda captures this, so the subscription must not outlive the listener; adding it to
  // m_lifetime ties the two together. The member pointer is captured by value because the
  // parameter is gone once Hear returns.
  const auto handler = [this, report](const Event& heard) { (this->*report)(heard); };
  // Types derived from cranwork::IEvent travel through the event manager and the rest through the
  // application's signal bus. With if constexpr the branch not taken is not instantiated, so an
  // event type need not be acceptable to both channels.
  if constexpr (std::derived_from<Event, cranwork::IEvent>) {
    m_lifetime += m_eventManager->Subscribe<Event>(handler);
  } else {
    m_lifetime += app().signalBus().Subscribe<Event>(handler);
  }
}

// One row for each event or signal, with the report that it sends. For the framework's events, the rows stand in the
// order in which the handlers hear one change.
void GameSceneAnalyticsListener::Subscribe() {
  using Self = GameSceneAnalyticsListener;
  // A completed ascension is heard after a completed milestone, and goal creation before goal
  // claims; moving a row in this first block can change the order in which the services receive
  // reports about the same change.
  Hear<cranwork::MilestoneCompletedPlayerEvent>(&Self::OnMilestoneCompleted);
  Hear<cranwork::AscensionCompletePlayerEvent>(&Self::OnAscension);
  Hear<cranwork::UpgradeCurrencyPlayerEvent>(&Self::OnUpgradeCurrency);
  Hear<cranwork::BuyGeneratorPlayerEvent>(&Self::OnGeneratorBought);
  Hear<cranwork::AutomateGeneratorPlayerEvent>(&Self::OnGeneratorAutomated);
  Hear<cranwork::GeneratorUnitTargetHitEvent>(&Self::OnUnitTargetHit);
  Hear<cranwork::CreateGoalPlayerEvent>(&Self::OnGoalCreated);
  Hear<cranwork::ClaimGoalPlayerEvent>(&Self::OnGoalClaimed);
  Hear<GrantStoreGachaRewardPlayerEvent>(&Self::OnStoreGachaOpened);
  Hear<cranwork::MakeExchangePlayerEvent>(&Self::OnExchange);
  Hear<cranwork::PlotPointSequenceProgressEvent>(&Self::OnPlotPointSequenceProgress);
  Hear<cranwork::PlotPointSequenceEndedEvent>(&Self::OnPlotPointSequenceEnded);
  Hear<cranwork::OpenTimerTrunkPlayerEvent>(&Self::OnOpenTimerTrunk);
  Hear<cranwork::OfflineProgressEvent>(&Self::OnOfflineProgress);
  Hear<OrvikStageInitializedEvent>(&Self::OnStageInitialized);
  Hear<OrvikEventEndedEvent>(&Self::OnEventEnded);
  Hear<SpecialOfferStartedEvent>(&Self::OnSpecialOfferStarted);
  Hear<ClaimSpecialOfferRewards>(&Self::OnSpecialOfferClaimed);

  // These two signals let other code report a gain or a cost without a handler of its own; the
  // same two methods are called directly by the handlers below.
  Hear<OnAnalyticsSourceSignal>(&Self::SendSourceEvent);
  Hear<OnAnalyticsSinkSignal>(&Self::SendSinkEvent);
  Hear<OnLoadingStartedSignal>(&Self::OnLoadingStarted);
  Hear<OnLoadingEndedSignal>(&Self::OnLoadingEnded);
  Hear<OnCardRefreshButtonUsedSignal>(&Self::OnCardRefreshUsed);
  Hear<OnBossFightStartSignal>(&Self::OnBossFightStart);
  Hear<OnBossFightMiddleSignal>(&Self::OnBossFightMiddle);
  Hear<OnBossFightEndSignal>(&Self::OnBossFightEnd);
  Hear<OnBossFightRewardsCollectedSignal>(&Self::OnBossFightRewardsCollected);
  Hear<OnBossFightInstructionsCompletedSignal>(&Self::OnBossFightInstructionsRead);
  Hear<OnScreenAfterShowSignal>(&Self::OnScreenShown);
  Hear<OnScreenAfterHideSignal>(&Self::OnScreenHidden);
  Hear<OnIDFAResponse>(&Self::OnIDFAAnswer);
  Hear<OnGameDeleteConfirmSignal>(&Self::OnGameDeleteConfirmed);
  Hear<OnGameDeleteFailureSignal>(&Self::OnGameDeleteFailed);
  Hear<OnStoreItemCardBoughtSignal>(&Self::OnStoreCardBought);
  Hear<OnStoreItemGachaBoughtSignal>(&Self::OnStoreGachaBought);
  Hear<OnStoreItemTimeSkipBoughtSignal>(&Self::OnStoreTimeSkipBought);
  Hear<OnStoreItemCurrencyBoughtSignal>(&Self::OnStoreCurrencyBought);
  Hear<OnTutorialStepSignal>(&Self::OnTutorialStep);
  Hear<OnProductPurchaseSuccessSignal>(&Self::OnPurchase);
  Hear<OnLeaderboardFinishedSignal>(&Self::OnLeaderboardFinished);
  Hear<OnLeaderboardJoinedSignal>(&Self::OnLeaderboardJoined);
  Hear<RewardVideoOpenedSignal>(&Self::OnRewardVideoOpened);
  Hear<RewardVideoSuccessSignal>(&Self::OnRewardVideoWatched);
  Hear<RewardVideoSkipSignal>(&Self::OnRewardVideoSkipped);
  Hear<RewardVideoFailedSignal>(&Self::OnRewardVideoFailed);
  Hear<FloatingRewardProgressSignal>(&Self::OnFloatingReward);
  Hear<PiggyBankInfoSignal>(&Self::OnPiggyBankStep);
}

// Milestones that come without event content are dropped, because the content's id is the first
// part of the report.
void GameSceneAnalyticsListener::OnMilestoneCompleted(const cranwork::MilestoneCompletedPlayerEvent& completed) {
  if (completed.eventContent) {
    InnerOnMilestoneComplete(completed.eventContent->contentData().id(), completed.milestoneIndex);
  }
}

void GameSceneAnalyticsListener::OnGeneratorBought(const cranwork::BuyGeneratorPlayerEvent& bought) {
  if (const auto generator = bought.generatorEntity()) OnGenerator("buy", *generator);
}

void GameSceneAnalyticsListener::OnGeneratorAutomated(const cranwork::AutomateGeneratorPlayerEvent& automated) {
  if (const auto& generator = automated.generatorEntity()) OnGenerator("automate", *generator);
}

// The null second argument is what marks the goal as started; OnGoalClaimed passes the address of
// the reward list instead, even if that list is empty.
void GameSceneAnalyticsListener::OnGoalCreated(const cranwork::CreateGoalPlayerEvent& created) {
  if (created.goal) OnGoal(*created.goal, nullptr);
}

void GameSceneAnalyticsListener::OnGoalClaimed(const cranwork::ClaimGoalPlayerEvent& claimed) {
  if (claimed.goal) OnGoal(*claimed.goal, &claimed.rewardResults);
}

// Reports each granted currency as its own gain from the store. A first trunk that gives 50 of one
// currency and 3 of another sends two source events, both with the item id "gacha_legendary".
void GameSceneAnalyticsListener::OnStoreGachaOpened(const GrantStoreGachaRewardPlayerEvent& opened) {
  const std::string itemId = opened.IsFirstTrunk() ? "gacha_legendary" : "gacha_gold";
  for (const auto& [currencyId, amount] : opened.rewardResults) {
    // The explicit cast is needed because a braced list rejects an implicit narrowing conversion
    // to float.
    SendSourceEvent({currencyId, static_cast<float>(amount), AnalyticsItemType::Store, itemId});
  }
}

// One trade gives a pair of reports under the same item, the cost first and then the gain, so the
// two sides can be matched. Trading 100 of one currency for 5 of another sends a sink of 100 and a
// source of 5.
void GameSceneAnalyticsListener::OnExchange(const cranwork::MakeExchangePlayerEvent& exchange) {
  SendSinkEvent({exchange.inputAmount.currencyId, static_cast<float>(exchange.inputAmount.currencyAmount),
                 AnalyticsItemType::Trade, "trade"});
  SendSourceEvent({exchange.outputAmount.currencyId, static_cast<float>(exchange.outputAmount.currencyAmount),
                   AnalyticsItemType::Trade, "trade"});
}

// The amounts in the event are not used; its arrival serves as the sign that the player is back,
// and the time comes from the application's clock.
void GameSceneAnalyticsListener::OnOfflineProgress(const cranwork::OfflineProgressEvent& /*progress*/) {
  m_analytics->SetUserProperty("last_login_date", UserPropertyDate(app().clock().UtcNow()));
}

// Sends the offer twice in different shapes: a full event with product and reward ids, then a
// short design event. An offer without a store product is still reported, with an empty product
// id.
void GameSceneAnalyticsListener::OnSpecialOfferStarted(const SpecialOfferStartedEvent& started) {
  const auto offer = started.specialOffer();
  if (!offer) return;
  const auto& product = offer->IAPProduct();
  m_analytics->SendSpecialOfferStartedEvent(*m_content, offer->staticDataId(), product ? product->Id() : "",
                                            offer->rewardIds());
  SendSpecialOfferDesignEvent("start", *offer, *m_content);
}

// Works out again what the offer gives, since the event carries the offer and not the amounts. The
// first reward id is the one that is looked up; an offer with no reward ids, or with an id that
// m_holdings does not know, sends nothing.
void GameSceneAnalyticsListener::OnSpecialOfferClaimed(const ClaimSpecialOfferRewards& claimed) {
  const auto& offer = claimed.specialOffer;
  if (!offer || offer->rewardIds().empty()) return;
  const auto reward = m_holdings.Reward(offer->rewardIds().front());
  if (!reward) return;
  std::vector<cranwork::CurrencyAmount> currencies;
  try {
    // The fixed argument 0 makes the calculation repeatable. The try block covers just this call,
    // so an exception leaves before any source event is sent and there is no half-sent list.
    currencies = reward->CalculateRewards(0);
  } catch (const cranwork::RewardException&) {
    return;
  }
  for (const auto& [currencyId, amount] : currencies) {
    SendSourceEvent({currencyId, static_cast<float>(amount), AnalyticsItemType::SpecialOffer, "specialOffer"});
  }
}

void GameSceneAnalyticsListener::OnLoadingStarted(const OnLoadingStartedSignal& /*started*/) {
  m_analytics->SendActionEvent(*m_content, "LoadStart", m_content->contentData().id());
}

// A change of content is announced before the load is reported as complete. If the previous and
// current content ids are equal, as when the same content is loaded again, just "LoadComplete"
// goes out.
void GameSceneAnalyticsListener::OnLoadingEnded(const OnLoadingEndedSignal& /*ended*/) {
  const std::string& id = m_content->contentData().id();
  if (m_activeContent->previousContentId != m_activeContent->currentContentId) {
    m_analytics->SendActionEvent(*m_content, "SwitchContent", id);
  }
  m_analytics->SendActionEvent(*m_content, "LoadComplete", id);
}

void GameSceneAnalyticsListener::OnCardRefreshUsed(const OnCardRefreshButtonUsedSignal& used) {
  if (used.content) {
    m_gameAnalytics->NewDesignEvent(used.content->contentData().id() +
                                    ":stage:store:refresh_button:" + StageId(*used.content));
  }
}

// Opens the progression that OnBossFightEnd completes. Both must build the same three parts,
// content, "boss_fight" and stage, or the start and the end would no longer belong to one
// progression.
void GameSceneAnalyticsListener::OnBossFightStart(const OnBossFightStartSignal& started) {
  if (!started.content) return;
  const std::string content = started.content->contentData().id();
  const std::string stage = StageId(*started.content);
  m_gameAnalytics->NewDesignEvent(content + ":stage:boss_fight:start:" + stage);
  m_gameAnalytics->NewProgressionEvent(AnalyticsProgressionStatus::Start, {content, "boss_fight", stage});
}

void GameSceneAnalyticsListener::OnBossFightMiddle(const OnBossFightMiddleSignal& middle) {
  if (middle.content) {
    m_gameAnalytics->NewDesignEvent(middle.content->contentData().id() +
                                    ":stage:boss_fight:middle:" + StageId(*middle.content));
  }
}

// Splits the result into separate design events, since each carries a single number: ascension
// power, reward group and share of dodges. For content "main" and stage "s2", a reward group of 3
// goes out as "main:stage:boss_fight:reward_group:s2" with the value 3.
void GameSceneAnalyticsListener::OnBossFightEnd(const OnBossFightEndSignal& ended) {
  if (!ended.content) return;
  const std::string content = ended.content->contentData().id();
  const std::string stage = StageId(*ended.content);
  m_gameAnalytics->NewDesignEvent(content + ":stage:boss_fight:finish:" + stage);
  m_gameAnalytics->NewDesignEvent(content + ":stage:boss_fight:ascension_power:" + stage,
                                  static_cast<float>(ended.ascensionPower));
  m_gameAnalytics->NewDesignEvent(content + ":stage:boss_fight:reward_group:" + stage,
                                  static_cast<float>(ended.rewardGroup));
  m_gameAnalytics->NewDesignEvent(content + ":stage:boss_fight:dodges_percentage:" + stage, ended.dodgesPercentage);
  m_gameAnalytics->NewProgressionEvent(AnalyticsProgressionStatus::Complete, {content, "boss_fight", stage});
}

// The path uses the content and stage ids stored in the signal, not those of m_content, so it
// still names the stage of the fight if the current stage has moved on. The gacha event beside it
// does use m_content.
void GameSceneAnalyticsListener::OnBossFightRewardsCollected(const OnBossFightRewardsCollectedSignal& got) {
  m_gameAnalytics->NewDesignEvent(got.currentContentId + ":stage:boss_fight:collect_rewards:" + got.currentStageId);
  m_analytics->SendGachaOpenedEvent(*m_content, got.rewards, "boss_fight");
}

void GameSceneAnalyticsListener::OnBossFightInstructionsRead(const OnBossFightInstructionsCompletedSignal& read) {
  if (read.content) {
    m_gameAnalytics->NewDesignEvent(read.content->contentData().id() +
                                    ":stage:boss_fight:instructions_completed:" + StageId(*read.content));
  }
}

void GameSceneAnalyticsListener::OnScreenShown(const OnScreenAfterShowSignal& shown) { OnScreen(shown.screen, true); }

void GameSceneAnalyticsListener::OnScreenHidden(const OnScreenAfterHideSignal& hidden) {
  OnScreen(hidden.screen, false);
}

void GameSceneAnalyticsListener::OnGameDeleteConfirmed(const OnGameDeleteConfirmSignal& /*confirmed*/) {
  OnGameReset("game_reset_confirmed");
}

void GameSceneAnalyticsListener::OnGameDeleteFailed(const OnGameDeleteFailureSignal& /*failed*/) {
  OnGameReset("game_reset_progress_failure");
}

// Shared by the confirmed and the failed deletion, which differ just in the name. The screen's
// name is written out as text here, unlike in OnScreen, where it is taken from the type.
void GameSceneAnalyticsListener::OnGameReset(std::string_view name) {
  m_analytics->SendUIEvent(*m_content, name, "DeleteAccountScreen", m_content->contentData().id());
  m_gameAnalytics->NewDesignEvent(
      IsMainGame(&*m_content)
          ? Format("{0}:{1}:{2}:DeleteAccountScreen", m_content->contentData().id(), name, m_content->currentStageId())
          : Format("event:{0}:{1}:DeleteAccountScreen", m_content->contentData().id(), name));
}

// Main-game paths name the stage and event paths do not: card "c1" in stage "s2" of "main" gives
// "main:store:s2:cards:c1", while in event "ev" it gives "event:ev:store:cards:c1". The value 1
// lets the purchases be summed.
void GameSceneAnalyticsListener::OnStoreCardBought(const OnStoreItemCardBoughtSignal& bought) {
  if (!bought.content) return;
  const std::string content = bought.content->contentData().id();
  m_gameAnalytics->NewDesignEvent(IsMainGame(bought.content)
                                      ? content + ":store:" + StageId(*bought.content) + ":cards:" + bought.currencyId
                                      : "event:" + content + ":store:cards:" + bought.currencyId,
                                  1.0F);
}

// Takes its ids from m_content, while the neighbouring store handlers use the content in their
// signal and drop the report when that is null. The second event adds what the pack contained.
void GameSceneAnalyticsListener::OnStoreGachaBought(const OnStoreItemGachaBoughtSignal& bought) {
  const std::string content = m_content->contentData().id();
  m_gameAnalytics->NewDesignEvent(IsMainGame(&*m_content)
                                      ? content + ":store:" + StageId(*m_content) + ":card_pack:" + bought.gachaType
                                      : "event:" + content + ":store:card_pack:" + bought.gachaType,
                                  1.0F);
  m_analytics->SendGachaOpenedEvent(*m_content, bought.rewards, "store", bought.gachaType);
}

void GameSceneAnalyticsListener::OnStoreTimeSkipBought(const OnStoreItemTimeSkipBoughtSignal& bought) {
  if (!bought.content) return;
  const std::string content = bought.content->contentData().id();
  m_gameAnalytics->NewDesignEvent(
      IsMainGame(bought.content) ? content + ":store:" + StageId(*bought.content) + ":time_skip:" + bought.timeSkipType
                                 : "event:" + content + ":store:time_skip:" + bought.timeSkipType,
      1.0F);
}

// The cost is part of the path and not the event's value, so each price gets its own row: a cost
// of 50 in event "ev" ends as "event:ev:store:soft_currency:50".
void GameSceneAnalyticsListener::OnStoreCurrencyBought(const OnStoreItemCurrencyBoughtSignal& bought) {
  if (!bought.content) return;
  const std::string content = bought.content->contentData().id();
  const std::string cost = ToText(bought.cost);
  m_gameAnalytics->NewDesignEvent(
      IsMainGame(bought.content) ? Format("{0}:store:{1}:soft_currency:{2}", content, StageId(*bought.content), cost)
                                 : Format("event:{0}:store:soft_currency:{1}", content, cost));
}

// Every step with content sends a design event. The completion events go out when the current id
// equals the id of the game's last tutorial, so a repeat of that last step would send them again.
void GameSceneAnalyticsListener::OnTutorialStep(const OnTutorialStepSignal& step) {
  if (!step.content) return;
  const std::string content = step.content->contentData().id();
  m_gameAnalytics->NewDesignEvent((IsMainGame(step.content.get()) ? "" : "event:") + content +
                                  ":tutorial:" + step.currentTutorialId);
  if (step.currentTutorialId != step.lastTutorialOfTheGame) return;
  // The same completion is sent twice because the two services expect different event names.
  m_analyticsManager->SendEvent(EventKind::FirebaseEvent, "tutorial_complete",
                                {{"tutorial_id", step.currentTutorialId}});
  m_analyticsManager->SendEvent(EventKind::FacebookEvent, "fb_mobile_tutorial_completion",
                                {{"tutorial_id", step.currentTutorialId}});
}

void GameSceneAnalyticsListener::OnLeaderboardFinished(const OnLeaderboardFinishedSignal& finished) {
  m_analytics->SendLeaderboardFinishedEvent(
      *m_content, {finished.EventContentId, finished.EventEdition, finished.LeaderboardGroupGuid},
      finished.PlayerPosition, finished.MilestoneComplete);
}

void GameSceneAnalyticsListener::OnLeaderboardJoined(const OnLeaderboardJoinedSignal& joined) {
  m_analytics->SendLeaderboardJoinedEvent(*m_content,
                                          {joined.EventContentId, joined.EventEdition, joined.LeaderboardGroupGuid});
}

void GameSceneAnalyticsListener::OnRewardVideoOpened(const RewardVideoOpenedSignal& opened) {
  m_analytics->SendUIEvent(*m_content, "ad_start", opened.placementId, m_content->contentData().id());
}

void GameSceneAnalyticsListener::OnRewardVideoWatched(const RewardVideoSuccessSignal& watched) {
  OnRewardVideo("ad_complete", watched.placementId, watched.hasWatchedSpecificAdAmount);
}

void GameSceneAnalyticsListener::OnRewardVideoSkipped(const RewardVideoSkipSignal& skipped) {
  OnRewardVideo("ad_skipped", skipped.placementId, skipped.hasWatchedSpecificAdAmount);
}

// A failed video passes false, so it cannot count towards the amount of watched adverts that
// triggers "ad_view_custom".
void GameSceneAnalyticsListener::OnRewardVideoFailed(const RewardVideoFailedSignal& failed) {
  OnRewardVideo("ad_fail", failed.placementId, false);
}

// The signal's own content is preferred; m_content stands in when the signal has none, so the
// report is sent either way.
void GameSceneAnalyticsListener::OnFloatingReward(const FloatingRewardProgressSignal& step) {
  m_analytics->SendHoverboardAdEvent(step.actionName, step.content ? *step.content : *m_content, step.itemName,
                                     step.itemAmount, step.itemMultiplier);
}

// Designated initializers must follow the order in which the struct declares its members, so a
// field moved there has to be moved here as well.
void GameSceneAnalyticsListener::OnPiggyBankStep(const PiggyBankInfoSignal& step) {
  m_analytics->SendPiggyBankInfoEvent(step.action, *m_content,
                                      {.id = step.piggyBankId,
                                       .level = step.piggyBankLevel,
                                       .currentAmount = step.currentAmount,
                                       .levelAmount = step.levelAmount,
                                       .addedAmount = step.addedAmount,
                                       .productId = step.productId,
                                       .rewardId = step.rewardId,
                                       .timeElapsedInMinutes = step.timeElapsedInMinutes});
}

// Classifies a currency by pieces of its id, compared in lower case. The order of the tests is
// part of the rule: the first match wins, and an id that matches nothing is None.
AnalyticsCurrencyType GameSceneAnalyticsListener::GetCurrencyType(const cranwork::CurrencyManager& currencyManager,
                                                                  std::string_view currencyUniqueId, bool isMainGame) {
  using enum AnalyticsCurrencyType;
  const std::string id = ToLower(currencyUniqueId);
  // Hard currency gives the same type in the main game and in events, so isMainGame is not
  // consulted here.
  if (Contains(id, "hard_currency")) return HardCurrency;
  if (Contains(id, "soft_currency")) return isMainGame ? SoftCurrency : EventSoftCurrency;
  // Must stand before the test for "card", which is contained in "generator_card" and would
  // otherwise send such ids to the rarity lookup.
  if (Contains(id, "generator_card")) return isMainGame ? GeneratorCard : EventGeneratorCard;
  if (Contains(id, "card")) {
    // The lookup uses the id as it was passed in, not the lower-case copy made for comparing.
    const auto currency = currencyManager.GetCurrency(currencyUniqueId);
    // Our rarities are named "rarity_epic" and so on.
    std::string rarity = currency ? ToLower(currency->currencyData()._rarityId) : "";
    // Removes the seven characters of "rarity_", so "Rarity_Epic" becomes "rarity_epic" and then
    // "epic"; a bare "epic" passes through unchanged.
    if (rarity.starts_with("rarity_")) rarity.erase(0, 7);
    if (rarity == "epic") return isMainGame ? EpicCard : EventEpicCard;
    if (rarity == "rare") return isMainGame ? RareCard : EventRareCard;
    // Also the answer for an unknown currency and for a rarity other than epic or rare, since the
    // rarity text is then empty or unmatched.
    return isMainGame ? CommonCard : EventCommonCard;
  }
  if (Contains(id, "time_skip")) return isMainGame ? TimeSkip : EventTimeSkip;
  return None;
}

// Sends one gain or cost in two forms: a detailed event with the balance, and a resource event
// with the finer currency type. The balance is read at the time of the call, so it shows the
// holdings as they are when the report is made, whatever the amount in the flow.
void GameSceneAnalyticsListener::SendFlow(const CurrencyFlow& flow, GameAnalytics::Flow direction) {
  const AnalyticsCurrencyType type = m_holdings.TypeOf(flow.resourceCurrencyId, IsMainGame(&*m_content));
  const std::string_view name = CurrencyName(type);
  // Cards and time skips come in many kinds under one name, so the currency id is added to tell
  // them apart. Soft and hard currency need no item name and send an empty one.
  const bool named = name == "cards" || name == "timeSkip" || name == "eventTimeSkip";
  const ReportedFlow reported{.name = std::string(name),
                              .source = std::string(NameOf(flow.itemType)),
                              .subsource = flow.itemId,
                              .amount = flow.amount,
                              .balance = m_holdings.Balance(flow.resourceCurrencyId),
                              .itemName = named ? flow.resourceCurrencyId : ""};
  if (direction == GameAnalytics::Flow::Source) {
    m_analytics->SendInEvent(*m_content, reported);
  } else {
    m_analytics->SendOutEvent(*m_content, reported);
  }
  m_gameAnalytics->NewResourceEvent(direction, NameOf(type), flow.amount, NameOf(flow.itemType), flow.itemId);
}

// Handles both ends of a goal. The pointer granted does two jobs: null means that the goal has
// just been created, and non-null means that it was claimed, with the list of what it gave. An
// empty list therefore still counts as complete.
void GameSceneAnalyticsListener::OnGoal(const cranwork::Goal& goal,
                                        const std::vector<cranwork::CurrencyAmount>* granted) {
  const auto status = granted ? AnalyticsProgressionStatus::Complete : AnalyticsProgressionStatus::Start;
  m_analytics->SendGoalProgressionEvent(*m_content, goal, status);
  const std::string& contentId = m_content->contentData().id();
  const std::string& goalId = goal.goalData().id();
  m_gameAnalytics->NewProgressionEvent(status, {contentId, "goal", goalId});
  // A second progression counts goals within the stage. If the saved data shows 4 completed goals
  // in stage "s2", the parts are the content id, "goal_count_s2" and "goal_4". Without a current
  // stage this part is left out, while the goal's own progression has already been sent.
  if (const auto& stage = m_content->currentStage()) {
    m_gameAnalytics->NewProgressionEvent(status,
                                         {contentId, "goal_count_" + stage->staticDataId(),
                                          Format("goal_{0}", stage->stageSavedData().GetNumberOfCompletedGoals())});
  }
  if (!granted) return;
  const std::string& rewardId = goal.goalData()._rewardId;
  // A reward that is a trunk is also reported as an opened gacha; its currencies are still sent
  // one by one below, as for other rewards.
  if (m_holdings.IsTrunk(rewardId)) {
    m_analytics->SendGachaOpenedEvent(*m_content, *granted, "Goal Completion", goalId);
  }
  for (const auto& [currencyId, amount] : *granted) {
    SendSourceEvent({currencyId, static_cast<float>(amount), AnalyticsItemType::Goal, goalId});
  }
}

// Prefers the resource name from the game's own generator data and falls back to the entity's
// static id when the data is of another type. Buying "corn" in stage "s2" of "main" gives
// "main:generator:s2:buy:corn"; in event "ev" it gives "event:ev:generator:buy:corn".
void GameSceneAnalyticsListener::OnGenerator(std::string_view action, const cranwork::GeneratorEntity& generator) {
  const auto* data = dynamic_cast<const OrvikGeneratorData*>(&generator.generatorData());
  const std::string resource = data ? data->_resource : generator.staticDataId();
  const std::string content = m_content->contentData().id();
  m_gameAnalytics->NewDesignEvent(
      IsMainGame(&*m_content) ? Format("{0}:generator:{1}:{2}:{3}", content, StageId(*m_content), action, resource)
                              : Format("event:{0}:generator:{1}:{2}", content, action, resource));
}

// Reports a reached unit target in two stages: first the target itself, with its unit amount as
// the value, and then what its reward gives. The first report stands even if there is no reward or
// the reward cannot be calculated.
void GameSceneAnalyticsListener::OnUnitTargetHit(const cranwork::GeneratorUnitTargetHitEvent& hit) {
  const auto entity = hit.generatorEntity();
  if (!entity) return;
  const cranwork::GeneratorEntity& generator = *entity;
  const cranwork::GeneratorUnitTargetData* target =
      generator.generatorUnitTargetSequence().GetGeneratorUnitTarget(hit.previousIndex);
  if (!target) return;
  // The building's own id, as everywhere else, not that of its place in the stage.
  const std::string& generatorId = generator.generatorData().id();
  const std::string content = m_content->contentData().id();
  m_gameAnalytics->NewDesignEvent(
      IsMainGame(&*m_content) ? Format("{0}:generator:{1}:unit_target:{2}", content, StageId(*m_content), generatorId)
                              : Format("event:{0}:generator:unit_target:{1}", content, generatorId),
      static_cast<float>(target->_generatorUnitAmount));
  // An empty reward id is filtered out before the lookup, so both a target without a reward and an
  // id that is not found end up as null and stop here.
  const auto reward = target->_rewardId.empty() ? nullptr : m_holdings.Reward(target->_rewardId);
  if (!reward) return;
  // Only reported: a seed of its own leaves the game's draws as they were.
  std::vector<cranwork::CurrencyAmount> currencies;
  try {
    // With a random seed, a reward that draws by chance may show other amounts here than the
    // player received, so these figures must not be used to change balances.
    currencies = reward->CalculateRewards(static_cast<std::int32_t>(std::random_device{}()));
  } catch (const cranwork::RewardException&) {
    return;  // Nothing that it could give is left.
  }
  m_analytics->SendGachaOpenedEvent(*m_content, currencies, "breakpoint", generatorId);
  for (const auto& [currencyId, amount] : currencies) {
    SendSourceEvent({currencyId, static_cast<float>(amount), AnalyticsItemType::Generator, generatorId});
  }
}

// The design event counts the opening, the gacha event carries the whole list, and the source
// events split that list by currency. All three use the trunk's data id, so they can be joined on
// it.
void GameSceneAnalyticsListener::OnOpenTimerTrunk(const cranwork::OpenTimerTrunkPlayerEvent& opened) {
  if (!opened.timedReward) return;
  const std::string& trunkId = opened.timedReward->timedRewardData().id();
  const std::string content = m_content->contentData().id();
  m_gameAnalytics->NewDesignEvent((IsMainGame(&*m_content) ? "" : "event:") + content +
                                  ":store:timed_gacha:" + trunkId);
  m_analytics->SendGachaOpenedEvent(*m_content, opened.rewardResults, "timer", trunkId);
  for (const auto& [currencyId, amount] : opened.rewardResults) {
    SendSourceEvent({currencyId, static_cast<float>(amount), AnalyticsItemType::TimerTrunk, trunkId});
  }
}

// Reports the new level and then what it cost. The level in the path is read from the card as it
// stands when the event is heard.
void GameSceneAnalyticsListener::OnUpgradeCurrency(const cranwork::UpgradeCurrencyPlayerEvent& upgraded) {
  const auto upgradeable = upgraded.upgradeableCurrency();
  if (!upgradeable) return;
  const cranwork::UpgradeableCurrency& card = *upgradeable;
  const std::string& cardId = card.currencyData().id();
  m_gameAnalytics->NewDesignEvent(Format("{0}{1}:{2}:upgrade:{3}:{4}",
                                         IsMainGame(&*m_content) ? "" : "event:", m_content->contentData().id(),
                                         IsCharacter(card) ? "character" : "generator", card.level(), cardId));
  // The cost is stored one entry below the card's current level: a card now at level 4 paid the
  // requirements of entry 3. If that entry is missing, the upgrade has been reported but no cost
  // follows.
  const cranwork::UpgradeLevelData* bought = card.GetLevelUpgradeData(card.level() - 1);
  if (!bought) return;
  for (const cranwork::UpgradeRequirement& requirement : bought->_upgradeRequirements) {
    // One sink per requirement, so an upgrade paid with both cards and soft currency sends two,
    // each under the card's id.
    SendSinkEvent({requirement._requirementId, static_cast<float>(requirement._requiredAmount),
                   AnalyticsItemType::UpgradeCard, cardId});
  }
}

// Shared ending for watched, skipped and failed videos. The UI event keeps the plain placement id,
// while the other services get it with "event_" in front outside the main game, since their events
// carry no content here.
void GameSceneAnalyticsListener::OnRewardVideo(const std::string& name, const std::string& placementId,
                                               bool watchedEnough) {
  const bool mainGame = IsMainGame(&*m_content);
  const std::string content = m_content->contentData().id();
  m_analytics->SendUIEvent(*m_content, name, placementId, content);
  const std::string placement = (mainGame ? "" : "event_") + placementId;
  m_analyticsManager->SendEvent(EventKind::FirebaseEvent, "ad_view", {{"source", placement}});
  m_analyticsManager->SendEvent(EventKind::FacebookEvent, "ad_watched", {{"placement_id", placement}});
  // The ending is chosen by comparing with the exact name that OnRewardVideoFailed passes; the
  // other two names give ":complete". Renaming "ad_fail" there without changing it here would turn
  // failures into completions.
  m_gameAnalytics->NewDesignEvent((mainGame ? "" : "event:") + content + ":ads:" + placement +
                                  (name == "ad_fail" ? ":fail" : ":complete"));
  if (watchedEnough) m_analytics->SendEventTo(EventKind::FirebaseEvent, "ad_view_custom");
}

// Sends the summary of a finished stage: holdings first, then progression, balances, one pair of
// events per obtained card, and last the granted currencies. The balances and card lists are taken
// once at the top so that the reports agree with each other.
void GameSceneAnalyticsListener::OnAscension(const cranwork::AscensionCompletePlayerEvent& ascended) {
  const std::vector<cranwork::CurrencyAmount>& granted = ascended.rewardResults;
  const ReportedHoldings::Cards generators = m_holdings.ObtainedGeneratorCards();
  const ReportedHoldings::Cards characters = m_holdings.ObtainedCharacterCards();
  const double soft = m_holdings.SoftBalance();
  const double hard = m_holdings.HardBalance();
  m_analytics->SendEpisodeSummaryEvent(*m_content, hard, soft, generators, characters);
  // The index goes out as it stands; OnStageInitialized adds 1 to the same index for its stage
  // number, so the two differ by one for the same stage.
  const std::string stageIndex = ToText(m_content->currentStageIndex());
  m_analyticsManager->SendEvent(EventKind::FirebaseEvent, "level_end", {{"level_name", stageIndex}});
  m_analytics->SetUserProperty("highest_stage_completed", stageIndex);

  const bool mainGame = IsMainGame(&*m_content);
  const std::string content = m_content->contentData().id();
  const std::string stage = StageId(*m_content);
  // The parts must equal those that OnStageInitialized sends with the Start status for the same
  // kind of content. The main game adds the soft balance as a score, cut to a whole number; an
  // event sends no score.
  m_gameAnalytics->NewProgressionEvent(AnalyticsProgressionStatus::Complete,
                                       mainGame ? std::vector<std::string>{content, stage, "stage_progress"}
                                                : std::vector<std::string>{"event," + content, "event_start"},
                                       mainGame ? std::optional<int>(static_cast<int>(soft)) : std::nullopt);
  m_gameAnalytics->NewDesignEvent(content + ":stage:soft_currency:" + stage, static_cast<float>(soft));
  m_gameAnalytics->NewDesignEvent(content + ":stage:hard_currency:" + stage, static_cast<float>(hard));
  for (const auto& card : m_holdings.AllCards()) {
    const auto* data = dynamic_cast<const OrvikUpgradeableCurrencyData*>(&card->currencyData());
    // Skips cards of another data type, which have no resource name to report, and cards that the
    // player has not obtained.
    if (!data || !card->obtained()) continue;
    // A pattern and not a finished path: {0} is filled in twice below. For "main" and "s2" it is
    // "main:stage:{0}:s2:", which becomes "main:stage:card_amount:s2:" before the resource is
    // appended. Appending after Format keeps the resource name out of the pattern.
    const std::string where = mainGame ? content + ":stage:{0}:" + stage + ":" : "event:" + content + ":stage:{0}:";
    const double amount = card->Get();
    m_gameAnalytics->NewDesignEvent(Format(where, "card_amount") + data->_resource,
                                    std::isinf(amount) ? -2147483648.0F : static_cast<float>(static_cast<int>(amount)));
    m_gameAnalytics->NewDesignEvent(Format(where, "card_level") + data->_resource, static_cast<float>(card->level()));
  }
  for (const auto& [currencyId, amount] : granted) {
    SendSourceEvent({currencyId, static_cast<float>(amount), AnalyticsItemType::BossFight, stage});
  }
}

// Marks a scene as seen to its end: the position and the total are both the number of frames, so a
// scene of 5 frames reports 5 of 5 with the id of its last frame.
void GameSceneAnalyticsListener::OnPlotPointSequenceEnded(const cranwork::PlotPointSequenceEndedEvent& ended) {
  if (!ended.sequenceData) return;
  const cranwork::PlotPointSequenceData& sequence = *ended.sequenceData;
  const std::string content = m_content->contentData().id();
  m_gameAnalytics->NewDesignEvent(IsMainGame(&*m_content)
                                      ? content + ":stage:plot_point:" + StageId(*m_content) + ":" + sequence.id()
                                      : "event:" + content + ":plot_point:" + sequence.id());
  // A scene without frames reports an empty frame, and none of none.
  const auto& frames = sequence._frameIds;
  const int count = static_cast<int>(frames.size());
  // The empty case must be tested first, because back() on an empty vector is undefined.
  m_analytics->SendDialogEvent(*m_content, frames.empty() ? "" : frames.back(), sequence.id(), count, count);
}

// Runs for each initialized stage, but the start reports are kept for stages that are new; a stage
// that was merely loaded again falls through to the likely-purchaser check at the end.
void GameSceneAnalyticsListener::OnStageInitialized(const OrvikStageInitializedEvent& initialized) {
  const bool wasNew = initialized.wasNew;
  const std::string content = m_content->contentData().id();
  // Turns the zero-based index into a number that starts at 1, the form compared with
  // m_minStageToShowEvents: index 4 is stage 5.
  const int stageNumber = m_content->currentStageIndex() + 1;
  if (wasNew) {
    if (IsMainGame(&*m_content)) {
      const int soft = static_cast<int>(m_holdings.Amount("soft_currency"));
      m_gameAnalytics->NewProgressionEvent(AnalyticsProgressionStatus::Start,
                                           {content, StageId(*m_content), "stage_progress"}, soft);
      m_analytics->SendEventTo(EventKind::FacebookEvent, "fb_mobile_level_achieved",
                               {{"valueToSum", static_cast<float>(stageNumber)}, {"stage_id", StageId(*m_content)}});
    } else {
      m_gameAnalytics->NewProgressionEvent(AnalyticsProgressionStatus::Start, {"event," + content, "event_start"});
    }
    // Tested for equality and not for "at least", so that later new stages do not send the event
    // again.
    if (stageNumber == m_minStageToShowEvents) {
      m_analytics->SendEventTo(EventKind::FirebaseEvent, "level_complete");
    }
  }
  // Sent by name alone, which reaches no service: only the flag remains.
  if (!m_prefsManager->Get("likely_purchaser", false) && m_spendPrediction) {
    m_analyticsManager->SendEvent(EventKind::FacebookEvent, "likely_purchaser", {});
    m_prefsManager->Set("likely_purchaser", true);
  }
}

// Reports one milestone, for a live event that is running or, through OnEventEnded, for one that
// has closed. The content id is a parameter because the milestone's event need not be m_content,
// which supplies just the stage index.
void GameSceneAnalyticsListener::InnerOnMilestoneComplete(const std::string& contentUniqueId, int milestoneIndex) {
  // Checked here as well as in the constructor, so a direct call on a silenced device sends
  // nothing and leaves the stored milestone alone.
  if (m_analyticsManager->IsSilenced()) return;
  m_analytics->SendEventProgressEvent(contentUniqueId, m_content->currentStageIndex(), milestoneIndex);
  // Padded to two digits, so 3 becomes "03" and sorts before "12"; the user property below uses
  // the same text.
  const std::string index = Format("{0:00}", milestoneIndex);
  m_gameAnalytics->NewProgressionEvent(AnalyticsProgressionStatus::Complete, {contentUniqueId, "milestone", index});
  // The preference holds the highest index over all events, not one per event. With 5 stored,
  // milestone 3 is reported above but leaves the user property as it is. The default of 0 means
  // that milestone 0 does not set it either.
  if (m_prefsManager->Get("highest_milestone", 0) < milestoneIndex) {
    m_prefsManager->Set("highest_milestone", milestoneIndex);
    m_analytics->SetUserProperty("highest_milestone", index);
  }
}

// Formats a UTC time with zero-padded parts on a 12-hour clock.
std::string GameSceneAnalyticsListener::UserPropertyDate(Millis utc) {
  const CivilTime time = ToCivil(utc);
  // The remainder gives 0 for both midnight and noon, which is written as 12; hour 15 becomes 3
  // and is printed as "03".
  const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
  return Format("{0:0000}-{1:00}-{2:00} {3:00}:{4:00}:{5:00}", time.year, time.month, time.day, hour12, time.minute,
                time.second);
}

// Reports the frame now on display. The event supplies the scene and PPController supplies the
// position, so without a resolved controller there is nothing to report.
void GameSceneAnalyticsListener::OnPlotPointSequenceProgress(const cranwork::PlotPointSequenceProgressEvent& progress) {
  if (!progress.sequenceData) return;
  const cranwork::PlotPointSequenceData& sequence = *progress.sequenceData;
  const auto* player = container().TryResolve<PPController>();
  if (!player) return;
  // A frame beyond the scene's list is skipped, not read.
  const int index = player->currentFrameIndex();
  const auto& frames = sequence._frameIds;
  // The negative test comes first, because a negative index cast to size_t would turn into a huge
  // number.
  if (index < 0 || static_cast<std::size_t>(index) >= frames.size()) return;
  // The list is read with the zero-based index, while the report counts from 1: the first frame is
  // sent as position 1. The total comes from the controller, not from the size of the list.
  m_analytics->SendDialogEvent(*m_content, frames[static_cast<std::size_t>(index)], sequence.id(), index + 1,
                               player->frameCount());
}

// One report for both opening and closing, told apart by the flag; the two services use different
// words for the same action.
void GameSceneAnalyticsListener::OnScreen(const UIScreen& screen, bool shown) {
  // The typeid of a reference gives the type of the actual object if its class has virtual
  // functions, so the report names the concrete screen and not UIScreen. Renaming a screen class
  // therefore changes the reported name.
  const std::string type = TypeName(typeid(screen));
  const std::string content = m_content->contentData().id();
  m_analytics->SendUIEvent(*m_content, shown ? "open_window" : "close_window", type, content);
  const std::string_view action = shown ? "screen_opened" : "screen_closed";
  m_gameAnalytics->NewDesignEvent(IsMainGame(&*m_content)
                                      ? Format("{0}:{1}:{2}:{3}", content, action, StageId(*m_content), type)
                                      : Format("event:{0}:{1}:{2}", content, action, type));
}

// The answer itself is told just by the UI event; the design event is the same for both answers.
// The type name is taken from IDFAScreen directly, as the signal is read for nothing but the
// answer.
void GameSceneAnalyticsListener::OnIDFAAnswer(const OnIDFAResponse& answered) {
  const bool allowed = answered.Allowed;
  const std::string type = TypeName(typeid(IDFAScreen));
  const std::string content = m_content->contentData().id();
  m_analytics->SendUIEvent(*m_content, allowed ? "accepted_idfa" : "rejected_idfa", type, content);
  // Its design event is that of the prompt's screen closing.
  m_gameAnalytics->NewDesignEvent(IsMainGame(&*m_content)
                                      ? Format("{0}:screen_closed:{1}:{2}", content, StageId(*m_content), type)
                                      : Format("event:{0}:screen_closed:{1}", content, type));
}

// Used for the start and the finish of an offer, which differ in the action part. The content is
// passed in, because the finish may concern other content than m_content.
void GameSceneAnalyticsListener::SendSpecialOfferDesignEvent(std::string_view action, const SpecialOffer& offer,
                                                             const cranwork::Content& content) {
  // The instance id without the content's id, wherever it stands in it.
  std::string id = offer.instanceId();
  for (const std::string& contentId = content.contentData().id();
       !contentId.empty() && id.find(contentId) != std::string::npos;) {
    id.erase(id.find(contentId), contentId.size());
  }
  const std::string what = Format(":special_offer:{0}:{1}:", action, id);
  m_gameAnalytics->NewDesignEvent(IsMainGame(&content)
                                      ? content.contentData().id() + ":" + content.currentStageId() + what
                                      : "event:" + content.currentStageId() + what);
}

// Has no row in Subscribe: its caller passes the content along with the event. It makes its own
// check for silence for that reason, and an event without an offer sends nothing.
void GameSceneAnalyticsListener::OnSpecialOfferFinishEvent(const SpecialOfferEndedEvent& ended,
                                                           const cranwork::Content& content) {
  if (m_analyticsManager->IsSilenced()) return;
  if (const auto offer = ended.specialOffer()) SendSpecialOfferDesignEvent("finish", *offer, content);
}

void GameSceneAnalyticsListener::SendLogEvent(AnalyticsLogLevel level, std::string_view eventName) {
  if (m_analyticsManager->IsSilenced()) return;
  m_gameAnalytics->NewErrorEvent(level, eventName);
}

// Closes the books on a live event: reports the milestones that were still open for reporting,
// notes the first completion of this kind of event, and then forgets the stored position. It
// relies on optional services and still does the last two steps when they are absent.
void GameSceneAnalyticsListener::OnEventEnded(const OrvikEventEndedEvent& ended) {
  const std::string& eventContentId = ended.eventContentId;
  const auto* service = container().TryResolve<cranwork::EventContentService>();
  const auto settings = service ? service->GetEventSettings(eventContentId) : nullptr;
  // The stored position must be read before the delete at the end; an event without one starts
  // from 0.
  const int lastReported = m_devicePrefs->GetLastActiveMilestoneIndex(eventContentId, 0);
  if (settings) {
    const auto& saved = settings->eventSettingsSavedData();
    const auto& milestones = saved.milestoneCompletionInfo();
    for (std::size_t i = 0; i < milestones.size(); ++i) {
      // Takes milestones completed strictly before the event's own completion time, from the
      // stored index on and including it. With 2 stored and milestones 0 to 3 completed in time, 2
      // and 3 are reported.
      if (milestones[i].completionTime < saved.timeCompletedInMilliseconds() && static_cast<int>(i) >= lastReported) {
        InnerOnMilestoneComplete(eventContentId, static_cast<int>(i));
      }
    }
  }
  const auto* events = container().TryResolve<OrvikPlayerEventsService>();
  // Without the events service the event counts as a server event.
  const bool starter = events && events->IsStarterEvent(eventContentId);
  // The flag in the preferences ends in "completed" and the event name below in "complete";
  // starter and server events have separate flags, so each kind is noted once.
  const char* flag = starter ? "local_event_completed" : "server_event_completed";
  if (!m_prefsManager->Get(flag, false)) {
    // Sent by name alone, which reaches no service: only the flag remains.
    m_analyticsManager->SendEvent(EventKind::FacebookEvent, starter ? "local_event_complete" : "server_event_complete",
                                  {});
    m_prefsManager->Set(flag, true);
  }
  // Removes the position under the same id that was read above, so a later event with this id
  // starts again from 0.
  m_devicePrefs->DeleteLastActiveMilestoneIndex(eventContentId);
}

// Called by OnPurchase and, on a silenced device, straight from the constructor's subscription.
// The stored flag makes repeated calls harmless: the second purchase returns at once.
void GameSceneAnalyticsListener::NoteFirstPurchase() {
  if (m_prefsManager->Get("already_bought_in_app", false)) return;
  // Sent by name alone, which reaches no service: only the flag remains.
  m_analyticsManager->SendEvent(EventKind::FacebookEvent, "first_purchase", {});
  m_prefsManager->Set("already_bought_in_app", true);
}

// Reports a purchase to each service in its own form, then updates the player's running totals.
// The first-purchase note is made at the start, so it does not depend on the early return further
// down.
void GameSceneAnalyticsListener::OnPurchase(const OnProductPurchaseSuccessSignal& purchase) {
  NoteFirstPurchase();
  const vendors::Product& product = purchase.product;
  m_attribution->InAppPurchase(product, {}, /*isRestored=*/false);
  ReportedPurchase reported{.productId = product.definitionId,
                            .storeSpecificId = product.storeSpecificId,
                            .orderId = product.transactionId,
                            .localizedPrice = static_cast<float>(product.metadata.localizedPrice),
                            .isoCurrencyCode = product.metadata.isoCurrencyCode};
  // The purchase event names the reward and its first amount; a list of every bought currency would be sent nowhere.
  if (purchase.iapReward && !purchase.rewards.empty()) {
    reported.reward = ReportedPurchase::Item{purchase.iapReward->rewardData().id(),
                                             static_cast<int>(purchase.rewards.front().currencyAmount)};
  }
  m_analytics->SendPurchaseEvent(reported, *m_content);
  m_analytics->SendPurchaseDevToDevEvent(reported);
  m_gameAnalytics->NewBusinessEvent(
      product.metadata.isoCurrencyCode, static_cast<int>(product.metadata.localizedPrice * 100),
      purchase.iapReward ? purchase.iapReward->rewardData().id() : "subscription", product.storeSpecificId, "Store");
  // Integer division drops the rest: a cost of 499 adds 4 to the total, while 99 gives 0 and
  // returns, leaving the date, the total and the purchase count as they were.
  const std::int32_t wholeUnits = purchase.dollarCost / 100;
  if (wholeUnits <= 0) return;
  m_analytics->SetUserProperty("last_purchase_date", UserPropertyDate(app().clock().UtcNow()));
  // The 64-bit default also sets the type of the stored value, so the sum is made in 64 bits. The
  // new total is stored before it is sent, and the property therefore matches the preference.
  const auto total = m_prefsManager->Get("total_dollars_spent", std::int64_t{0}) + wholeUnits;
  m_prefsManager->Set("total_dollars_spent", total);
  m_analytics->SetUserProperty("total_dollars_spent", ToText(total));
  const int count = m_prefsManager->Get("purchases_number", 0) + 1;
  m_prefsManager->Set("purchases_number", count);
  m_analytics->SetUserProperty("purchases_number", ToText(count));
}

}  // namespace qf::game
