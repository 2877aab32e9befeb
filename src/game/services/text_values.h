#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/format.h"
#include "base/text.h"
#include "base/type_name.h"

namespace qf::game {

/// A stored text is not of the type that it is read as.
class ParseError : public Error {
 public:
  using Error::Error;
};

/// What the stores of texts convert without being told how.
template <class T>
concept PlainValue = std::is_arithmetic_v<T> || std::same_as<T, std::string>;

/// The reverse of `ToText`. Throws `ParseError`.
template <PlainValue T>
[[nodiscard]] T FromText(std::string_view text) {
  std::optional<T> value;
  if constexpr (std::same_as<T, std::string>) {
    value.emplace(text);
  } else if constexpr (std::same_as<T, bool>) {
    value = ParseBool(Trim(text));
  } else {
    value = ParseNumber<T>(text);
  }
  if (!value) throw ParseError(Format("'{0}' cannot be read as {1}", text, TypeName<T>()));
  return *std::move(value);
}

}  // namespace qf::game
