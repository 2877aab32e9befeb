/*
 * Stores the player's buy-max choice in the device preferences and announces changes.
 */
#include "game/services/player_settings.h"

#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "game/model/game_events.h"
#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

constexpr std::string_view kUseMaxUpgrade = "PlayerPlayerSettingsManager/UseMaxUpgrade";

}  // namespace

bool PlayerPlayerSettingsManager::UseMaxUpgrade() const {
  // The default is looked up at each call, so until a choice is stored the answer follows the
  // remote setting.
  return app().preferences().GetInt(kUseMaxUpgrade, IsMaxDefault() ? 1 : 0) > 0;
}

void PlayerPlayerSettingsManager::SetUseMaxUpgrade(bool useMax) {
  // Read before the write. Choosing what the default already gives is stored but sends nothing.
  const bool before = UseMaxUpgrade();
  app().preferences().SetInt(kUseMaxUpgrade, useMax ? 1 : 0);
  if (useMax != before) m_eventManager->Send<SettingsUseMaxUpgradeChangedEvent>(before, useMax);
}

bool PlayerPlayerSettingsManager::IsMaxDefault() const { return m_settings->Get("max_button_default_state", false); }

}  // namespace qf::game
