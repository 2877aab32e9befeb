/*
 * Sets up a scene with many automated generators and many listeners, to load the collect event.
 * `Start` binds the context, creates the records, loads them as entities, begins the stage, and
 * then buys and automates its generators. Last, it subscribes listeners that all raise one shared
 * counter.
 */
#include "cranwork/testing/stress_scene.h"

#include <algorithm>

#include "cranwork/economy/production_player_events.h"
#include "cranwork/progression/seeded_random.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/testing/builders.h"

namespace qf::cranwork {
namespace {

/// Adds the records of a generator that is free to buy and to automate, and returns its id.
std::string AddGenerator(IStaticDataManager& staticData, const std::string& currencyId, std::int64_t seconds) {
  // The random values have to come first: the calls after them overwrite the duration and the two
  // costs.
  const auto balance = A::GeneratorBalanceData()
                           .WithDummyRandomValues(currencyId)
                           .WithDurationInSeconds(static_cast<float>(seconds))
                           .WithCostToAutomate(currencyId, 0)
                           .WithCostToBuy(currencyId, 0)
                           .WithStaticDataManager(staticData)
                           .Build();
  return A::GeneratorEntityData().WithGeneratorBalanceData(balance).WithStaticDataManager(staticData).Build()->id();
}

}  // namespace

void AutoCollectStressTest::Start(Context& context, const Clock& clock) {
  context.Bind();
  auto& staticData = context.Resolve<IStaticDataManager>();
  auto& loader = context.Resolve<ILoaderService>();

  // No content is set here, so nothing else would load the currency.
  const std::string currencyId = A::CurrencyData().WithStaticDataManager(staticData).Build()->id();
  loader.LoadEntity<Currency, CurrencyData>(currencyId);

  // The seed is the millisecond part of the current time, so speeds vary between runs and a fixed
  // clock repeats them.
  SeededRandom random(ToCivil(clock.UtcNow()).millisecond);
  Ids generatorIds;
  for (int i = 0; i < numberOfGenerators; ++i) {
    // Spreads the durations around `speed` in steps of two. A range of 5 with remainders 0 to 4
    // gives 5, 3, 1, -1 and -3. A range of zero is handled apart, since the remainder would divide
    // by zero.
    const std::int64_t offset = speedRange == 0 ? 0 : speedRange - 2 * (random.Next() % speedRange);
    // `speed` is a duration in seconds, so larger is slower. At least one second is kept: a speed
    // of 2 with an offset of -3 gives 1.
    generatorIds.push_back(AddGenerator(staticData, currencyId, std::max<std::int64_t>(1, speed + offset)));
  }
  const auto stageData = A::StageData().WithGeneratorEntityIds(generatorIds).WithStaticDataManager(staticData).Build();
  const auto contentData = A::ContentData().WithStageIds({stageData->id()}).WithStaticDataManager(staticData).Build();

  const auto content = loader.LoadEntity<Content, ContentData>(contentData->id());
  content->BeginStage(loader.LoadEntity<Stage, StageData>(stageData->id()));
  _generatorsEntity = content->currentStage()->generatorEntities();
  for (const auto& generator : _generatorsEntity) {
    generator->Buy();
    generator->Automate();
  }

  auto& events = context.Resolve<IEventManager>();
  for (int i = 0; i < numberOfListeners; ++i) {
    // Each listener adds one per event, so 10 listeners and 3 collections make 30 calls.
    _lifetime += events.Subscribe<CollectFromGeneratorPlayerEvent>([this] { ++_handlerCalls; });
  }
}

}  // namespace qf::cranwork
