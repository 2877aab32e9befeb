/*
 * Runs the packing steps in one fixed order and reports on them. Loose files are written into
 * `assets` first, because the banners, the data step and the bundles take that folder as input;
 * the later steps then add files to `cdn`. Faults in the content are gathered along the way and
 * thrown together at the end.
 */
#include "game/app/pack/pack.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "base/files.h"
#include "base/format.h"
#include "base/text.h"
#include "engine/assets/art_packer.h"
#include "game/app/pack/data_packer.h"
#include "game/app/pack/output_folder.h"
#include "game/app/pack/sound_packer.h"
#include "game/app/pack/template_check.h"

namespace qf::game {
namespace {

void CopyAssets(const Path& sources, const Path& destination) {
  OutputFolder folder(destination);
  folder.PutAll(sources, OutputFolder::Names::LowerCase);
  folder.RemoveOthers();
}

}  // namespace

void PackContent(const PackFolders& folders, const std::function<void(std::string_view)>& report) {
  const auto& [content, output, work] = folders;

  // Loose assets.
  const Path assets = output / "assets";
  const ArtPackResult art = PackArt({.art = content / "art", .assets = assets, .work = work / "art"});
  report(Format("Art: {0} drawn, {1} unchanged, {2} removed", art.drawn, art.unchanged, art.removed));
  const TemplateSources templates = PackTemplates(content / "templates", assets);
  report(Format("Sounds: {0} rendered", PackSounds(content / "audio", assets / "audio", work / "audio")));
  CopyAssets(content / "resources", assets / "resources");

  // The content network: each step puts its files into `cdn`.
  OutputFolder cdn(output / "cdn");
  cdn.PutAll(content / "cdn", OutputFolder::Names::AsTheyStand);
  // The banners, as pictures on the web for the inbox's messages: "/cdn/images/NAME.png".
  std::error_code noBanners;
  // The error code makes a missing banners folder an empty loop instead of an exception.
  for (const auto& banner : std::filesystem::directory_iterator(assets / "sprites/ui/banners", noBanners)) {
    if (banner.path().extension() != ".png") continue;
    cdn.Put("images/" + banner.path().filename().string(), ReadFile(banner.path()).value_or(""));
  }
  // The data faults are kept rather than thrown here, so that the template check still runs and
  // one error names both kinds.
  std::vector<std::string> faults = PackData(content, assets, cdn, work / "story");
  const PackedBundles bundles = PackBundles(content / "bundles.json", assets, output, cdn);
  report(Format("Archives: {0} of {1} written", bundles.written, bundles.bundles.size() + 1));
  // This must follow the last step that puts files into `cdn`; any earlier, and files still to be
  // put would count as others.
  cdn.RemoveOthers();

  // Checks of what was packed.
  std::ranges::move(CheckTemplates(templates, bundles, work / "check"), std::back_inserter(faults));
  // By now the output folders are written, so a throw leaves them filled.
  if (!faults.empty()) throw Error(Format("The content has faults:\n{0}", Join(faults, "\n")));
  report(Format("Templates: {0} checked", templates.size()));
}

}  // namespace qf::game
