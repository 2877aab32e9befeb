#pragma once

namespace qf {
class Driver;
}

namespace qf::game {

/// Teaches a driver what only the game knows: "start", "play", "until screen" and the game's part of "state".
void AddGameCommands(Driver& driver);

}  // namespace qf::game
