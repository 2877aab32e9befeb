#pragma once

#include "base/files.h"
#include "base/lifetime.h"
#include "cranwork/tools/editor/story_sources.h"
#include "engine/scene/handle.h"

namespace qf {
class Application;
class Node;
template <class Base>
class TypeRegistry;
class Component;
}  // namespace qf

namespace qf::cranwork {

class PlotPointEditor;

/// What the editor's templates may name: the framework's player and actors, and the editor's own pieces.
void AddEditorComponents(TypeRegistry<Component>& types);

/// The editor, open in the application's scene over one folder of story sources. The packed assets (styles,
/// sprites) must be mounted; `templates` is the folder that holds the editor's own, as "templates/editor/...".
class StoryEditor {
 public:
  StoryEditor(Application& app, const Path& storyFolder, const Path& templates);
  ~StoryEditor();

  [[nodiscard]] PlotPointEditor& editor() const { return *m_editor; }
  [[nodiscard]] StorySources& sources() { return m_sources; }

 private:
  Lifetime m_mounts;
  StorySources m_sources;
  Handle<PlotPointEditor> m_editor;
};

}  // namespace qf::cranwork
