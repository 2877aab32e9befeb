/*
 * Builds one toggle per notification kind from a template and keeps the stored preferences in step
 * with them. Each toggle starts from its stored state, and a click writes them all back.
 */
#include "game/account/push_notification_settings_screen.h"

#include <algorithm>

#include "game/account/account_services.h"
#include "game/services/device_prefs.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {

void PushNotificationSettingsScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_layoutGroup", m_layoutGroup);
  f("m_toggleTemplate", m_toggleTemplate);
}

void PushNotificationSettingsScreen::OnInit() {
  for (const std::string& id : m_notifications->SchedulerIds()) {
    // An id that already has a row is skipped, so a repeated id gives one toggle.
    if (std::ranges::find(m_kinds, id, &Kind::id) == m_kinds.end()) AddKind(id);
  }
  if (!m_kinds.empty()) m_kinds.back().toggle->RemoveDivisor();
}

void PushNotificationSettingsScreen::AddKind(const std::string& id) {
  ToggleButton& toggle = m_toggleTemplate->Instantiate<ToggleButton>(*m_layoutGroup);
  toggle.node().SetName(id);
  // An id of "daily" would give the key "push_notification.daily.name".
  const std::string nameKey = "push_notification." + id + ".name";
  toggle.SetTextKey(nameKey, nameKey);
  toggle.SetState(m_devicePrefs->GetNotificationEnabledState(id));
  toggle.AddOnClickListener([this, &toggle] {
    // Must flip before storing, because `StoreToggles` reads the state from the toggles
    // themselves.
    toggle.Toggle();
    StoreToggles();
  });
  m_kinds.push_back({id, toggle});
}

void PushNotificationSettingsScreen::StoreToggles() {
  for (const auto& [id, toggle] : m_kinds) m_devicePrefs->SetNotificationEnabledState(id, toggle->Toggled());
}

}  // namespace qf::game
