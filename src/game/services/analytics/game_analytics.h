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

}  // namespace qf::game
