/*
 * Settles which experiment group applies and formats it for display and file names. A flag in the
 * device preferences chooses between the group stored there and the one from the settings manager;
 * flag and group are read again on each call, so a change shows from the next call on.
 */
#include "game/services/ab_group_manager.h"

#include "base/text.h"
#include "engine/application.h"
#include "game/services/device_prefs.h"
#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

constexpr const char* kControlGroup = "default";

}  // namespace

std::string ABGroupManager::GetABGroup() const {
  // The flag alone decides: if it is on and no group is stored, the result is the control group,
  // whatever the settings say.
  return IsOverriden() ? GetABGroupDevicePrefs() : m_settingsReader->Get(CONTENT_AB_GROUP_KEY, kControlGroup);
}

std::string ABGroupManager::GetABGroupToDisplay(bool showDefault) const {
  const std::string group = GetABGroup();
  return showDefault || group != kControlGroup ? ":" + group : "";
}

std::string ABGroupManager::GetABGroupFileSuffix() const {
  const std::string group = GetABGroup();
  return group != kControlGroup ? "_" + group : "";
}

bool ABGroupManager::IsOverriden() const {
  return DevicePrefsUtility(app().preferences()).GetBool(OVERRIDE_CONTENT_AB_GROUP_KEY);
}

void ABGroupManager::SetIsOverridenOnPrefs(bool isOverridden) {
  DevicePrefsUtility(app().preferences()).SetBool(OVERRIDE_CONTENT_AB_GROUP_KEY, isOverridden);
}

std::string ABGroupManager::GetABGroupDevicePrefs() const {
  return app().preferences().GetString(CONTENT_AB_GROUP_KEY, kControlGroup);
}

void ABGroupManager::SetABGroupOnPrefs(std::string_view group) {
  // Inner spaces go too, so "Group B" is stored as "groupb". Lower case lets a typed "Default"
  // match `kControlGroup`, which is compared exactly.
  app().preferences().SetString(CONTENT_AB_GROUP_KEY, Trim(ReplaceAll(ToLower(group), " ", "")));
}

}  // namespace qf::game
