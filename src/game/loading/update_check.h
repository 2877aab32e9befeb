#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

class ScreenManager;
class SettingsManager;

/// The last of a version's numbers: 2305 for "1.4.2305".
[[nodiscard]] std::optional<std::uint32_t> BuildNumberOf(std::string_view version);

void OpenStorePageAndQuit(Container& container);

/// Asks the back end now and then whether this build may still be played, and otherwise leads to the store.
class ServerSideValidationHandler final : public Component {
 private:
  void OnEnabled() override { StartRoutine(CheckUntilOutdated()); }
  Routine CheckUntilOutdated();

  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<SettingsManager> m_settingsReader{this};
};

}  // namespace qf::game
