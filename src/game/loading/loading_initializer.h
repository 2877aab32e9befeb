/*
 * Declares the component that begins loading as soon as it starts itself, and whose one described
 * flag chooses both the group to run and the scene name used in the logs.
 */
#pragma once

#include "engine/scene/component.h"

namespace qf::game {

class BenchmarkManager;
class I18N;
class LoadingManager;
class LoadingOperation;
class LoadingScreen;
class LoadingScreenPopup;

/// Runs its scene's loading group: "loading" behind the loading screen, or "game" unseen.
class LoadingInitializer final : public Component {
 public:
  void Describe(Fields& f) override { f("m_useGameGroup", m_useGameGroup); }

  // Serves the first attempt as well as a retry. Calling it while a group is still running makes
  // LoadingManager::Load throw.
  void RetryDownload() { StartRoutine(Load()); }

 private:
  void OnStart() override { RetryDownload(); }
  void OnDestroyed() override { LogBenchmark(); }

  Routine Load();
  void OfferRetry(const LoadingOperation& failed);
  void LogBenchmark() const;
  [[nodiscard]] std::string_view sceneName() const { return m_useGameGroup ? "Game" : "Loading"; }

  bool m_useGameGroup = false;
  Injected<LoadingManager> m_loadingManager{this};
  Injected<I18N> m_i18N{this};
  Injected<BenchmarkManager> m_benchmarkManager{this};
  Injected<LoadingScreenPopup> m_retryScreen{this};
  Injected<LoadingScreen> m_loadingScreen{this};
};

}  // namespace qf::game
