#pragma once

#include <algorithm>
#include <ctime>
#include <string>

#include "base/subscription.h"
#include "base/time.h"

namespace qf::game {

/// The moment as the device's own clock shows it, in its time zone: what the makers read their day and hour by.
[[nodiscard]] inline Millis ToDeviceLocal(Millis utc) {
  const auto seconds = static_cast<std::time_t>(utc / kSecond);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return utc;
  return utc + static_cast<Millis>(local.tm_gmtoff) * kSecond;
}

/// What loading settles about the debug tools. It lives in the application's container.
struct DebugAccess {
  /// Whether the gesture that opens the panel works.
  bool isTriggerEnabled = false;
  /// Four digits, which change every day unless the remote setting "debug_entry_code" fixes them.
  std::string entryCode;
  bool SkipMaintenanceStep = false;

  /// While above 0, story scenes skip their boss fight and what follows a stage's end, as a replay does. Each scene
  /// played from the panel raises it, and it stays up for the process: only a call with false lowers it.
  [[nodiscard]] bool IsPlotPointDebugMode() const { return plotPointDebugModeCount > 0; }
  void SetPlotPointDebugMode(bool on) {
    plotPointDebugModeCount = std::max(0, plotPointDebugModeCount + (on ? 1 : -1));
  }
  int plotPointDebugModeCount = 0;
  /// Tells analytics each time the panel opens.
  Subscription reporting;
};

}  // namespace qf::game
