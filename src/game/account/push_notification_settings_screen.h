/*
 * Declares a settings screen whose rows are made at run time from the notification ids rather than
 * laid out by hand.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/template.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class DevicePrefsUtility;
class INotificationKinds;
class ToggleButton;

/// A switch for each kind of notification.
class PushNotificationSettingsScreen final : public UIScreen {
 public:
  void Describe(Fields& f) override;

 private:
  struct Kind {
    std::string id;
    Handle<ToggleButton> toggle;
  };

  void OnInit() override;
  void AddKind(const std::string& id);
  void StoreToggles();

  Handle<Node> m_layoutGroup;
  TemplateRef m_toggleTemplate;
  Injected<INotificationKinds> m_notifications{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  // In the order the rows were added: `OnInit` takes the last entry for the final row when it
  // removes the divisor.
  std::vector<Kind> m_kinds;
};

}  // namespace qf::game
