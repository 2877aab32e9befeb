#pragma once

#include <set>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/files.h"

// The products that the store sells must be those that the platforms' stores list.
namespace qf::game {

/// The ids listed in `resources/PlatformStoreListing.json` of the content folder; none when it is missing. Throws
/// `Error` when it cannot be read.
[[nodiscard]] std::set<std::string> ListedProductIds(const Path& content);

/// A fault for each store id of a product record that the listing lacks; none for any other record.
[[nodiscard]] std::vector<std::string> UnlistedProductIds(const Record& record, const std::set<std::string>& listed);

}  // namespace qf::game
