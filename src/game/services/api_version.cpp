/*
 * Picks the back end's version and environment. An override in the preferences wins over the SDK's
 * match and over the build type. Nothing is cached here, so a changed preference counts from the
 * next call.
 */
#include "game/services/api_version.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/container.h"
#include "game/services/game_settings.h"
#include "veltrane/resources/service.h"
#include "veltrane/sdk.h"

namespace qf::game {

int APIVersionUtility::APIVersion() const {
  const Preferences& preferences = app().preferences();
  if (preferences.GetInt(OVERRIDE_API_VERSION_KEY) == 1) return preferences.GetInt(API_VERSION_KEY);
  const auto& match = container().Resolve<veltrane::VeltraneSDK>().apiMatch().apiVersion;
  return match ? match->version : 0;
}

veltrane::TypeAPIEnvironment APIVersionUtility::APIEnvironment() const {
  using veltrane::TypeAPIEnvironment;
  const Preferences& preferences = app().preferences();
  if (preferences.GetInt(OVERRIDE_API_ENVIRONMENT_KEY) == 1) {
    const int forced = preferences.GetInt(API_ENVIRONMENT_KEY);
    // The number is compared with the known members instead of being cast directly, so a stray
    // value in the preferences cannot travel on as an environment that the rest of the code does
    // not expect.
    for (const auto known : {TypeAPIEnvironment::dev, TypeAPIEnvironment::live, TypeAPIEnvironment::staging}) {
      if (forced == static_cast<int>(known)) return known;
    }
    LogError("[APIVersionUtility].[VeltraneURL] Unexpected Environment type: {0}, using staging instead!", forced);
    return TypeAPIEnvironment::staging;
  }
  return container().Resolve<GameSettings>().developmentBuild ? TypeAPIEnvironment::dev : TypeAPIEnvironment::live;
}

}  // namespace qf::game
