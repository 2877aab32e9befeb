#pragma once

#include <string>
#include <string_view>

namespace qf::server {

/// The name without the blanks around it. Labels show a nickname to other players, so it is refused unless it is of
/// bounded length, shows at least one letter or digit, and holds only assigned, printable characters: no markup,
/// nothing blank but the plain space, nothing invisible, no private or unassigned character and nothing that turns
/// the text around it.
[[nodiscard]] std::string PlainNickname(std::string_view sent);

}  // namespace qf::server
