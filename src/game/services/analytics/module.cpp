/*
 * Wires analytics into the container: a file for each service, the adapters over three of them,
 * the manager that routes to these adapters, and the classes that report. The bindings are
 * factories that run on resolution, but the load scene listener is bound non-lazily because it has
 * to hear signals without anyone asking for it. `GetAnalyticsManager` also resolves `GameSettings`
 * and `ISocialNetwork`, which are not bound here and must be available by then.
 */
#include "game/services/analytics/module.h"

#include "base/error.h"
#include "base/files.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/container.h"
#include "game/services/analytics/adapters.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/analytics/game_analytics.h"
#include "game/services/assets/resources.h"
#include "game/services/device_prefs.h"
#include "game/services/game_settings.h"
#include "vendors/analytics.h"
#include "vendors/social_login.h"

namespace qf::game {
namespace {

struct AnalyticsSettings {
  std::string LIVE_ANDROID_APP_ID;
  std::string LIVE_IOS_APP_ID;

  // The strings are the keys looked up in the "AnalyticsSettings" resource, so renaming one means
  // changing the resource too.
  void Describe(Fields& f) {
    f("LIVE_ANDROID_APP_ID", LIVE_ANDROID_APP_ID);
    f("LIVE_IOS_APP_ID", LIVE_IOS_APP_ID);
  }
};

std::shared_ptr<AnalyticsManager> GetAnalyticsManager(Container& container) {
  const Application& app = container.app();
  const Device& device = app.device();
  const auto service = [&](std::string_view name) -> auto& {
    return container.Resolve<vendors::IAnalyticsService>(name);
  };
  const auto settings = LoadResource<AnalyticsSettings>(app, "AnalyticsSettings");
  const bool development = container.Resolve<GameSettings>().developmentBuild;
  const std::string userId = DevicePrefsUtility(app.preferences()).GetPlayerUniqueIdentifier(device.id());

  const auto firebase = std::make_shared<FirebaseAnalyticsAdapter>(service("firebase"), userId);
  const auto facebook =
      std::make_shared<FacebookAnalyticsAdapter>(service("facebook"), container.Resolve<vendors::ISocialNetwork>());
  const auto devToDev = std::make_shared<DevToDevAnalyticsAdapter>(
      service("devtodev"), app.preferences(),
      DevToDevAnalyticsAdapter::Configuration{
          // Each build reports under its own application, so that Apple players are not counted as Android ones.
          .appId = device.platform() == Platform::IOS ? settings.LIVE_IOS_APP_ID : settings.LIVE_ANDROID_APP_ID,
          .logLevel = development ? 5 : 1,
          .userId = userId,
          .applicationVersion = std::string(device.version())});

  // The constructor puts all three on the base route and initializes them. The same instances then
  // join the narrower routes, where `AddAdapter` finds them known and does not initialize them
  // again.
  auto manager = std::make_shared<AnalyticsManager>(
      app.preferences(), development, std::vector<AnalyticsManager::Adapter>{firebase, facebook, devToDev});
  manager->AddAdapter(EventKind::FirebaseEvent, firebase);
  manager->AddAdapter(EventKind::FacebookEvent, facebook);
  // The game's own catalogue goes to Firebase and DevToDev, but not to Facebook.
  manager->AddAdapter(EventKind::KelvoxEvent, firebase);
  manager->AddAdapter(EventKind::KelvoxEvent, devToDev);
  return manager;
}

}  // namespace

std::shared_ptr<vendors::AnalyticsFile> AnalyticsFiles::File(const std::string& service) {
  auto& file = m_files[service];
  // The lookup leaves a null entry for a new service, which is filled here. Later calls return the
  // same object, so all users of "firebase" share one "analytics/firebase.jsonl".
  if (!file) {
    const Path path = m_dataFolder / "analytics" / (service + ".jsonl");
    // A link in place of the folder is moved aside rather than written through.
    RunContained([&] { MakeFoldersBelow(m_dataFolder, path.parent_path()); });
    file = std::make_shared<vendors::AnalyticsFile>(path);
  }
  return file;
}

void AnalyticsFiles::Flush() {
  for (const auto& [service, file] : m_files) file->Flush();
}

void InstallAnalytics(Container& container) {
  container.BindFrom<AnalyticsFiles>(
      [](Container& container) { return std::make_shared<AnalyticsFiles>(container.app().device().dataFolder()); });
  // Injected members ask for a service by these names, as `GameAnalytics` does with
  // "game_analytics". The lambda copies `name`, because it runs after the loop variable is gone.
  for (const std::string name : {"firebase", "facebook", "devtodev", "game_analytics"}) {
    container.BindFrom<vendors::IAnalyticsService>(
        [name](Container& container) { return container.Resolve<AnalyticsFiles>().File(name); }, name);
  }
  container.BindFrom<AnalyticsManager>(GetAnalyticsManager);
  container.Bind<AnalyticsExtensions>();
  container.Bind<GameAnalytics>();
  container.Bind<LoadSceneAnalyticsListener>().NonLazy();
}

}  // namespace qf::game
