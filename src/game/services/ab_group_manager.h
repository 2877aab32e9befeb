#pragma once

#include <string>
#include <string_view>

#include "engine/inject/injected.h"

namespace qf::game {

class SettingsManager;

/// The content experiment that the device takes part in: the remote settings' choice, unless a tester forces one.
class ABGroupManager final : public Injectable {
 public:
  static constexpr const char* CONTENT_AB_GROUP_KEY = "content_ab_group";
  static constexpr const char* OVERRIDE_CONTENT_AB_GROUP_KEY = "override_content_ab_group";

  using Injectable::Injectable;

  /// The control group is "default".
  [[nodiscard]] std::string GetABGroup() const;
  /// ":group". Nothing for the control group, unless `showDefault`.
  [[nodiscard]] std::string GetABGroupToDisplay(bool showDefault) const;
  /// "_group", which picks the variant of a download. Nothing for the control group.
  [[nodiscard]] std::string GetABGroupFileSuffix() const;

  // The forced group.
  [[nodiscard]] bool IsOverriden() const;
  void SetIsOverridenOnPrefs(bool isOverridden);
  [[nodiscard]] std::string GetABGroupDevicePrefs() const;
  /// Stores it in lower case, without spaces.
  void SetABGroupOnPrefs(std::string_view group);

 private:
  Injected<SettingsManager> m_settingsReader{this};
};

}  // namespace qf::game
