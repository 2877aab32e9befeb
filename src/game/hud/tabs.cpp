/*
 * Turns a tab into its enum name, or its number if none matches.
 */
#include "game/hud/tabs.h"

#include "base/format.h"

namespace qf::game {

std::string TabName(MenuTab tab) {
  for (const auto& [name, value] : EnumNames(tab)) {
    if (value == tab) return std::string(name);
  }
  return ToText(static_cast<int>(tab));
}

}  // namespace qf::game
