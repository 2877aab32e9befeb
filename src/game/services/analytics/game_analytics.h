#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/fields.h"
#include "engine/inject/injected.h"
#include "game/services/analytics/analytics_manager.h"

namespace qf::vendors {
class IAnalyticsService;
}

namespace qf::cranwork {
class Content;
class CurrencyManager;
class GeneratorEntity;
class Goal;
class IStaticDataManager;
class OpenTimerTrunkPlayerEvent;
class RewardManager;
struct PlotPointSequenceData;
class UpgradeableCurrency;
class IEventManager;
struct CurrencyAmount;
}  // namespace qf::cranwork

namespace qf::game {

struct ActiveContent;
class AnalyticsExtensions;
class CurrencyService;
class PrefsManager;
class SettingsManager;
struct CurrencyFlow;

/// The kind of a currency as the analytics services group them.
enum class AnalyticsCurrencyType {
  None,
  SoftCurrency,
  HardCurrency,
  CommonCard,
  RareCard,
  EpicCard,
  GeneratorCard,
  EventSoftCurrency,
  EventCommonCard,
  EventRareCard,
  EventEpicCard,
  EventGeneratorCard,
  TimeSkip,
  EventTimeSkip
};

constexpr auto EnumNames(AnalyticsCurrencyType) {
  using enum AnalyticsCurrencyType;
  return std::to_array<EnumName<AnalyticsCurrencyType>>({{"None", None},
                                                         {"SoftCurrency", SoftCurrency},
                                                         {"HardCurrency", HardCurrency},
                                                         {"CommonCard", CommonCard},
                                                         {"RareCard", RareCard},
                                                         {"EpicCard", EpicCard},
                                                         {"GeneratorCard", GeneratorCard},
                                                         {"EventSoftCurrency", EventSoftCurrency},
                                                         {"EventCommonCard", EventCommonCard},
                                                         {"EventRareCard", EventRareCard},
                                                         {"EventEpicCard", EventEpicCard},
                                                         {"EventGeneratorCard", EventGeneratorCard},
                                                         {"TimeSkip", TimeSkip},
                                                         {"EventTimeSkip", EventTimeSkip}});
}

/// The service that the listeners call directly, past the manager.
class GameAnalytics final : public Injectable {
 public:
  enum class Flow { Source = 1, Sink };

  using Injectable::Injectable;

  void Initialize();
  void SetCustomDimension01(std::string_view value);
  /// The name is words joined by ':'.
  void NewDesignEvent(std::string_view name, std::optional<float> value = {});
  /// With one to three names.
  void NewProgressionEvent(AnalyticsProgressionStatus status, const std::vector<std::string>& names,
                           std::optional<int> score = {});
  void NewResourceEvent(Flow flow, std::string_view currency, float amount, std::string_view itemType,
                        std::string_view itemId);
  void NewBusinessEvent(std::string_view currencyCode, int hundredths, std::string_view itemType,
                        std::string_view itemId, std::string_view cartType);
  void NewErrorEvent(AnalyticsLogLevel severity, std::string_view message);

 private:
  Injected<vendors::IAnalyticsService> m_service{this, "game_analytics"};
};

/// Reports how loading and the start of a content go.
class LoadSceneAnalyticsListener final : public Injectable {
 public:
  explicit LoadSceneAnalyticsListener(Container& container);

  /// Throws for a negative index.
  void OnLoadingOperationCompleted(std::string_view group, int index, float elapsedTimeInSeconds);
  void OnLoadingWarningEvent(std::string_view error);

 private:
  Injected<GameAnalytics> m_gameAnalytics{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Lifetime m_lifetime;
};

/// What the scene "Game" reports of itself besides the signals that it hears.
class IGameSceneAnalyticsListener {
 public:
  virtual ~IGameSceneAnalyticsListener() = default;
  /// One completed milestone of a live event, by the event content's id and the milestone's index.
  virtual void InnerOnMilestoneComplete(const std::string& contentUniqueId, int milestoneIndex) = 0;
};

/// Reports what happens in the scene "Game". It lives with that scene.
class GameSceneAnalyticsListener final : public Injectable, public IGameSceneAnalyticsListener {
 public:
  explicit GameSceneAnalyticsListener(Container& container);

  void InnerOnMilestoneComplete(const std::string& contentUniqueId, int milestoneIndex) override;

  [[nodiscard]] static AnalyticsCurrencyType GetCurrencyType(const cranwork::CurrencyManager& currencyManager,
                                                             std::string_view currencyUniqueId, bool isMainGame);

 private:
  void SendSourceEvent(const CurrencyFlow& flow) { SendFlow(flow, GameAnalytics::Flow::Source); }
  void SendSinkEvent(const CurrencyFlow& flow) { SendFlow(flow, GameAnalytics::Flow::Sink); }
  void SendFlow(const CurrencyFlow& flow, GameAnalytics::Flow direction);
  /// A goal created, or claimed with what it granted.
  void OnGoal(const cranwork::Goal& goal, const std::vector<cranwork::CurrencyAmount>* granted);
  /// A generator bought or automated.
  void OnGenerator(std::string_view action, const cranwork::GeneratorEntity& generator);
  void OnOpenTimerTrunk(const cranwork::OpenTimerTrunkPlayerEvent& opened);
  /// The target reached is the one at the index that the generator had before.
  void OnUnitTargetHit(const cranwork::GeneratorEntity& generator, int previousIndex);
  void OnStageInitialized(bool wasNew);
  void OnPlotPointSequenceEnded(const cranwork::PlotPointSequenceData& sequence);
  void OnUpgradeCurrency(const cranwork::UpgradeableCurrency& card);
  void OnRewardVideo(const std::string& name, const std::string& placementId, bool watchedEnough);
  void OnAscension(const std::vector<cranwork::CurrencyAmount>& granted);

  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<AnalyticsManager> m_analyticsManager{this};
  Injected<GameAnalytics> m_gameAnalytics{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<SettingsManager> m_settings{this};
  int m_minStageToShowEvents = 0;
  bool m_spendPrediction = false;
  Injected<cranwork::Content> m_content{this};
  Lifetime m_lifetime;
};

}  // namespace qf::game
