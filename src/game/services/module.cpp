/*
 * Tells a container how to make the services, in three groups with different lifetimes.
 * `InstallServices` hands over factories for types built from particular collaborators, and each
 * factory draws those from the container it is given. Types bound without a factory are left to
 * the container to construct. `AddServiceComponents` separately registers two component types.
 */
#include "game/services/module.h"

#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/assets/assets.h"
#include "engine/inject/container.h"
#include "game/model/active_content.h"
#include "game/services/ab_group_manager.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/background_music.h"
#include "game/services/benchmark_manager.h"
#include "game/services/currency_service.h"
#include "game/services/device_prefs.h"
#include "game/services/game_settings.h"
#include "game/services/i18n.h"
#include "game/services/i18n_text.h"
#include "game/services/player_settings.h"
#include "game/services/routiner.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_storage.h"
#include "vendors/remote_settings.h"

namespace qf::game {
namespace {

// `GameSettings` must be bound: its `serverUrl` is the front of the address. The path is appended
// as it stands, so a slash at the end of `serverUrl` would be doubled.
std::shared_ptr<vendors::IRemoteSettings> MakeRemoteSettings(Container& container) {
  const Application& app = container.app();
  return std::make_shared<vendors::HttpRemoteSettings>(
      app.http(), container.Resolve<GameSettings>().serverUrl + "/cdn/remote_settings.json",
      app.device().dataFolder() / "remote_settings.json", app.settings().flush);
}

std::shared_ptr<SettingsManager> MakeSettings(Container& container) {
  return std::make_shared<SettingsManager>(container.Resolve<ISettingsDataStorage>());
}

std::shared_ptr<DevicePrefsUtility> MakeDevicePrefs(Container& container) {
  return std::make_shared<DevicePrefsUtility>(container.app().preferences());
}

std::shared_ptr<I18N> MakeI18N(Container& container) {
  // Optional here: without `GameSettings` the texts behave as in a build that is not for
  // development.
  const GameSettings* settings = container.TryResolve<GameSettings>();
  auto i18n = std::make_shared<I18N>(container.Resolve<ActiveContent>(), settings && settings->developmentBuild);
  // The consent and the retry popup are shown before any text has been downloaded.
  if (const auto english = container.app().assets().Read(I18N::kBuiltInTexts)) {
    // A missing asset leaves the texts unfilled at this point, while a malformed one throws from
    // `Json::Parse`.
    i18n->Deserialize(nullptr, Json::Parse(*english));
  }
  return i18n;
}

std::shared_ptr<ServerClock> MakeServerClock(Container& container) {
  return std::make_shared<ServerClock>(container.app().clock(), container.app().preferences());
}

std::shared_ptr<BenchmarkManager> MakeBenchmarks(Container& container) {
  return std::make_shared<BenchmarkManager>(container.app().clock());
}

}  // namespace

void AddServiceComponents(ComponentRegistry& types) { types.Add<BackgroundMusic, I18NText>(); }

void InstallServices(Container& container) {
  container.BindFrom<vendors::IRemoteSettings>(MakeRemoteSettings);
  // `MakeSettings` resolves the storage by its interface, so `As` is what lets it find this type.
  container.Bind<FirebaseSettingsDataStorage>().As<ISettingsDataStorage>();
  container.BindFrom<SettingsManager>(MakeSettings);
  container.BindFrom<DevicePrefsUtility>(MakeDevicePrefs);
  container.BindFrom<I18N>(MakeI18N);
  container.BindFrom<ServerClock>(MakeServerClock);
  container.BindFrom<BenchmarkManager>(MakeBenchmarks);
  container.Bind<ABGroupManager>();
  container.Bind<AudioManager>();
}

void InstallSceneServices(Container& container) {
  container.Bind<Routiner>();
  container.Bind<AssetService>();
}

// `PlayerPlayerSettingsManager` injects a `SettingsManager` and an `IEventManager`, so both must
// be reachable from this container.
void InstallGameServices(Container& container) {
  container.Bind<CurrencyService>();
  container.Bind<PlayerPlayerSettingsManager>();
}

}  // namespace qf::game
