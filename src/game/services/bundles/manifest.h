#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/fields.h"

// The two files that describe a folder of bundles, as the packer writes them and the game reads them.
namespace qf::game {

struct AssetBundleManifest {
  /// The manifest is a bundle itself, with one entry.
  static constexpr std::string_view kFileName = "asset_bundles";
  static constexpr std::string_view kEntry = "assetbundlemanifest";

  struct File {
    /// The bundle's name, and for a variant a dot and the variant: "main/world.hd".
    std::string name;
    bool hasVariant = false;
    std::string hash;
    std::int64_t size = 0;

    void Describe(Fields& f);
    [[nodiscard]] std::string bundleName() const { return name.substr(0, name.find('.')); }
  };

  std::vector<File> files;

  void Describe(Fields& f) { f("files", files); }

  /// Throws `Error` for a text that is no manifest, or has a name or hash that could lead out of its folder.
  [[nodiscard]] static AssetBundleManifest Parse(std::string_view text);
};

/// 128 bits as 32 hexadecimal digits.
[[nodiscard]] std::string AssetBundleHash(std::string_view bytes);
/// Whether a text has the form of such a hash.
[[nodiscard]] bool IsAssetBundleHash(std::string_view text);

/// The byte length of each bundle, written as "name:length:name:length".
using AssetBundleLengths = std::map<std::string, std::int64_t, std::less<>>;

inline constexpr std::string_view kLengthsFileName = "lengths";

/// None unless the text is such pairs.
[[nodiscard]] std::optional<AssetBundleLengths> ParseLengths(std::string_view text);
[[nodiscard]] std::string WriteLengths(const AssetBundleLengths& lengths);

}  // namespace qf::game
