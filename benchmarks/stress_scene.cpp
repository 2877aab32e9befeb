/*
 * Times one simulated frame of a stress scene with 1,000 and with 10,000 generators, and holds the
 * larger to 12 times the smaller.
 */
#include "cranwork/testing/stress_scene.h"

#include <map>

#include "cranwork/testing/dummy_context.h"
#include "ratio.h"

namespace {

using namespace qf;
using namespace qf::cranwork;

constexpr Millis kFrame = 17;

struct Scene {
  DummyContext context;
  AutoCollectStressTest stress;

  explicit Scene(int generators) {
    stress.numberOfGenerators = generators;
    stress.Start(context, context.deviceClock);
    // Into the steady state, where some generator or other is always about to collect.
    context.Resolve<TestTimerService>().IncrementTime(kDay);
  }
};

// The first call for a generator count builds its scene in the map, outside the timed loop. Later
// repetitions find it there and carry on from the time it had reached.
void Frame(benchmark::State& state, std::map<int, Scene>& scenes) {
  const auto generators = static_cast<int>(state.range(0));
  auto& clock = scenes.try_emplace(generators, generators).first->second.context.Resolve<TestTimerService>();
  for (auto _ : state) clock.IncrementTime(kFrame);
}

}  // namespace

int main(int argc, char** argv) {
  std::map<int, Scene> scenes;
  benchmark::RegisterBenchmark("Frame", [&](benchmark::State& state) { Frame(state, scenes); })->Arg(1000)->Arg(10000);
  return RunBenchmarks(argc, argv,
                       {{"A frame with 10,000 generators, over one with 1,000", "Frame/10000", "Frame/1000", 12}});
}
