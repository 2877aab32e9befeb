#include "game/app/drive/game_commands.h"

namespace qf::game {

void AddGameCommands([[maybe_unused]] Driver& driver) {}

}  // namespace qf::game
