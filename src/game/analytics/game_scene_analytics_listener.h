#pragma once

#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "engine/inject/injected.h"
#include "game/analytics/reported_holdings.h"
#include "game/services/analytics/game_analytics.h"

namespace qf::cranwork {
class AscensionCompletePlayerEvent;
class AutomateGeneratorPlayerEvent;
class BuyGeneratorPlayerEvent;
class ClaimGoalPlayerEvent;
class Content;
class CreateGoalPlayerEvent;
class CurrencyManager;
class EventContentService;
class GeneratorEntity;
class Goal;
class IEventManager;
class IStaticDataManager;
class MakeExchangePlayerEvent;
class MilestoneCompletedPlayerEvent;
class OpenTimerTrunkPlayerEvent;
class RewardManager;
class UpgradeCurrencyPlayerEvent;
struct CurrencyAmount;
struct GeneratorUnitTargetHitEvent;
struct OfflineProgressEvent;
struct PlotPointSequenceEndedEvent;
struct PlotPointSequenceProgressEvent;
}  // namespace qf::cranwork

namespace qf::vendors {
class IAnalyticsService;
class IAttribution;
}  // namespace qf::vendors

namespace qf::game {

struct ActiveContent;
class AnalyticsExtensions;
class ClaimSpecialOfferRewards;
class CurrencyService;
class DevicePrefsUtility;
class GrantStoreGachaRewardPlayerEvent;
class OrvikPlayerEventsService;
class PrefsManager;
class SettingsManager;
class SpecialOffer;
class UIScreen;
struct CurrencyFlow;
struct FloatingRewardProgressSignal;
struct OnBossFightEndSignal;
struct OnBossFightInstructionsCompletedSignal;
struct OnBossFightMiddleSignal;
struct OnBossFightRewardsCollectedSignal;
struct OnBossFightStartSignal;
struct OnCardRefreshButtonUsedSignal;
struct OnGameDeleteConfirmSignal;
struct OnGameDeleteFailureSignal;
struct OnIDFAResponse;
struct OnLeaderboardFinishedSignal;
struct OnLeaderboardJoinedSignal;
struct OnLoadingEndedSignal;
struct OnLoadingStartedSignal;
struct OnProductPurchaseSuccessSignal;
struct OnScreenAfterHideSignal;
struct OnScreenAfterShowSignal;
struct OnStoreItemCardBoughtSignal;
struct OnStoreItemCurrencyBoughtSignal;
struct OnStoreItemGachaBoughtSignal;
struct OnStoreItemTimeSkipBoughtSignal;
struct OnTutorialStepSignal;
struct OrvikEventEndedEvent;
struct OrvikStageInitializedEvent;
struct PiggyBankInfoSignal;
struct RewardVideoFailedSignal;
struct RewardVideoOpenedSignal;
struct RewardVideoSkipSignal;
struct RewardVideoSuccessSignal;
struct SpecialOfferEndedEvent;
struct SpecialOfferStartedEvent;

/// Reports what happens in the scene "Game": the framework's events and the features' signals become the
/// catalogue's events, events for one service, user properties and GameAnalytics' calls. It hears every feature, and
/// so stands above them. A report never changes what the player gets, and never draws on the game's chance.
class GameSceneAnalyticsListener final : public Injectable, public IGameSceneAnalyticsListener {
 public:
  /// "yyyy-MM-dd hh:mm:ss", the hour on the 12-hour clock without a marker: the services' records rely on it.
  [[nodiscard]] static std::string UserPropertyDate(Millis utc);

  explicit GameSceneAnalyticsListener(Container& container);

  void InnerOnMilestoneComplete(const std::string& contentUniqueId, int milestoneIndex) override;
  /// An offer's end, reported for the content given. Nothing subscribes it: the ended offers are not reported.
  void OnSpecialOfferFinishEvent(const SpecialOfferEndedEvent& ended, const cranwork::Content& content);
  /// A line of the game's own as an error event of that level. Nothing of the game sends one yet.
  void SendLogEvent(AnalyticsLogLevel level, std::string_view eventName);

  [[nodiscard]] static AnalyticsCurrencyType GetCurrencyType(const cranwork::CurrencyManager& currencyManager,
                                                             std::string_view currencyUniqueId, bool isMainGame);

 private:
  /// Sends `report` for every `Event`: a framework event from the event bus, any other struct from the signal bus.
  template <class Event, class Heard>
  void Hear(void (GameSceneAnalyticsListener::*report)(const Heard&));
  /// The table of what is heard and which report each sends.
  void Subscribe();

  // The reports, one for each row of the table.
  void OnMilestoneCompleted(const cranwork::MilestoneCompletedPlayerEvent& completed);
  void OnAscension(const cranwork::AscensionCompletePlayerEvent& ascended);
  void OnUpgradeCurrency(const cranwork::UpgradeCurrencyPlayerEvent& upgraded);
  void OnGeneratorBought(const cranwork::BuyGeneratorPlayerEvent& bought);
  void OnGeneratorAutomated(const cranwork::AutomateGeneratorPlayerEvent& automated);
  /// The target reached is the one at the index that the generator had before.
  void OnUnitTargetHit(const cranwork::GeneratorUnitTargetHitEvent& hit);
  void OnGoalCreated(const cranwork::CreateGoalPlayerEvent& created);
  void OnGoalClaimed(const cranwork::ClaimGoalPlayerEvent& claimed);
  void OnStoreGachaOpened(const GrantStoreGachaRewardPlayerEvent& opened);
  void OnExchange(const cranwork::MakeExchangePlayerEvent& exchange);
  void OnPlotPointSequenceProgress(const cranwork::PlotPointSequenceProgressEvent& progress);
  void OnPlotPointSequenceEnded(const cranwork::PlotPointSequenceEndedEvent& ended);
  void OnOpenTimerTrunk(const cranwork::OpenTimerTrunkPlayerEvent& opened);
  void OnOfflineProgress(const cranwork::OfflineProgressEvent& progress);
  void OnStageInitialized(const OrvikStageInitializedEvent& initialized);
  void OnEventEnded(const OrvikEventEndedEvent& ended);
  void OnSpecialOfferStarted(const SpecialOfferStartedEvent& started);
  void OnSpecialOfferClaimed(const ClaimSpecialOfferRewards& claimed);
  void SendSourceEvent(const CurrencyFlow& flow) { SendFlow(flow, GameAnalytics::Flow::Source); }
  void SendSinkEvent(const CurrencyFlow& flow) { SendFlow(flow, GameAnalytics::Flow::Sink); }
  void OnLoadingStarted(const OnLoadingStartedSignal& started);
  void OnLoadingEnded(const OnLoadingEndedSignal& ended);
  void OnCardRefreshUsed(const OnCardRefreshButtonUsedSignal& used);
  void OnBossFightStart(const OnBossFightStartSignal& started);
  void OnBossFightMiddle(const OnBossFightMiddleSignal& middle);
  void OnBossFightEnd(const OnBossFightEndSignal& ended);
  void OnBossFightRewardsCollected(const OnBossFightRewardsCollectedSignal& got);
  void OnBossFightInstructionsRead(const OnBossFightInstructionsCompletedSignal& read);
  void OnScreenShown(const OnScreenAfterShowSignal& shown);
  void OnScreenHidden(const OnScreenAfterHideSignal& hidden);
  /// The player's answer to the phone's question whether the game may track them.
  void OnIDFAAnswer(const OnIDFAResponse& answered);
  void OnGameDeleteConfirmed(const OnGameDeleteConfirmSignal& confirmed);
  void OnGameDeleteFailed(const OnGameDeleteFailureSignal& failed);
  void OnStoreCardBought(const OnStoreItemCardBoughtSignal& bought);
  void OnStoreGachaBought(const OnStoreItemGachaBoughtSignal& bought);
  void OnStoreTimeSkipBought(const OnStoreItemTimeSkipBoughtSignal& bought);
  void OnStoreCurrencyBought(const OnStoreItemCurrencyBoughtSignal& bought);
  void OnTutorialStep(const OnTutorialStepSignal& step);
  void OnPurchase(const OnProductPurchaseSuccessSignal& purchase);
  void OnLeaderboardFinished(const OnLeaderboardFinishedSignal& finished);
  void OnLeaderboardJoined(const OnLeaderboardJoinedSignal& joined);
  void OnRewardVideoOpened(const RewardVideoOpenedSignal& opened);
  void OnRewardVideoWatched(const RewardVideoSuccessSignal& watched);
  void OnRewardVideoSkipped(const RewardVideoSkipSignal& skipped);
  void OnRewardVideoFailed(const RewardVideoFailedSignal& failed);
  void OnFloatingReward(const FloatingRewardProgressSignal& step);
  void OnPiggyBankStep(const PiggyBankInfoSignal& step);

  // What the reports share.
  void SendFlow(const CurrencyFlow& flow, GameAnalytics::Flow direction);
  /// A goal created, or claimed with what it granted.
  void OnGoal(const cranwork::Goal& goal, const std::vector<cranwork::CurrencyAmount>* granted);
  /// A generator bought or automated.
  void OnGenerator(std::string_view action, const cranwork::GeneratorEntity& generator);
  void OnRewardVideo(const std::string& name, const std::string& placementId, bool watchedEnough);
  void OnScreen(const UIScreen& screen, bool shown);
  /// A step of deleting the player's game.
  void OnGameReset(std::string_view name);
  /// "start" or "finish".
  void SendSpecialOfferDesignEvent(std::string_view action, const SpecialOffer& offer,
                                   const cranwork::Content& content);
  /// The one step of a purchase that does not depend on the debugger's gate: the special offers rely on it.
  void NoteFirstPurchase();

  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<AnalyticsManager> m_analyticsManager{this};
  Injected<GameAnalytics> m_gameAnalytics{this};
  Injected<vendors::IAttribution> m_attribution{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<SettingsManager> m_settings{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  int m_minStageToShowEvents = 0;
  bool m_spendPrediction = false;
  Injected<cranwork::Content> m_content{this};
  ReportedHoldings m_holdings{container()};
  Lifetime m_lifetime;
};

}  // namespace qf::game
