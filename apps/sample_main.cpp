// The framework's sample front end, on its own small database: in a window, or driven line by line.
#include <optional>

#include "base/format.h"
#include "base/json.h"
#include "base/text.h"
#include "command_line.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/entity_cache.h"
#include "cranwork/tools/canvas_ui.h"
#include "cranwork/tools/tool_components.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/assets/assets.h"
#include "engine/drive/driver.h"
#include "engine/render/text.h"
#include "engine/render/windowed.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"

namespace qf {
namespace {

// The data folder starts as a sibling of the game's default one, so that the sample's saves stay
// apart from the game's.
struct SampleFlags {
  ApplicationSettings settings{.device = {.dataFolder = DefaultDataFolder().parent_path() / "quillfens-sample"},
                               .windowTitle = "Quillfens sample"};
  std::string scene = "story";
  bool drive = false;
};

/// The running framework, once the scene has started it.
cranwork::CanvasMain* FindMain(Application& app) {
  return app.scenes().scene().FindInChildren<cranwork::CanvasMain>(Search::All);
}

// Gives null both while no scene has started the framework and while its container can't resolve
// the content: that resolve throws an Error, which the catch turns into the same answer. So it can
// be polled from the start, as the "start" command does. The pointer owns nothing; ask again
// rather than keep it.
cranwork::Content* RunningContent(Application& app) {
  cranwork::CanvasMain* main = FindMain(app);
  if (!main) return nullptr;
  try {
    return main->dependencyContainer().ResolveShared<cranwork::Content>().get();
  } catch (const Error&) {
    return nullptr;
  }
}

// Leaves the answer untouched until content is running. From then on it sets all four keys, so a
// reader can tell "not started" from "started, with nothing yet".
void DescribeState(Application& app, Json& answer) {
  cranwork::Content* content = RunningContent(app);
  if (!content) return;
  // FindMain needs no check here, since RunningContent gives content only when there is a main.
  auto& container = FindMain(app)->dependencyContainer();
  answer.Set("content", content->contentData().id());
  answer.Set("stage", content->currentStageId());
  Json::Object currencies;
  for (const auto& currency : container.Resolve<cranwork::CurrencyManager>().GetAllCurrencies<cranwork::Currency>()) {
    currencies.emplace_back(currency->staticDataId(), currency->Get());
  }
  answer.Set("currencies", std::move(currencies));
  Json::Array generators;
  // Without a current stage the list stays empty, but its key is still set below.
  if (content->currentStage()) {
    for (const auto& generator : content->currentStage()->generatorEntities()) {
      generators.emplace_back(Json::Object{{"id", generator->generatorEntityData().id()},
                                           {"units", generator->generatorEntitySavedData().generatorUnit()},
                                           {"automated", generator->IsAutomated()}});
    }
  }
  answer.Set("generators", std::move(generators));
}

int RunSample(const SampleFlags& flags) {
  const SystemClock systemClock;
  // Built in both modes, because the application refers to its clock for as long as it lives; a
  // clock local to a branch would be gone too early.
  SteppedClock steppedClock(systemClock.UtcNow());
  // The cast gives both branches the common base type, so that the reference binds to the chosen
  // clock itself and makes no copy.
  const Clock& clock = flags.drive ? static_cast<const Clock&>(steppedClock) : systemClock;
  ApplicationSettings settings = flags.settings;
  settings.device.headless = flags.drive;
  if (flags.drive) settings.flush = Flush::No;
  Application app(settings, clock);
  // Registered before the template is instantiated, so that a scene may hold these components.
  cranwork::AddToolComponents(app.componentTypes());

  // Keeps both folders mounted until the function returns. Declared after the application, it is
  // destroyed before it.
  Lifetime mounts;
  for (const char* folder : {"../share/quillfens/assets", "../share/quillfens-sample"}) {
    mounts += app.assets().Mount(std::make_shared<FolderSource>(ProgramFolder() / folder));
  }
  // The flag admits only "story" and "example", so null here means that the mounted folders gave
  // no such template, not that the name was mistyped.
  const auto scene = Template::Named(app, "sample/" + flags.scene);
  if (!scene) throw Error(Format("There is no sample scene '{0}'", flags.scene));
  scene->Instantiate(app.scenes().scene());

  if (!flags.drive) {
    RunWindowed(app);
    return 0;
  }
  Driver driver(app, steppedClock);
  // Waits for the content first, then lets half a second more of stepped time pass before the
  // command is answered.
  driver.AddCommand("start", [&](std::string_view, Json&) {
    driver.WaitUntil("started content", [&] { return RunningContent(app) != nullptr; });
    driver.Wait(0.5);
  });
  const Subscription describing = driver.describingState().Subscribe([&](Json& answer) { DescribeState(app, answer); });
  // One frame runs before the first command is read, so that even an immediate "state" meets a
  // scene that has been stepped.
  driver.WaitFrames(1);
  return driver.Serve(stdin, stdout);
}

}  // namespace
}  // namespace qf

int main(int argc, char** argv) {
  qf::SampleFlags flags;
  qf::CommandLine commandLine("quillfens-sample",
                              "The idle framework's sample front end, on its own small database, with the story sample "
                              "and the debug tools.");
  commandLine.add_option("--data-dir", flags.settings.device.dataFolder, "The folder for the sample's saves");
  commandLine.add_option("--scene", flags.scene, "story (the story sample) or example (the user kept in memory)")
      ->check(CLI::IsMember({"story", "example"}))
      ->capture_default_str();
  commandLine.add_flag("--drive", flags.drive,
                       "No window and a stepped clock: reads the driver's commands (wait, until, tap, drag, type, "
                       "back, away, start, state, nodes, shot, quit) and answers in JSON");
  commandLine.add_option_function<std::string>(
      "--size",
      [&](const std::string& size) {
        // Text without an "x" gives a single part, which is then both front and back: "540" yields
        // 540 twice and is refused by the count of parts. A side that is no number becomes 0 and
        // falls below the lower bound.
        const auto sides = qf::Split(size, 'x');
        flags.settings.windowWidth = qf::ParseNumber<int>(sides.front()).value_or(0);
        flags.settings.windowHeight = qf::ParseNumber<int>(sides.back()).value_or(0);
        // Ordering the sides lets one pair of bounds cover both: 540x960 and 960x540 each give 540
        // and 960.
        const auto [shorter, longer] = std::minmax(flags.settings.windowWidth, flags.settings.windowHeight);
        if (sides.size() != 2 || shorter < 90 || longer > 8192) {
          throw CLI::ValidationError("--size", "expected WxH, each from 90 to 8192");
        }
      },
      "The window's size, as WxH (540x960)");
  commandLine.add_option("--seed", flags.settings.seed, "Makes every draw of chance repeatable");
  return commandLine.Run(argc, argv, [&] { return qf::RunSample(flags); });
}
