#include "game/app/pack/bundle_packer.h"

#include <algorithm>

#include "base/format.h"
#include "game/app/pack/output_folder.h"
#include "game/services/assets/asset_manager.h"
#include "game/services/bundles/loaded_asset_bundle.h"
#include "game/services/bundles/manifest.h"

namespace qf::game {
namespace {

using Paths = std::vector<std::string>;

/// The beginnings of the paths that each archive takes.
struct Layout {
  Paths builtIn;
  std::map<std::string, Paths> bundles;

  void Describe(Fields& f) {
    f("builtIn", builtIn);
    f("bundles", bundles);
  }

  /// The list, in `sorted`, of the archive that has the longest beginning of the path.
  Paths& PlaceOf(const std::string& path, Layout& sorted) const {
    const std::string* longest = nullptr;
    const auto takes = [&](const Paths& prefixes) {
      const std::string* before = longest;
      for (const std::string& prefix : prefixes) {
        if (path.starts_with(prefix) && (!longest || prefix.size() > longest->size())) longest = &prefix;
      }
      return longest != before;
    };
    const std::string* bundle = nullptr;
    takes(builtIn);
    for (const auto& [name, prefixes] : bundles) {
      if (takes(prefixes)) bundle = &name;
    }
    if (!longest) throw Error(Format("No bundle takes {0}", path));
    return bundle ? sorted.bundles[*bundle] : sorted.builtIn;
  }
};

Layout ReadLayout(const Path& file) {
  try {
    return FromJson<Layout>(Json::Parse(ReadFile(file).value_or("")), {.strict = true});
  } catch (const JsonError& error) {
    throw Error(Format("{0}: {1}", file.string(), error.what()));
  }
}

bool IsUpToDate(const Path& archive, const Path& assets, const Paths& paths) {
  try {
    return LoadedAssetBundle(archive).Paths() == paths &&
           std::ranges::all_of(paths, [&, packed = last_write_time(archive)](const std::string& path) {
             return last_write_time(assets / path) < packed;
           });
  } catch (const ZipError&) {
    return false;
  }
}

/// Answers whether it had to be written.
bool UpdateArchive(const Path& archive, const Path& assets, const Paths& paths) {
  if (IsUpToDate(archive, assets, paths)) return false;
  const FolderSource folder(assets);
  std::map<std::string, std::string> files;
  for (const std::string& path : paths) files[Format("{0}{1}", LoadedAssetBundle::kRoot, path)] = folder.Read(path);
  WriteFileAtomically(archive, WriteZip(files), Flush::No);
  return true;
}

std::string InBundleFolder(std::string_view name) { return Format("asset_bundles/{0}", name); }

}  // namespace

PackedBundles PackBundles(const Path& layout, const Path& assets, const Path& output, OutputFolder& cdn) {
  const Layout rules = ReadLayout(layout);
  Paths paths = FolderSource(assets).Paths();
  std::ranges::sort(paths);
  Layout sorted;
  for (const std::string& path : paths) rules.PlaceOf(path, sorted).push_back(path);

  PackedBundles packed{.builtIn = output / AssetManager::kBuiltInArchive};
  packed.written += UpdateArchive(packed.builtIn, assets, sorted.builtIn);

  AssetBundleManifest manifest;
  AssetBundleLengths lengths;
  for (const auto& [name, contents] : sorted.bundles) {
    const Path archive = cdn.PathOf(InBundleFolder(name));
    packed.written += UpdateArchive(archive, assets, contents);
    cdn.Keep(InBundleFolder(name));

    const std::string bytes = ReadFile(archive).value();
    manifest.files.push_back({name, Contains(name, "."), AssetBundleHash(bytes), std::ssize(bytes)});
    const std::string bundleName = manifest.files.back().bundleName();
    // The game asks for a size by the bundle's name, and for a download's length by the file's.
    lengths[bundleName] = lengths[name] = std::ssize(bytes);
    packed.bundles.emplace_back(bundleName, archive);
  }

  cdn.Put(InBundleFolder(kLengthsFileName), WriteLengths(lengths));
  cdn.Put(InBundleFolder(AssetBundleManifest::kFileName),
          WriteZip({{std::string(AssetBundleManifest::kEntry), ToJson(manifest).Dump(2)}}));
  return packed;
}

}  // namespace qf::game
