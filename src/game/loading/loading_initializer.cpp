/*
 * Runs one loading group per attempt and waits for its end. A failure opens the retry popup, whose
 * confirm button either starts the same routine afresh or runs the failed step's own callback.
 * Timings are logged after each attempt, and again when the component is destroyed.
 */
#include "game/loading/loading_initializer.h"

#include "base/log.h"
#include "game/loading/loading_manager.h"
#include "game/services/benchmark_manager.h"
#include "game/services/i18n.h"
#include "game/ui/loading/loading_screen_popup.h"

namespace qf::game {

Routine LoadingInitializer::Load() {
  const auto group = m_loadingManager->Load(m_useGameGroup ? "game" : "loading");
  if (!m_useGameGroup) m_loadingScreen->Show({LoadingScreenStates::Initial, group}, true);
  co_await Until([&] { return group->IsDone(); });

  LogBenchmark();
  if (group->IsSuccess()) co_return;
  // A failed group keeps its index on the step that failed, so current() is not null here.
  if (m_retryScreen) OfferRetry(*group->current());
  LogError("Loading of group {0} Scene finished with error! Message: {1}", sceneName(), group->FailMessage());
}

void LoadingInitializer::OfferRetry(const LoadingOperation& failed) {
  auto retry = failed.FailCallback();
  if (!retry) retry = lifetime().Guard([this] { RetryDownload(); });
  m_retryScreen->Show({.title = failed.FailTitle(),
                       .topMessage = failed.FailDescription(),
                       .confirmText = m_i18N->GetOrDefault("loading.retry_screen.retry", "Retry"),
                       .onConfirm = std::move(retry)});
}

void LoadingInitializer::LogBenchmark() const {
  // The prefix, such as "Game:", has to match the start of the step keys, which
  // LoadingOperationGroup builds from the current scene's name.
  LogInfo("[Benchmark]: Full load of scene {0} took {1} ms", sceneName(),
          m_benchmarkManager->ElapsedGroupTime(Format("{0}:", sceneName())));
  if (m_useGameGroup) LogInfo(m_benchmarkManager->GetReport());
}

}  // namespace qf::game
