#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"

namespace qf {
class Application;
}

namespace qf::vendors {

/// A channel of notices, as a phone groups them in its settings.
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  /// 4 is the platform's high importance.
  int importance = 0;
  int lockScreenVisibility = 0;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
};

struct LocalNotice {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string channelId;
  /// On the device's clock.
  Millis fireTime = 0;
};

struct ScheduledNotice {
  int id = 0;
  LocalNotice notice;
  /// It has come due, and has been shown where there is a service to show it.
  bool shown = false;
};

enum class NotificationAuthorization { NotDetermined, Authorized, Denied };

/// What a service of remote messages hands its handlers when it gives the device a registration token.
struct TokenReceivedEventArgs {
  std::string Token;
};

/// A remote message, as such a service hands it to its handlers.
struct RemoteMessage {
  /// The sender.
  std::string From;
};

struct MessageReceivedEventArgs {
  RemoteMessage Message;
};

/// The platform's local notifications: notices that it shows at their time while the game is away, and the one by
/// which the player came back.
class ILocalNotifications {
 public:
  virtual ~ILocalNotifications() = default;

  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  /// Gives the notice's identifier, which no other notice of this run has had.
  virtual int Schedule(const LocalNotice& notice) = 0;
  /// Those scheduled and those shown, and the memory of the one that opened the game.
  virtual void CancelAll() = 0;
  /// The notice through which the application was last opened.
  [[nodiscard]] virtual std::optional<int> LastOpenedId() const = 0;

  [[nodiscard]] virtual NotificationAuthorization Authorization() const = 0;
  /// Asks the player for leave to show notices; answers on the main thread.
  virtual void RequestAuthorization(std::function<void(bool granted)> onAnswer) = 0;
};

/// Shows notices on the desktop, through its notification service.
class IDesktopNotifier {
 public:
  virtual ~IDesktopNotifier() = default;

  /// False when no service could show it. `onClicked` comes from `Poll`.
  virtual bool Show(int id, const std::string& title, const std::string& text, std::function<void()> onClicked) = 0;
  virtual void Close(int id) = 0;
  /// Hands over what the service has said since; from the main thread.
  virtual void Poll() = 0;
};

/// Through the desktop's notification service. None when the session has no message bus to reach one by, as in CI.
[[nodiscard]] std::unique_ptr<IDesktopNotifier> MakeDesktopNotifier(const std::string& applicationName);

/// The local notifications of the desktop, where the game "pauses" when its window is minimised. The notices
/// scheduled then are kept; one that comes due while the game still runs minimised is shown by the notifier, and a
/// click on it brings the window back and counts as opening the game by it. Without a notifier they are only kept.
/// The player's leave is asked once, and kept in the device's preferences; a desktop grants it as asked.
class DesktopNotifications final : public ILocalNotifications {
 public:
  static constexpr std::string_view kAuthorizationKey = "local_notifications_authorization";

  /// `notifier` may be none.
  DesktopNotifications(Application& app, std::unique_ptr<IDesktopNotifier> notifier);
  ~DesktopNotifications() override;

  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const LocalNotice& notice) override;
  void CancelAll() override;
  [[nodiscard]] std::optional<int> LastOpenedId() const override { return m_openedId; }
  [[nodiscard]] NotificationAuthorization Authorization() const override;
  void RequestAuthorization(std::function<void(bool granted)> onAnswer) override;

  [[nodiscard]] const std::vector<ScheduledNotice>& Scheduled() const { return m_scheduled; }
  [[nodiscard]] const std::vector<NotificationChannel>& Channels() const { return m_channels; }
  /// Shows whatever has come due.
  void ShowDue();
  /// As a click on the notice: it counts as the one that opened the game, and the window is brought back. False
  /// when no such notice is scheduled.
  bool Open(int id);

 private:
  Application& m_app;
  std::unique_ptr<IDesktopNotifier> m_notifier;
  std::vector<NotificationChannel> m_channels;
  std::vector<ScheduledNotice> m_scheduled;
  std::optional<int> m_openedId;
  int m_nextId = 1;
  Lifetime m_lifetime;
};

}  // namespace qf::vendors
