/*
 * Registers the HUD's components, pools its two notification events and binds the notification
 * manager, in three separate steps for the caller.
 */
#include "game/hud/module.h"

#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_pools.h"
#include "game/hud/bottom_notifications.h"
#include "game/hud/content_specific_hud.h"
#include "game/hud/dock_fit.h"
#include "game/hud/notification_manager.h"
#include "game/hud/ui_menu_buttons.h"

namespace qf::game {

void AddHudComponents(ComponentRegistry& types) {
  types.Add<UIMenuButtons, UIMenuButton>();
  types.Add<BottomNotificationsHelper, BaseNotificationBox, NotificationBalloon>();
  types.Add<ContentSpecificHUDManager, StateByContent>();
  types.Add<DockFit>();
}

void AddHudEvents(const cranwork::DependencyContainer& container) {
  // NotificationManager sends both of these, the second already from within its Initialize.
  container.Resolve<cranwork::EventPools>()
      .AddEventsToPool<NewNotificationsChangedEvent, UpgradeNotificationsChangedEvent>();
}

// Bound as INewCards, it can answer whether a card is new for code that knows nothing else of the
// manager.
void InstallHud(Container& container) { container.Bind<NotificationManager>().As<INewCards>(); }

}  // namespace qf::game
