#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"

// What the game expects of its data, beyond what the readers check. A new kind of record adds its lines here.
namespace qf::game {

/// The kind of record that a field's ids must name (see json_loader.h), or "" for any kind.
/// None for a field that holds no ids of records.
[[nodiscard]] std::optional<std::string_view> KindNamedBy(std::string_view field);

struct RecordNeeds {
  /// Of each list of keys, one must have a text.
  std::vector<std::vector<std::string>> texts;
  /// Below "sprites/", without the extension.
  std::vector<std::string> sprites;
};

[[nodiscard]] RecordNeeds NeedsOf(const Record& record);

}  // namespace qf::game
