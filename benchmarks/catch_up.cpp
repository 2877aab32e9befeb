// Catching up costs the same however long the player was away.

#include <unistd.h>

#include "base/format.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/testing/headless_game.h"
#include "cranwork/testing/idle_content.h"
#include "ratio.h"

namespace {

using namespace qf;
using namespace qf::cranwork;

constexpr int kGenerators = 100;

/// Times the return from the background: the catch-up, and the write pass that falls due in it.
void Away(benchmark::State& state, Millis absence) {
  const Path folder = std::filesystem::temp_directory_path() / Format("quillfens-catch-up-{0}", ::getpid());
  {
    DummyOutside outside;
    const HeadlessGame game(outside, folder, {MakeIdleContent("fen", kGenerators)});
    AutomateGenerators(game.dependencyContainer());

    for (auto _ : state) {
      state.PauseTiming();
      outside.listener.SendApplicationPaused(true);
      outside.deviceClock.SetUtcNow(outside.deviceClock.UtcNow() + absence);
      state.ResumeTiming();
      outside.listener.SendApplicationPaused(false);
    }

    const Millis secondsAway = absence / kSecond;
    const auto expected = static_cast<double>(kGenerators * state.iterations() * secondsAway);
    if (game.context().Resolve<CurrencyManager>().GetCurrencyAmount("coins") != expected) {
      state.SkipWithError("the time away was not paid in full");
    }
  }
  std::filesystem::remove_all(folder);
}

// A fixed count, so that the years stay within the calendar.
BENCHMARK_CAPTURE(Away, minute, kMinute)->Iterations(100);
BENCHMARK_CAPTURE(Away, year, 365 * kDay)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarks(
      argc, argv,
      {{"Catching up a year, over a minute", "Away/year/iterations:100", "Away/minute/iterations:100", 1.5}});
}
