#pragma once

#include <string>
#include <vector>

#include "base/files.h"
#include "engine/assets/assets.h"

namespace qf::cranwork {

/// The sceneries that the story brings with it: `scenery/NAME.xml` in the story's folder, offered as the templates
/// "story_scenery/NAME". Frames of the framework's player name them so; the files are read when a template is built.
class SceneryTemplateSource final : public AssetSource {
 public:
  static constexpr std::string_view kFolder = "scenery";
  static constexpr std::string_view kTemplatePrefix = "templates/story_scenery/";

  explicit SceneryTemplateSource(const Path& storyFolder) : m_folder(storyFolder / kFolder) {}

  /// Sorted; a name that is not a lower-case file name is left out.
  [[nodiscard]] std::vector<std::string> Paths() const override;
  [[nodiscard]] std::string Read(const std::string& path) const override;

  /// "story_scenery/jetty", the short name of a template, for a path of `Paths`.
  [[nodiscard]] static std::string TemplateName(std::string_view path);

 private:
  Path m_folder;
};

}  // namespace qf::cranwork
