#pragma once

#include <string_view>

#include "base/fields.h"

namespace qf {
class Application;
}

namespace qf::game {

/// The authored file content/resources/<name>.json. These are built in, so they can be read before any bundle is
/// loaded. Throws `Error` when it is missing or malformed.
[[nodiscard]] Json ReadResource(const Application& app, std::string_view name);

/// A settings asset: `LoadResource<AssetBundleSettings>(app, "AssetBundleSettings")`. An unknown key is an error.
template <class T>
[[nodiscard]] T LoadResource(const Application& app, std::string_view name) {
  return FromJson<T>(ReadResource(app, name), {.strict = true});
}

}  // namespace qf::game
