/*
 * Writes the running build's version, content bucket, group and API details on the loading screen
 * with the device's id, and hands these facts once to the debug panel if one is bound.
 */
#include "game/ui/loading/build_information.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/inject/container.h"
#include "engine/render/text.h"
#include "game/services/ab_group_manager.h"
#include "game/services/api_version.h"

namespace qf::game {

std::string ContentBucket(const Application& app) { return app.preferences().GetString("content_bucket", "N/A"); }

std::string ABGroupToDisplay(Container& container, bool showDefault) {
  const auto* groups = container.TryResolve<ABGroupManager>();
  return groups ? groups->GetABGroupToDisplay(showDefault) : "";
}

void LoadingBuildInformation::Describe(Fields& f) {
  f("m_versionAndNumber", m_versionAndNumber);
  f("m_deviceId", m_deviceId);
}

void LoadingBuildInformation::OnFrame() {
  const APIVersionUtility api(container());
  // A bucket "spring", a group "B", an environment "Live" and API version 7 give "springB-L7".
  const std::string bucket = Format("{0}{1}-{2}{3}", ContentBucket(app()), ABGroupToDisplay(container(), false),
                                    NameOf(api.APIEnvironment()).substr(0, 1), api.APIVersion());
  // Set anew on each frame, so a bucket that is named later still appears.
  m_versionAndNumber->SetText(Format("{0} @ {1}", app().device().version(), bucket));
  m_deviceId->SetText("Device Id: " + app().device().id());
  // The flag is set on the first frame whether or not there is a panel; a bucket named afterwards
  // does not reach it.
  if (!std::exchange(m_isLoaded, true) && m_debugPanel) TellDebugPanel(bucket);
}

void LoadingBuildInformation::TellDebugPanel(const std::string& bucket) {
  constexpr std::string_view kCategory = "Build Information";
  // An exception from the panel ends this list but not the frame.
  RunContained([&] {
    m_debugPanel->AddSystemInfo(kCategory, "Version", std::string(app().device().version()));
    m_debugPanel->AddSystemInfo(kCategory, "Content bucket", bucket);
    m_debugPanel->AddSystemInfo(kCategory, "Device ID", app().device().id());
  });
}

}  // namespace qf::game
