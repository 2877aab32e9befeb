#pragma once

#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "engine/inject/injected.h"
#include "game/services/analytics/game_analytics.h"

namespace qf::cranwork {
class Content;
class CurrencyManager;
class EventContentService;
class GeneratorEntity;
class Goal;
class IEventManager;
class IStaticDataManager;
class OpenTimerTrunkPlayerEvent;
class RewardManager;
class UpgradeableCurrency;
struct CurrencyAmount;
struct PlotPointSequenceData;
}  // namespace qf::cranwork

namespace qf::vendors {
class IAnalyticsService;
class IAttribution;
}  // namespace qf::vendors

namespace qf::game {

struct ActiveContent;
class AnalyticsExtensions;
class CurrencyService;
class DevicePrefsUtility;
class OrvikPlayerEventsService;
class PrefsManager;
class SettingsManager;
class SpecialOffer;
class UIScreen;
struct CurrencyFlow;
struct OnProductPurchaseSuccessSignal;
struct SpecialOfferEndedEvent;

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
  void Subscribe();
  void SendSourceEvent(const CurrencyFlow& flow) { SendFlow(flow, GameAnalytics::Flow::Source); }
  void SendSinkEvent(const CurrencyFlow& flow) { SendFlow(flow, GameAnalytics::Flow::Sink); }
  void SendFlow(const CurrencyFlow& flow, GameAnalytics::Flow direction);
  void SetUserProperty(std::string_view name, std::string_view value);
  /// A goal created, or claimed with what it granted.
  void OnGoal(const cranwork::Goal& goal, const std::vector<cranwork::CurrencyAmount>* granted);
  /// A generator bought or automated.
  void OnGenerator(std::string_view action, const cranwork::GeneratorEntity& generator);
  void OnOpenTimerTrunk(const cranwork::OpenTimerTrunkPlayerEvent& opened);
  /// The target reached is the one at the index that the generator had before.
  void OnUnitTargetHit(const cranwork::GeneratorEntity& generator, int previousIndex);
  void OnStageInitialized(bool wasNew);
  void OnPlotPointSequenceProgress(const cranwork::PlotPointSequenceData& sequence);
  void OnPlotPointSequenceEnded(const cranwork::PlotPointSequenceData& sequence);
  void OnUpgradeCurrency(const cranwork::UpgradeableCurrency& card);
  void OnRewardVideo(const std::string& name, const std::string& placementId, bool watchedEnough);
  void OnAscension(const std::vector<cranwork::CurrencyAmount>& granted);
  void OnScreen(const UIScreen& screen, bool shown);
  /// The player's answer to the phone's question whether the game may track them.
  void OnIDFAAnswer(bool allowed);
  /// "start" or "finish".
  void SendSpecialOfferDesignEvent(std::string_view action, const SpecialOffer& offer,
                                   const cranwork::Content& content);
  void OnEventEnded(const std::string& eventContentId);
  void OnPurchase(const OnProductPurchaseSuccessSignal& purchase);
  /// The one step of a purchase that does not depend on the debugger's gate: the special offers rely on it.
  void NoteFirstPurchase();

  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<AnalyticsManager> m_analyticsManager{this};
  Injected<GameAnalytics> m_gameAnalytics{this};
  Injected<vendors::IAnalyticsService> m_firebase{this, "firebase"};
  Injected<vendors::IAttribution> m_attribution{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<SettingsManager> m_settings{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  int m_minStageToShowEvents = 0;
  bool m_spendPrediction = false;
  Injected<cranwork::Content> m_content{this};
  Lifetime m_lifetime;
};

}  // namespace qf::game
