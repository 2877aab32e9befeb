// A frame of the real game, in the stage with the most buildings, each of them crowded and automated.

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/static_data_manager.h"
#include "draw_calls.h"
#include "engine/render/renderer.h"
#include "ratio.h"
#include "support/test_game.h"

namespace {

using namespace qf;
using namespace qf::cranwork;

constexpr int kUnits = 120;

void GoToTheFullestStage(TestGame& game) {
  auto& content = game.Resolve<Content>();
  const auto stages = game.Resolve<IStaticDataManager>().GetDataForIds<StageData>(content.contentData()._stageIds);
  const auto fullest =
      std::ranges::max(stages, {}, [](const auto& stage) { return stage->_generatorEntityIds.size(); });
  content.contentSavedData().SetCurrentStageId(fullest->id());
  game.Restart();
}

void BuildEverything(TestGame& game) {
  auto& currencies = game.Resolve<CurrencyManager>();
  for (const auto& card : currencies.GetAllCurrencies<UpgradeableCurrency>()) card->Add(1000);
  currencies.SetCurrencyAmount("soft_currency", 1e9);
  for (const auto& card : currencies.GetAllCurrencies<UpgradeableCurrency>()) {
    while (card->level() < 3 && card->CanUpgrade()) card->Upgrade();
  }
  for (const auto& generator : game.Resolve<Content>().currentStage()->generatorEntities()) {
    currencies.SetCurrencyAmount("idle_currency", 1e100);
    generator->Buy();
    generator->IncrementGeneratorUnit(kUnits);
    generator->Automate();
  }
  currencies.SetCurrencyAmount("idle_currency", 0);
  // Leaves the celebrations behind.
  game.Restart();
  game.Run("wait 3");
}

}  // namespace

int main(int argc, char** argv) {
  TestGame game;
  game.Start();
  GoToTheFullestStage(game);
  BuildEverything(game);

  Renderer& renderer = game.app().renderer();
  const auto step = [&] {
    game.clock().Advance(1.0 / 60);
    game.app().Step();
  };
  const auto frame = [&] {
    step();
    DrawAndWait(renderer);
  };
  const DrawCalls calls(frame);
  const auto repeat = [](auto body) {
    return [body](benchmark::State& state) {
      for (auto _ : state) body();
    };
  };
  benchmark::RegisterBenchmark("Frame", repeat(frame));
  benchmark::RegisterBenchmark("DrawCallsAlone", repeat([&] { calls.Replay(renderer); }));
  benchmark::RegisterBenchmark("UndrawnFrame", repeat(step));
  return RunBenchmarks(argc, argv, {{"The fullest town, over its draw calls", "Frame", "DrawCallsAlone", 1.5}});
}
