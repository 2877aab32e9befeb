/*
 * Binds notifications at two levels: the desktop service and the kept notices in the application's
 * container, and the manager that works with permission and kinds in the container passed to the
 * second function.
 */
#include "game/notifications/module.h"

#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/device/device.h"
#include "engine/inject/container.h"
#include "game/notifications/notification_schedulers.h"
#include "game/notifications/push_notifications_manager.h"
#include "vendors/notifications.h"

namespace qf::game {

void InstallNotificationService(Container& application) {
  application
      .BindFrom<vendors::DesktopNotifications>([](Container& container) {
        Application& app = container.app();
        // A headless run gets a null notifier, yet the service is still bound, so code that
        // resolves `ILocalNotifications` finds it in either mode.
        auto notifier = app.settings().device.headless
                            ? nullptr
                            : vendors::MakeDesktopNotifier(std::string(app.device().productName()));
        return std::make_shared<vendors::DesktopNotifications>(app, std::move(notifier));
      })
      .As<vendors::ILocalNotifications>();
  // Bound at the application's level, so the notices can outlast a container with a shorter life.
  application.Bind<CollectorReadyNotification::KeptNotices>();
}

void InstallNotifications(Container& container) {
  // One manager answers for both interfaces, and is created without waiting for someone to ask for
  // it.
  container.Bind<PushNotificationsManager>().As<INotificationPermission, INotificationKinds>().NonLazy();
}

}  // namespace qf::game
