#pragma once

#include "game/services/game_settings.h"

namespace qf {
class Application;
}

namespace qf::game {

/// Makes a new application this game: its types, services and scenes. The first scene loads with the next frame.
void StartGame(Application& app, GameSettings settings);

}  // namespace qf::game
