/*
 * Watches for the moment when the back end no longer accepts this build, then sends the player to
 * the store. `CheckUntilOutdated` loops over a countdown and a request that carries the build
 * number from `BuildNumberOf`. Once an update is required it opens a dialog, whose button calls
 * `OpenStorePageAndQuit`, and the checks end.
 */
#include "game/loading/update_check.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/container.h"
#include "game/services/settings_manager.h"
#include "game/services/validation_data.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "veltrane/resources/service.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

constexpr const char* ANDROID_STORE_PAGE = "https://quillfens.example/store/android";
constexpr const char* IOS_STORE_PAGE = "https://quillfens.example/store/ios";

}  // namespace

std::optional<std::uint32_t> BuildNumberOf(std::string_view version) {
  return ParseNumber<std::uint32_t>(Split(version, '.').back());
}

void OpenStorePageAndQuit(Container& container) {
  Device& device = container.app().device();
  // Every platform other than iOS gets the Android page. The page is requested before the quit.
  device.OpenUrl(device.platform() == Platform::IOS ? IOS_STORE_PAGE : ANDROID_STORE_PAGE);
  container.app().RequestQuit();
}

Routine ServerSideValidationHandler::CheckUntilOutdated() {
  // At least 1, so that a setting of 0 or -5 cannot make the loop send requests without a pause.
  const int interval = std::max(m_settingsReader->Get("update_required_verification_time", 600), 1);
  ValidationData countdown(app().clock(), static_cast<float>(interval));
  for (bool outdated = false; !outdated; countdown.Reset()) {
    co_await Until([&countdown] { return countdown.CanValidate(); });
    const auto buildNumber = BuildNumberOf(app().device().version());
    if (!buildNumber) {
      LogWarning("[ServerSideValidationHandler] The version {0} has no build number.", app().device().version());
      // In a `for` loop this still runs `countdown.Reset()`, so the next try waits its turn.
      continue;
    }
    const auto call = m_sdk->http().DoRequest(lifetime(), veltrane::api::GetMatch{static_cast<int>(*buildNumber)});
    co_await call;
    if (call.failed()) {
      LogInfo("[ServerSideValidationHandler] Api match request failed! \n message: {0}", call.error().message);
    }
    // Only a clear answer counts. A failed call or a reply without `apiMatch` leaves this false,
    // and the player plays on until the next check.
    outdated = call.succeeded() && call.response().apiMatch && call.response().apiMatch->updateRequired;
  }
  m_screenManager->Open<GenericScreen>({.title = "screen.update_required.title",
                                        .description = "screen.update_required.description",
                                        .confirmText = "button.upgrade",
                                        .onConfirm = [this] { OpenStorePageAndQuit(container()); }});
}

}  // namespace qf::game
