/*
 * Opens the editor in an application's scene: it mounts the templates, registers the component
 * types, instantiates the editor's template and gives the resulting PlotPointEditor its sources.
 * The destructor takes that node out again.
 */
#include "cranwork/tools/editor/story_editor.h"

#include "cranwork/host/engine_listener.h"
#include "cranwork/story/plot_point_controller.h"
#include "cranwork/story/scenery_templates.h"
#include "cranwork/tools/editor/editor_dialogs.h"
#include "cranwork/tools/editor/editor_views.h"
#include "cranwork/tools/editor/plot_point_editor.h"
#include "engine/application.h"
#include "engine/assets/assets.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"

namespace qf::cranwork {

void AddEditorComponents(TypeRegistry<Component>& types) {
  types.Add<PlotPointController, PlotPointImageActor, PlotPointTextActor, PlotPointSpeechBubbleActor,
            VessaEventListener>();
  types.Add<ContextController, ContextProvider, ButtonContextProvider, ContextToggle, ContextReceiver,
            DialogContextReceiver, CanvasGroupContextReceiver, MenuContextReceiver>();
  types.Add<PlotPointEditor, FrameView, ActionView, ActorHandle, ActorHandleManager, CameraControl>();
  types.Add<ActionMenu, ActorMenu, SequenceMenu, SequencePanel, FramePanel, PlaybackPanel, ActionPanel>();
  types.Add<AddActionDialog, LoadSequenceDialog, DeleteSequenceDialog, SwapSceneryDialog, EditLayerDialog,
            EditTextDialog, SaveSequenceDialog, ConfirmationPopup>();
}

// The order matters: the template is looked up in the folders just mounted, and its components
// must be registered before it is instantiated. The sources are set at once because OnStart loads
// the story from them.
StoryEditor::StoryEditor(Application& app, const Path& storyFolder, const Path& templates)
    : m_sources(app, storyFolder) {
  m_mounts += app.assets().Mount(std::make_shared<FolderSource>(templates));
  m_mounts += app.assets().Mount(std::make_shared<SceneryTemplateSource>(storyFolder));
  AddEditorComponents(app.componentTypes());
  Node& root = Template::Named(app, "editor/editor")->Instantiate(app.scenes().scene());
  m_editor = *root.Get<PlotPointEditor>();
  m_editor->SetStorySources(m_sources);
}

// The handle is tested because the scene may have destroyed the node already. This body runs
// before m_sources is destroyed, to which the editor keeps a plain pointer.
StoryEditor::~StoryEditor() {
  if (m_editor) m_editor->node().Destroy();
}

}  // namespace qf::cranwork
