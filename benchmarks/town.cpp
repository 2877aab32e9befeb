// A frame of the real game, in a town with every building there is, each of them crowded and automated.

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/static_data_manager.h"
#include "draw_calls.h"
#include "engine/assets/assets.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/renderer.h"
#include "game/model/game_host.h"
#include "game/model/orvik_generator_data.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/character_view.h"
#include "game/world/generator_panel.h"
#include "ratio.h"
#include "support/test_game.h"

namespace {

using namespace qf;
using namespace qf::cranwork;

constexpr int kUnits = 120;

/// Gives the stage a copy of its first generator for each building that is drawn and that it does not have.
void AddEveryBuilding(TestGame& game, DependencyContainer& framework) {
  auto& records = framework.Resolve<IStaticDataManager>();
  // A reference, so that the ids appended below land in the record itself and not in a copy.
  StageData& stage = *records.GetData<StageData>(framework.Resolve<Content>().currentStageId());
  // Taken once, before the loop adds anything: the check for a building already present looks at
  // the stage's original generators, and `front()` stays the same template throughout. The stage
  // needs at least one generator for that.
  const auto entities = records.GetDataForIds<GeneratorEntityData>(stage._generatorEntityIds);
  const auto generatorOf = [&](const auto& entity) {
    return records.GetData<game::OrvikGeneratorData>(entity->_generatorDataId);
  };
  for (const std::string& path : game.app().assets().List("generators/")) {
    if (!path.ends_with("_locked.png")) continue;
    // The folder that holds the locked image names the building: "generators/mill/a_locked.png"
    // gives "mill".
    const std::string name = Path(path).parent_path().filename().string();
    if (std::ranges::any_of(entities, [&](const auto& each) { return generatorOf(each)->_resource == name; })) continue;

    // Copied by value, so the template keeps its own id and resource while the new building shares
    // its other figures.
    const auto generator = std::make_shared<game::OrvikGeneratorData>(*generatorOf(entities.front()));
    generator->_id = generator->_resource = name;
    const auto entity = std::make_shared<GeneratorEntityData>(*entities.front());
    // The suffix keeps the entity's id apart from that of its generator, which is the bare name.
    entity->_id = name + "_entity";
    entity->_generatorDataId = name;
    records.AddDataCollection({generator, entity});
    stage._generatorEntityIds.push_back(entity->id());
  }
}

/// The records are read anew at each start, and are added to just before the town is built from them.
void RestartWithEveryBuilding(TestGame& game) {
  game.Launch();
  SignalBus& signals = game.app().signalBus();
  // Set by the first handler and dereferenced by the second, so the container has to be bound
  // before "LoadGameScene" starts.
  DependencyContainer* framework = nullptr;
  // Holds both subscriptions, whose lambdas refer to this function's locals, and goes out of scope
  // with them.
  Lifetime listening;
  listening +=
      signals.Subscribe<game::OnFrameworkBoundSignal>([&](const auto& bound) { framework = &bound.container; });
  listening += signals.Subscribe<game::OnMainInitializingSignal>([&](const auto& step) {
    if (step.operation == "LoadGameScene" && step.action == step.START_ACTION_EVENT_NAME) {
      AddEveryBuilding(game, *framework);
    }
  });
  // Comes after both subscriptions, since the signals they wait for belong to the start.
  game.Start();
  game.Run("wait 3");
}

// Makes the last stage in the content's list the current one, then restarts so that the town is
// built for it.
void GoToTheFullestStage(TestGame& game) {
  auto& content = game.Resolve<Content>();
  content.contentSavedData().SetCurrentStageId(content.contentData()._stageIds.back());
  RestartWithEveryBuilding(game);
}

void BuildEverything(TestGame& game) {
  auto& currencies = game.Resolve<CurrencyManager>();
  for (const auto& card : currencies.GetAllCurrencies<UpgradeableCurrency>()) card->Add(1000);
  currencies.SetCurrencyAmount("soft_currency", 1e9);
  // Ends at level 3, or sooner where `CanUpgrade` refuses, so a card that cannot get that far does
  // not hold the loop.
  for (const auto& card : currencies.GetAllCurrencies<UpgradeableCurrency>()) {
    while (card->level() < 3 && card->CanUpgrade()) card->Upgrade();
  }
  for (const auto& generator : game.Resolve<Content>().currentStage()->generatorEntities()) {
    // Set again for each generator, so that what one purchase costs cannot leave the next one
    // short.
    currencies.SetCurrencyAmount("idle_currency", 1e100);
    generator->Buy();
    generator->IncrementGeneratorUnit(kUnits);
    generator->Automate();
  }
  // Clears what is left of the 1e100 before the restart.
  currencies.SetCurrencyAmount("idle_currency", 0);
  // Leaves the celebrations behind.
  RestartWithEveryBuilding(game);
}

/// Where the screen is full of buildings.
void LookAtTheMiddle(TestGame& game) {
  auto& camera = game.Resolve<game::PardelCamera>();
  camera.node().SetPosition(camera.CameraBounds()->center());
  game.Run("wait 1");
}

// Buildings and people are counted in the scene tree, automated generators in the current stage,
// so the first two figures come from separate sources.
void DescribeTheTown(TestGame& game) {
  const Node& town = game.app().scenes().root();
  const auto& generators = game.Resolve<Content>().currentStage()->generatorEntities();
  std::printf("%zu buildings, %td of them automated, and %zu people\n",
              town.FindAllInChildren<game::GeneratorPanel>().size(),
              std::ranges::count_if(generators, &GeneratorEntity::IsAutomated),
              town.FindAllInChildren<game::CharacterView>().size());
}

}  // namespace

// The order of the set-up matters: the stage is chosen before its generators are bought, and the
// camera is placed after the last restart.
int main(int argc, char** argv) {
  TestGame game;
  game.Start();
  GoToTheFullestStage(game);
  BuildEverything(game);
  LookAtTheMiddle(game);
  DescribeTheTown(game);

  Renderer& renderer = game.app().renderer();
  // The game's clock moves by the same 1/60 however long a frame really takes, so a slow machine
  // does not get larger steps to simulate.
  const auto step = [&] {
    game.clock().Advance(1.0 / 60);
    game.app().Step();
  };
  const auto frame = [&] {
    step();
    DrawAndWait(renderer);
  };
  // Made from `frame` before anything is timed. Replaying it runs no game step, which makes it the
  // baseline for the whole frame.
  const DrawCalls calls(frame);
  // The body is copied into the benchmark, but what it captured is still held by reference, so
  // `main`'s locals must last until `RunBenchmarks` returns.
  const auto repeat = [](auto body) {
    return [body](benchmark::State& state) {
      for (auto _ : state) body();
    };
  };
  benchmark::RegisterBenchmark("Frame", repeat(frame));
  benchmark::RegisterBenchmark("DrawCallsAlone", repeat([&] { calls.Replay(renderer); }));
  benchmark::RegisterBenchmark("UndrawnFrame", repeat(step));
  // A frame of 12 ms over draw calls of 8 ms gives 1.50, which is still met. "UndrawnFrame" is in
  // no ratio, so just its time is printed.
  return RunBenchmarks(argc, argv, {{"The fullest town, over its draw calls", "Frame", "DrawCallsAlone", 1.5}});
}
