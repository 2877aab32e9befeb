/*
 * Reads and writes the two texts that describe a folder of bundles, and makes the hashes that the
 * manifest holds. Both parsers take a text whole or not at all: Parse throws at the first
 * malformed entry, and ParseLengths answers none.
 */
#include "game/services/bundles/manifest.h"

#include <openssl/sha.h>

#include "base/files.h"
#include "base/format.h"

namespace qf::game {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::size_t kHashDigits = 32;

}  // namespace

void AssetBundleManifest::File::Describe(Fields& f) {
  f("name", name);
  f("hasVariant", hasVariant);
  f("hash", hash);
  f("size", size);
}

AssetBundleManifest AssetBundleManifest::Parse(std::string_view text) {
  const Json json = Json::Parse(text);
  if (!json["files"].isArray()) throw Error("The manifest lists no files");
  auto manifest = FromJson<AssetBundleManifest>(json);
  for (const File& file : manifest.files) {
    if (!IsAssetBundleHash(file.hash) || !IsSafeRelativePath(file.name)) {
      throw Error(Format("The manifest has a malformed entry: {0}", file.name));
    }
  }
  return manifest;
}

std::string AssetBundleHash(std::string_view bytes) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
  std::string hash;
  // Half of the SHA-256 digest is kept: 16 of 32 bytes, at two digits each. A byte of 175 gives 10
  // and 15, so "af".
  for (const unsigned char byte : std::span(digest).first(kHashDigits / 2)) {
    hash += {kHexDigits[byte / 16], kHexDigits[byte % 16]};
  }
  return hash;
}

bool IsAssetBundleHash(std::string_view text) {
  // Upper case digits are refused, as AssetBundleHash never writes them.
  return text.size() == kHashDigits && text.find_first_not_of(kHexDigits) == std::string_view::npos;
}

std::optional<AssetBundleLengths> ParseLengths(std::string_view text) {
  const std::vector<std::string> fields = Split(text, ':');
  if (fields.size() % 2 != 0) return std::nullopt;
  AssetBundleLengths lengths;
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    const auto length = ParseNumber<std::int64_t>(fields[i + 1]);
    // Names are compared after their slashes are turned, so "a\b:1:a/b:2" names one bundle twice
    // and emplace refuses the second.
    if (!length || *length < 0 || !lengths.emplace(ReplaceAll(fields[i], "\\", "/"), *length).second) {
      return std::nullopt;
    }
  }
  return lengths;
}

std::string WriteLengths(const AssetBundleLengths& lengths) {
  std::vector<std::string> pairs;
  for (const auto& [name, length] : lengths) pairs.push_back(Format("{0}:{1}", name, length));
  return Join(pairs, ":");
}

}  // namespace qf::game
