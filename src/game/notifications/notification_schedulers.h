#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "engine/inject/injected.h"

namespace qf::cranwork {
class Content;
class Currency;
class CurrencyManager;
class ITimerService;
class RewardManager;
class Stage;
}  // namespace qf::cranwork

namespace qf::game {

struct ActiveContent;
class CurrencyService;
class DevicePrefsUtility;
class I18N;
class IStoreManager;
class OrvikPlayerEventsService;
class PrefsManager;
class PushNotificationsManager;
class ServerClock;
class SettingsManager;
struct GeneratorPanelManager;

/// The rules by which the schedulers choose and time their notices, apart from the state that they read.
struct NotificationRules {
  /// A span of earned currency fires on the stages up to its highest one, counted from 1, when it lasts a second.
  [[nodiscard]] static bool SpanFires(int maxStage, int duration, int stageNumber);
  /// The settings' hours in key order, without those of 0 or less; the notices are numbered from 1 in this order.
  [[nodiscard]] static std::vector<double> ProgressHours(std::span<const double> values);
  /// The delay of an offer's notice, the lead before its end; none when less than the lead is left.
  [[nodiscard]] static std::optional<int> SpecialOfferDelay(Millis end, Millis now, int leadMinutes);
  /// Whole seconds, rounded up, until a timed trunk's stored end: 0 or less once it is past.
  [[nodiscard]] static int TimedGachaRemaining(Millis end, Millis now);
  /// The positions of the soonest and the latest; on equal times the earlier keeps its place.
  [[nodiscard]] static std::optional<std::pair<std::size_t, std::size_t>> SoonestAndLatest(
      std::span<const double> remaining);
};

/// Turns the state of the game at a pause into notices, through the manager. Each has a switch of its own, the
/// device preference "<UniqueId>_enabled". The name's misspelling is the class's known name, and stays.
class BaseNofiticationScheduler : public Injectable {
 public:
  BaseNofiticationScheduler(Container& container, PushNotificationsManager& manager)
      : Injectable(container), m_manager(manager) {}

  [[nodiscard]] virtual std::string UniqueId() const = 0;
  virtual void ScheduleNotifications() {}
  virtual void Destroy() {}

  /// On unless the stored value is other than 1.
  [[nodiscard]] bool IsEnabled() const;
  void SetEnabled(bool enabled);

 protected:
  void Schedule(const std::string& title, const std::string& text, int secondsFromNow, const std::string& tag);
  /// The idle currency per millisecond of the stage's automated generators.
  [[nodiscard]] static double AutomatedEarningRate(const cranwork::Stage& stage);

  PushNotificationsManager& m_manager;
  Injected<DevicePrefsUtility> m_devicePrefs{this};
};

/// What the automated generators will have earned after each of three spans.
class CurrencyEarnedNotifications final : public BaseNofiticationScheduler {
 public:
  CurrencyEarnedNotifications(Container& container, PushNotificationsManager& manager);

  [[nodiscard]] std::string UniqueId() const override { return "currency_earned"; }
  void ScheduleNotifications() override;

 private:
  struct Span {
    std::string name;
    std::string maxStageKey;
    std::string durationKey;
    std::string titleKey;
    std::string messageKey;
  };

  std::vector<Span> m_spans;
  Injected<cranwork::Content> m_content{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<SettingsManager> m_settings{this};
  Injected<I18N> m_i18n{this};
};

/// The start, the progress and the end of each live event that can be played.
class ContentEventNotifications final : public BaseNofiticationScheduler {
 public:
  ContentEventNotifications(Container& container, PushNotificationsManager& manager);

  [[nodiscard]] std::string UniqueId() const override { return "content_event"; }
  void ScheduleNotifications() override;
  [[nodiscard]] bool ShouldScheduleNotifications() const;
  /// Hours after an event's start, numbered from 1 in this order.
  [[nodiscard]] const std::vector<double>& progressHoursToNotify() const { return m_progressHoursToNotify; }

 private:
  std::vector<double> m_progressHoursToNotify;
  bool m_scheduleEventStart = true;
  bool m_scheduleEventFinish = true;
  Injected<cranwork::Content> m_content{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<SettingsManager> m_settings{this};
  Injected<I18N> m_i18n{this};
  Injected<OrvikPlayerEventsService> m_events{this};
  Injected<cranwork::ITimerService> m_timerService{this};
};

/// The soonest collector to be ready, and the moment when all are. The notices of a live event that the player
/// leaves are kept for the next pause, for as long as the process lives.
class CollectorReadyNotification final : public BaseNofiticationScheduler {
 public:
  struct NotificationInfo {
    std::string Title;
    std::string Message;
    std::string IntentData;
    /// On the device's clock.
    Millis fireTime = 0;
  };

  /// What is kept from one scene to the next, in the application's container.
  struct KeptNotices {
    std::vector<NotificationInfo> notices;
  };

  CollectorReadyNotification(Container& container, PushNotificationsManager& manager);

  [[nodiscard]] std::string UniqueId() const override { return "collector_ready"; }
  void ScheduleNotifications() override;
  void Destroy() override { m_lifetime.End(); }
  /// Fills the store with the notices of the content that is left.
  void OnLeavingEvent();

 private:
  void CreateNotificationsForCurrentContent();
  void Store(std::string title, std::string message, double remainingMillis);

  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<GeneratorPanelManager> m_panels{this};
  Injected<I18N> m_i18n{this};
  Injected<KeptNotices> m_store{this};
  Lifetime m_lifetime;
};

/// The goals that will complete by themselves: those that collect the idle currency, and those that wait.
class GoalCompletedNotification final : public BaseNofiticationScheduler {
 public:
  using BaseNofiticationScheduler::BaseNofiticationScheduler;

  [[nodiscard]] std::string UniqueId() const override { return "goal_completed"; }
  void ScheduleNotifications() override;

 private:
  /// What the notices are made of, all found.
  struct Validated {
    std::shared_ptr<cranwork::Stage> stage;
    std::shared_ptr<cranwork::Currency> idleCurrency;
    I18N* i18n = nullptr;
  };

  /// Logs the first piece that is missing, in the order that they are read, as a missing reference.
  [[nodiscard]] std::optional<Validated> ValidateContent() const;

  Injected<cranwork::Content> m_content{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<I18N> m_i18n{this};
};

/// The timed trunk, once it can be opened again.
class TimedGachaNotification final : public BaseNofiticationScheduler {
 public:
  using BaseNofiticationScheduler::BaseNofiticationScheduler;

  [[nodiscard]] std::string UniqueId() const override { return "timed_gacha"; }
  void ScheduleNotifications() override;
  /// Whole seconds, rounded up; 0 when no trunk of the content has been started.
  [[nodiscard]] int GetTimedGachaRemainingTime(const std::string& contentId) const;

 private:
  Injected<PrefsManager> m_prefsManager{this};
  Injected<cranwork::ITimerService> m_timerService{this};
  Injected<OrvikPlayerEventsService> m_events{this};
  Injected<ServerClock> m_serverClock{this};
  Injected<I18N> m_i18n{this};
};

/// The special offers, a while before they end.
class SpecialOfferNotification final : public BaseNofiticationScheduler {
 public:
  using BaseNofiticationScheduler::BaseNofiticationScheduler;

  [[nodiscard]] std::string UniqueId() const override { return "special_offer"; }
  void ScheduleNotifications() override;

 private:
  Injected<IStoreManager> m_storeManager{this};
  Injected<cranwork::ITimerService> m_timerService{this};
  Injected<SettingsManager> m_settings{this};
  Injected<I18N> m_i18n{this};
};

}  // namespace qf::game
