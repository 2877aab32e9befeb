#include "game/app/game.h"

#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/scene/scenes.h"
#include "game/app/installers.h"
#include "game/app/registries.h"
#include "game/model/scene_names.h"
#include "game/services/assets/asset_manager.h"

namespace qf::game {

void StartGame(Application& app, GameSettings settings) {
  AddGameComponents(app.componentTypes());
  app.container().BindFrom<GameSettings>([settings](Container&) { return std::make_shared<GameSettings>(settings); });
  InstallApplication(app.container());
  app.container().Resolve<AssetManager>().MountBuiltIn(settings.packedFolder);

  Scenes& scenes = app.scenes();
  scenes.Define(kSplashScene, "scenes/splash");
  scenes.Define(kLoadingScene, "scenes/loading", InstallLoadingScene);
  scenes.Define(kInitScene, "scenes/cranwork_init");
  scenes.Define(kGameScene, "scenes/game", InstallGameScene);
  scenes.Load(kSplashScene);
}

}  // namespace qf::game
