#pragma once

#include <string>

#include "engine/scene/component.h"

namespace qf {
class Text;
}

namespace qf::game {

/// "N/A" until the back end has named one.
[[nodiscard]] std::string ContentBucket(const Application& app);
/// Empty in a scene that knows no groups.
[[nodiscard]] std::string ABGroupToDisplay(Container& container, bool showDefault);

/// Bound by the debug panel, to list facts about the running game.
class ISystemInformation {
 public:
  virtual ~ISystemInformation() = default;
  virtual void AddSystemInfo(std::string_view category, std::string_view title, std::string value) = 0;
};

/// The small print of the loading screen, which tells the support team what a player is running.
class LoadingBuildInformation final : public Component {
 public:
  void Describe(Fields& f) override;

 private:
  void OnFrame() override;
  void TellDebugPanel(const std::string& bucket);

  Handle<Text> m_versionAndNumber;
  Handle<Text> m_deviceId;
  Injected<ISystemInformation> m_debugPanel{this};
  bool m_isLoaded = false;
};

}  // namespace qf::game
