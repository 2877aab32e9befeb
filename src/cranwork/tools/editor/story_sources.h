#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "cranwork/story/plot_point_action.h"
#include "cranwork/story/sequence_data.h"
#include "engine/scene/template.h"

namespace qf {
class Application;
}

namespace qf::cranwork {

class PlotPointEditorDataProvider;

/// A scene's file as the editor writes it: the framework's own records, with no forms. The sequence that has the
/// file's name is the scene.
struct StorySceneFile {
  std::vector<std::shared_ptr<PlotPointSequenceData>> sequences;
  std::vector<std::shared_ptr<IPlotPointFrameData>> frames;
  std::vector<std::shared_ptr<IPlotPointActionData>> actions;

  void Describe(Fields& f);
};

/// The pack's story sources, one folder: a file for each scene, and the sceneries in "scenery/". The editor reads
/// and writes only the scenes written in the framework's records; those in the game's form are left as they are.
/// Nothing here reaches outside the folder: names are plain lower-case file names, and links are refused.
class StorySources {
 public:
  static constexpr std::string_view kExtension = ".json";

  /// The application resolves the sprites and templates that frames name. Throws `Error` when there is no folder.
  StorySources(Application& app, const Path& folder);

  [[nodiscard]] const Path& folder() const { return m_folder; }

  /// Puts the records of every scene of the framework's kind into the provider's store, each sequence that names its
  /// file as an asset, and each action as an asset too. Answers the files that it left alone.
  std::vector<std::string> Load(PlotPointEditorDataProvider& provider) const;
  /// Reads one scene. None for a file that is missing, in another form or damaged.
  [[nodiscard]] std::optional<StorySceneFile> Read(const Path& file) const;
  /// Replaces the file, or makes it: a new file, then a rename. Throws `Error` for a name outside the folder, or for
  /// a file that holds a scene in another form, which it never overwrites.
  void Write(std::string_view sceneId, const StorySceneFile& scene) const;
  /// Removes a scene of the framework's kind. False when there was none.
  bool Remove(std::string_view sceneId) const;
  /// Removes the files directly in a folder below the sources, but not its folders. Refuses, with `Error`, the sources'
  /// own folder, anything that resolves outside it, and links.
  int EmptyFolder(const Path& folder) const;

  /// The file of a scene: `<id>.json` directly in the folder. None for an id that is no lower-case file name.
  [[nodiscard]] std::optional<Path> FileOf(std::string_view sceneId) const;
  /// Those of "scenery/", by name.
  [[nodiscard]] std::vector<TemplateRef> SceneryTemplates() const;

 private:
  [[nodiscard]] FieldOptions ReadOptions() const;

  Application& m_app;
  Path m_folder;
  std::unique_ptr<RecordRegistry> m_types;
  std::unique_ptr<FieldResolver> m_assets;
};

}  // namespace qf::cranwork
