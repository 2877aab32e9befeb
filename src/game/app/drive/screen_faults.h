#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qf {
class Application;
}  // namespace qf

namespace qf::game {

/// What a player could not read, hit or see on the top screen (or the town without one), each line beginning with
/// `where`: a text too small or showing its key, a target too small for a finger, a text or control under another.
[[nodiscard]] std::vector<std::string> FindScreenFaults(Application& app, std::string_view where);

}  // namespace qf::game
