#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qf {

/// Gives the value of a name, and throws for one that it does not know.
using ArtVariables = std::function<std::string(std::string_view name)>;

/// Replaces each "{name}" by its value and each "{formula}" by its result. A formula has numbers, names, brackets,
/// `+ - * / % ^ >`, `sin` and `cos` of degrees, `floor`, and `noise`, a fixed scatter over 0..1. Throws `Error`.
[[nodiscard]] std::string FillFormulas(std::string_view text, const ArtVariables& variables);

}  // namespace qf
