#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/lifetime.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/account/account_services.h"
#include "game/notifications/notifications_file.h"
#include "game/services/notification_permission.h"

namespace qf::vendors {
class ILocalNotifications;
struct MessageReceivedEventArgs;
struct TokenReceivedEventArgs;
}  // namespace qf::vendors

namespace qf::cranwork {
class Content;
class TimerTrunk;
class IEventManager;
class ITimerService;
}  // namespace qf::cranwork

namespace qf::game {

class AnalyticsExtensions;
class I18N;
class IStoreManager;
class PrefsManager;
class ScreenManager;
class SettingsManager;
class BaseNofiticationScheduler;

/// One entry of the setting "stale_player_push_notification".
struct StalePlayerNotification {
  /// The variable part of its text keys.
  std::string resource;
  /// In minutes.
  int delay = 0;

  void Describe(Fields& f);
};

/// Reminds a player who has left. Every notice is scheduled when the game goes to the background, recorded in
/// "notifications.bin", and cancelled when it comes back, which reports which were delivered and which one opened
/// the game. It lives with the scene "Game", and also answers for the device's leave to send notices.
class PushNotificationsManager final : public Injectable,
                                       public IInitializable,
                                       public INotificationPermission,
                                       public INotificationKinds {
 public:
  static constexpr std::string_view kChannelId = "quillfens_default_channel";
  static constexpr std::string_view kSmallIcon = "push_notification_icon_1";
  static constexpr std::string_view kStalePlayerKey = "stale_player_push_notification";
  static constexpr std::string_view kStalePlayerDefault = R"([{"resource":"1","delay":1440}])";
  static constexpr std::string_view kStalePlayerTag = "stale_player";
  /// The debug panel's test notice, which is shown but never recorded.
  static constexpr std::string_view kDebugTag = "Debugbay";

  explicit PushNotificationsManager(Container& container);
  ~PushNotificationsManager() override;

  void Initialize() override;

  /// A delay of 0 or less schedules nothing.
  void ScheduleNotification(const std::string& title, const std::string& text, int secondsFromNow,
                            const std::string& intentData);
  void CancelAllNotifications();
  void ScheduleStalePlayerNotification();
  /// The default's entries when the text does not parse.
  [[nodiscard]] static std::vector<StalePlayerNotification> DeserializeStalePlayerNotificationJson(
      std::string_view json);

  [[nodiscard]] const std::vector<std::unique_ptr<BaseNofiticationScheduler>>& BaseNotificationSchedulers() const {
    return m_schedulers;
  }
  [[nodiscard]] std::vector<std::string> SchedulerIds() const override;

  /// Asked of every platform whose player grants the leave, the desktop as well as iOS, so the names say no platform.
  [[nodiscard]] bool CanRequestAuthorization() const override;
  void RequestAuthorization(std::function<void(bool granted)> onAnswered) override;
  void ShowPromptNotificationScreen(const std::string& backgroundName, const std::string& descriptionKey,
                                    std::function<void()> onConfirm, std::function<void()> onCancel,
                                    const std::string& confirmKey);
  /// Handlers for a service of remote messages, which only log what they hear. The game has no such service yet, and
  /// registers them with none.
  static void OnTokenReceived(const void* sender, const vendors::TokenReceivedEventArgs& token);
  static void OnMessageReceived(const void* sender, const vendors::MessageReceivedEventArgs& message);
  /// What a pause of the application does (every notice that waits for one is scheduled), and a resume (cancelled).
  void OnPause(bool paused);

 private:
  void NoteTimedTrunkEnd(const std::shared_ptr<cranwork::TimerTrunk>& trunk);
  void ScheduleAll();

  Injected<vendors::ILocalNotifications> m_notifications{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::ITimerService> m_timerService{this};
  Injected<IStoreManager> m_storeManager{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<I18N> m_i18n{this};
  Injected<SettingsManager> m_settings{this};
  std::vector<PushNotification> m_notificationsList;
  std::vector<std::unique_ptr<BaseNofiticationScheduler>> m_schedulers;
  Lifetime m_lifetime;
};

}  // namespace qf::game
