/*
 * Keeps a folder of JSON scene files and an editor's data store in step: scene ids become file
 * names, files are parsed into records for the provider, and records are written back. Work that
 * starts from a scene id goes through FileOf, while Write and Remove use Read to decide whether an
 * existing file may be replaced or deleted. Reading and writing share the record types and the
 * asset resolver that the constructor builds. Emptying a folder has a check of its own, made on
 * resolved paths.
 */
#include "cranwork/tools/editor/story_sources.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/text.h"
#include "cranwork/story/basic_actors.h"
#include "cranwork/story/records.h"
#include "cranwork/story/scenery_templates.h"
#include "cranwork/tools/editor/editor_data_provider.h"
#include "engine/application.h"
#include "engine/assets/assets.h"

namespace qf::cranwork {
namespace {

namespace fs = std::filesystem;

/// The list of approved art, which is no scene.
constexpr std::string_view kApprovedActors = "approved_actors.json";

/// Whether `path` lies below `root`; both are canonical.
bool IsBelow(const Path& path, const Path& root) {
  // The comparison goes by path component, not by character: with the root /a/b, /a/b/c leaves "c"
  // over and passes, while /a/bc differs at its second component and fails. The root itself leaves
  // nothing over, so it does not count as below.
  const auto [rootEnd, pathAt] = std::ranges::mismatch(root, path);
  return rootEnd == root.end() && pathAt != path.end();
}

}  // namespace

void StorySceneFile::Describe(Fields& f) {
  f("sequences", sequences);
  f("frames", frames);
  f("actions", actions);
}

StorySources::StorySources(Application& app, const Path& folder)
    : m_app(app),
      m_folder(fs::absolute(folder).lexically_normal()),
      m_types(std::make_unique<RecordRegistry>()),
      m_assets(std::make_unique<PlotPointAssets>(app)) {
  // With the error code, a failed lookup simply reads as "no directory" and ends in the Error here
  // instead of a filesystem exception.
  std::error_code error;
  if (!fs::is_directory(m_folder, error)) throw Error(Format("{0} is no folder of story sources", m_folder.string()));
  AddStoryRecords(*m_types);
}

// The options borrow raw pointers to members, so they must not outlive this object.
FieldOptions StorySources::ReadOptions() const { return {.types = m_types.get(), .resolver = m_assets.get()}; }

std::optional<Path> StorySources::FileOf(std::string_view sceneId) const {
  const std::string name = std::string(sceneId) + std::string(kExtension);
  // "intro" passes and gives intro.json, while "Intro" and "my intro" are refused. The last test
  // keeps "approved_actors" from being read, overwritten or removed as a scene.
  if (sceneId.empty() || sceneId != ToLower(sceneId) || Contains(sceneId, " ") || !IsSafePathComponent(name) ||
      name == kApprovedActors) {
    return std::nullopt;
  }
  return m_folder / name;
}

std::optional<StorySceneFile> StorySources::Read(const Path& file) const {
  std::error_code error;
  // The link test is needed as well, because is_regular_file follows a link and would accept one
  // that points to a file.
  if (fs::is_symlink(file, error) || !fs::is_regular_file(file, error)) return std::nullopt;
  try {
    const Json source = Json::Parse(ReadFile(file).value_or(""));
    // The game's scenes are written with its forms, which only its packer expands.
    if (!source.isObject() || source.Find("$use")) return std::nullopt;
    StorySceneFile scene;
    ReadInto(source, scene, ReadOptions());
    return scene;
  } catch (const Error&) {
    // Only Error becomes "none"; an exception of another type still reaches the caller.
    return std::nullopt;
  }
}

std::vector<std::string> StorySources::Load(PlotPointEditorDataProvider& provider) const {
  std::vector<Path> files;
  std::error_code error;
  // A folder that cannot be opened gives an empty range, so nothing is loaded and nothing is
  // reported as left alone.
  for (const auto& entry : fs::directory_iterator(m_folder, error)) {
    if (entry.path().extension() == kExtension && entry.path().filename() != kApprovedActors) {
      files.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting gives the provider and the returned list the same
  // order on each run.
  std::ranges::sort(files);

  std::vector<std::string> leftAlone;
  for (const Path& file : files) {
    auto scene = Read(file);
    if (!scene) {
      leftAlone.push_back(file.filename().string());
      continue;
    }
    for (const auto& frame : scene->frames) provider.AddData(frame);
    for (const auto& action : scene->actions) {
      provider.AddData(action);
      auto asset = std::make_shared<IPlotPointActionDataAsset>();
      asset->data = action;
      provider.AddAsset<IPlotPointActionDataAsset>(std::move(asset));
    }
    for (const auto& sequence : scene->sequences) {
      provider.AddData(sequence);
      // In intro.json the sequence "intro" becomes an asset, while a second one named "intro_b" is
      // only put into the store.
      if (sequence->id() != file.stem().string()) continue;
      auto asset = std::make_shared<IPlotPointSequenceDataAsset>();
      asset->data = sequence;
      asset->file = file.filename();
      provider.AddAsset<IPlotPointSequenceDataAsset>(std::move(asset));
    }
  }
  return leftAlone;
}

void StorySources::Write(std::string_view sceneId, const StorySceneFile& scene) const {
  const auto file = FileOf(sceneId);
  if (!file) throw Error(Format("'{0}' is no lower-case file name", sceneId));
  std::error_code error;
  // symlink_status looks at the link itself, so even a link to nowhere counts as existing; Read
  // then refuses it and the write stops.
  if (fs::exists(fs::symlink_status(*file, error)) && !Read(*file)) {
    throw Error(Format("{0} holds a scene of another form, which the editor leaves alone", file->filename().string()));
  }
  FieldOptions options = ReadOptions();
  WriteFileAtomically(*file, ToJson(scene, options).Dump(2) + "\n");
}

bool StorySources::Remove(std::string_view sceneId) const {
  const auto file = FileOf(sceneId);
  // A damaged file or one in another form also answers false here, and stays on disk.
  if (!file || !Read(*file)) return false;
  return fs::remove(*file);
}

int StorySources::EmptyFolder(const Path& folder) const {
  const Path given = fs::absolute(folder).lexically_normal();
  std::error_code error;
  // This must look at the path as given: once it is resolved, a link can no longer be told from
  // its target.
  if (fs::is_symlink(given, error)) throw Error(Format("{0} is a link, which is not emptied", given.string()));
  const Path real = fs::weakly_canonical(given, error);
  const Path root = fs::weakly_canonical(m_folder, error);
  // Both forms are checked because a link in the middle of the path can lead away. If "a" in the
  // sources links to /tmp, then a/b passes as given but resolves to /tmp/b and is refused.
  if (!IsBelow(real, root) || !IsBelow(given, m_folder)) {
    throw Error(Format("{0} lies outside the folders of the story sources", given.string()));
  }
  // weakly_canonical accepts a path that does not exist, so a missing folder gets this far and
  // counts as already empty.
  if (!fs::is_directory(real, error)) return 0;
  int removed = 0;
  for (const auto& entry : fs::directory_iterator(real)) {
    // A link goes, and what it points to stays.
    if (!entry.is_directory(error) || entry.is_symlink(error)) removed += fs::remove(entry.path()) ? 1 : 0;
  }
  return removed;
}

std::vector<TemplateRef> StorySources::SceneryTemplates() const {
  std::vector<TemplateRef> templates;
  for (const std::string& path : m_app.assets().List(SceneryTemplateSource::kTemplatePrefix)) {
    // A path whose load gives nothing is skipped, so the result can be shorter than the asset
    // list.
    if (auto loaded = Template::Load(m_app, path)) templates.push_back(std::move(loaded));
  }
  return templates;
}

}  // namespace qf::cranwork
