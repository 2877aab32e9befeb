#pragma once

namespace qf {
class Container;
}

namespace qf::game {

/// The platform's local notifications, for the application's container: the desktop's, or on a headless device
/// only a record of them.
void InstallNotificationService(Container& application);
/// For the container of "Game": the manager, which is also the device's leave to send notices and the list of kinds.
void InstallNotifications(Container& container);

}  // namespace qf::game
