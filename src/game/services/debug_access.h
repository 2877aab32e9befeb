#pragma once

#include <string>

namespace qf::game {

/// What loading settles about the debug tools. It lives in the application's container.
struct DebugAccess {
  /// Whether the gesture that opens the panel works.
  bool isTriggerEnabled = false;
  /// Four digits, which change every day unless the remote setting "debug_entry_code" fixes them.
  std::string entryCode;
  bool SkipMaintenanceStep = false;
};

}  // namespace qf::game
