#include "game/app/game.h"

#include "engine/application.h"
#include "engine/inject/container.h"
#include "game/app/installers.h"
#include "game/app/registries.h"

namespace qf::game {

void StartGame(Application& app, GameSettings settings) {
  AddGameComponents(app.componentTypes());
  app.container().BindFrom<GameSettings>([settings](Container&) { return std::make_shared<GameSettings>(settings); });
  InstallApplication(app.container());
}

}  // namespace qf::game
