#pragma once

#include <map>
#include <string>

#include "base/json.h"

namespace qf::game {

/// Expands the compact way in which game data is written. docs/content.md has the notation.
class DataForms {
 public:
  /// Takes a sheet of forms and constants, by name. Throws `Error` for a name that is taken.
  void Define(const Json& sheet);

  /// Plain JSON. Throws `Error`, saying in which forms the fault lies.
  [[nodiscard]] Json Expand(const Json& source) const;

 private:
  std::map<std::string, Json, std::less<>> m_definitions;
};

}  // namespace qf::game
