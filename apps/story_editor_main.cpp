// The story-scene editor: it edits the scenes of the story's sources that are written in the framework's records,
// with the framework's own player as its preview.
#include "command_line.h"
#include "cranwork/story/plot_point_controller.h"
#include "cranwork/tools/editor/context.h"
#include "cranwork/tools/editor/plot_point_editor.h"
#include "cranwork/tools/editor/story_editor.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/assets/assets.h"
#include "engine/drive/driver.h"
#include "engine/render/windowed.h"

namespace qf {
namespace {

// The editor has a data folder of its own beside the game's default one, so that its preferences
// don't mix with the game's.
struct EditorFlags {
  ApplicationSettings settings{.device = {.dataFolder = DefaultDataFolder().parent_path() / "quillfens-story-editor"},
                               .windowTitle = "Quillfens story editor"};
  Path story = QUILLFENS_STORY_FOLDER;
  bool drive = false;
};

/// What the driver's "state" tells of the editor.
void DescribeEditor(const cranwork::PlotPointEditor& editor, Json& answer) {
  const auto& player = editor.controller();
  // The node may have no context controller; the answer then holds the zero value of ContextType,
  // so the key is there either way.
  const auto* controller = editor.node().Get<cranwork::ContextController>();
  answer.Set("context", static_cast<std::int64_t>(controller ? controller->currentContext() : cranwork::ContextType{}));
  answer.Set("sequence", player.sequence() ? Json(std::string(player.sequence()->id())) : Json());
  answer.Set("frame", player.currentFrameIndex());
  answer.Set("frames", player.frameCount());
  // Null when there is no current frame, in which case both counts below are 0.
  const auto* frame = editor.currentFrame();
  answer.Set("actors", frame ? static_cast<std::int64_t>(frame->actors().size()) : 0);
  answer.Set("actions", frame ? static_cast<std::int64_t>(frame->_actionIds.size()) : 0);
}

// Both modes build the same chain: clock, application, mounted assets, editor. Each link uses the
// ones before it, and leaving the function destroys them in the reverse order. Keep that order
// when changing either branch, and make changes to the chain in both.
int RunEditor(const EditorFlags& flags) {
  const Path packed = ProgramFolder() / "../share/quillfens";
  if (flags.drive) {
    SteppedClock clock(SystemClock().UtcNow());
    // A copy, since the flags are constant and only this mode overrides them.
    ApplicationSettings settings = flags.settings;
    settings.device.headless = true;
    settings.flush = Flush::No;
    Application app(settings, clock);
    // Held in a variable that outlives the editor, so that the assets stay mounted for as long as
    // the editor may load from them.
    const Subscription assets = app.assets().Mount(std::make_shared<FolderSource>(packed / "assets"));
    cranwork::StoryEditor editor(app, flags.story, packed / "tools");
    Driver driver(app, clock);
    // Asks for `editor.editor()` anew at each "state", so the answer describes the plot point
    // editor of that moment.
    const Subscription describing =
        driver.describingState().Subscribe([&](Json& answer) { DescribeEditor(editor.editor(), answer); });
    driver.WaitFrames(1);
    return driver.Serve(stdin, stdout);
  }
  const SystemClock clock;
  Application app(flags.settings, clock);
  const Subscription assets = app.assets().Mount(std::make_shared<FolderSource>(packed / "assets"));
  // Nothing below names the editor, yet it has to live until RunWindowed returns, since it works
  // within the application that is being run.
  cranwork::StoryEditor editor(app, flags.story, packed / "tools");
  RunWindowed(app);
  return 0;
}

}  // namespace
}  // namespace qf

int main(int argc, char** argv) {
  qf::EditorFlags flags;
  qf::CommandLine commandLine("quillfens-story-editor",
                              "The story-scene editor over the story's sources, with the framework's player as its "
                              "preview. Saves each scene to its own file there.");
  // The check applies to a folder given on the command line, not to the built-in default.
  commandLine.add_option("--story", flags.story, "The folder of story sources")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  commandLine.add_option("--data-dir", flags.settings.device.dataFolder, "The folder for the editor's preferences");
  commandLine.add_flag("--drive", flags.drive,
                       "No window, on a stepped clock: reads the driver's commands (wait, until, tap, drag, type, "
                       "back, state, nodes, shot, quit) on standard input and answers in JSON");
  return commandLine.Run(argc, argv, [&] { return qf::RunEditor(flags); });
}
