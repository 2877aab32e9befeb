#pragma once

#include <functional>

namespace qf::game {

/// The device's leave to send notifications. Bound only where the platform has the player asked for it.
class INotificationPermission {
 public:
  virtual ~INotificationPermission() = default;

  /// The player has not been asked yet.
  [[nodiscard]] virtual bool CanRequestAuthorization() const = 0;
  /// Calls back on the main thread with whether the leave was granted.
  virtual void RequestAuthorization(std::function<void(bool granted)> onAnswered) = 0;
};

}  // namespace qf::game
