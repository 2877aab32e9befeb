// What the bus adds to calling its handlers, and that it allocates nothing.

#include <cstdlib>
#include <functional>
#include <new>

#include "base/lifetime.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/event_pools.h"
#include "ratio.h"

namespace {

using namespace qf;
using namespace qf::cranwork;

constexpr int kHandlers = 8;

// Counts every plain `new` in the program, the benchmark library's included, so only the
// difference around a loop tells anything.
std::size_t allocations = 0;

struct AmountEvent final : IEvent {
  double amount = 0;

  void Initialize(double value) { amount = value; }
  EventTypes dispatchAs() const override { return kDispatchAs<AmountEvent>; }
  // Clears the amount, so that a reused event carries nothing over from its last sending.
  void OnReturnToPool() override { amount = 0; }
};

// The handler holds a reference, so `total` must outlive it; both benchmarks declare their totals
// before the handlers.
auto AddTo(double& total) {
  return [&total](const AmountEvent& event) { total += event.amount; };
}

void PlainLoop(benchmark::State& state) {
  double totals[kHandlers] = {};
  std::vector<std::function<void(const AmountEvent&)>> handlers;
  for (double& total : totals) handlers.emplace_back(AddTo(total));
  // Hides the handlers from the optimizer, which could otherwise see through the calls and leave
  // no fair baseline.
  benchmark::DoNotOptimize(handlers);

  AmountEvent event;
  for (auto _ : state) {
    event.Initialize(1);
    for (const auto& handler : handlers) handler(event);
  }
  benchmark::DoNotOptimize(totals);
}

void Bus(benchmark::State& state) {
  EventPools pools;
  pools.AddEventToPool<AmountEvent>();
  EventManager manager(pools);
  // Sent through the interface, with the pointer hidden from the optimizer, so that the virtual
  // calls stay in the measurement.
  IEventManager* bus = &manager;
  benchmark::DoNotOptimize(bus);

  double totals[kHandlers] = {};
  Lifetime lifetime;
  for (double& total : totals) lifetime += bus->Subscribe<AmountEvent>(AddTo(total));

  // The first event of a class finds the channels that it goes to, once.
  bus->Send<AmountEvent>(0.0);
  const std::size_t before = allocations;
  for (auto _ : state) bus->Send<AmountEvent>(1.0);
  if (allocations != before) state.SkipWithError("sending an event allocated");
  benchmark::DoNotOptimize(totals);
}

BENCHMARK(PlainLoop);
BENCHMARK(Bus);

}  // namespace

// Replaces the global operator to count allocations. The deletes below belong with it: memory from
// malloc has to go back through free.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv, {{"An event with 8 handlers, over a loop of 8 functions", "Bus", "PlainLoop", 1.5}});
}
