#pragma once

#include <string>
#include <string_view>

namespace qf {

/// Decodes the character at `offset`, which must lie inside the text, and moves past it. A malformed one is U+FFFD.
[[nodiscard]] char32_t NextCodePoint(std::string_view text, std::size_t& offset);
[[nodiscard]] std::string ToUtf8(char32_t code);

}  // namespace qf
