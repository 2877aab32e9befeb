#pragma once

#include <optional>
#include <set>

#include "game/loading/loading_operation.h"
#include "game/ui/loading/loading_screen.h"

namespace qf::game {

class AnalyticsExtensions;
class BenchmarkManager;
class LoadSceneAnalyticsListener;
struct GameSettings;

/// One run of some steps, strictly one after another. The first failure ends it.
class LoadingOperationGroup final : public Injectable, public ILoadingProgress {
 public:
  using Operations = std::vector<std::shared_ptr<LoadingOperation>>;

  // A step whose progress stands still for this many seconds has failed. Each such failure grants the next run more.
  static constexpr const char* TIMEOUT_VALUE = "timeout_value";
  static constexpr float DEFAULT_TIMEOUT_VALUE = 30;
  static constexpr float TIMEOUT_INCREMENT_VALUE = 10;
  static constexpr float MAX_TIMEOUT_VALUE = 60;
  static constexpr float MIN_PROGRESS_VALUE = 0.005f;

  LoadingOperationGroup(Container& container, LoadingArguments& arguments, Operations operations);

  void Begin();

  [[nodiscard]] bool IsDone() const override { return m_isDone; }
  [[nodiscard]] bool IsSuccess() const { return m_isDone && !current(); }
  [[nodiscard]] float Progress() const override;
  [[nodiscard]] std::string DisplayMessage() const override { return current() ? current()->DisplayMessage() : ""; }
  /// For the log; the player is shown the failed step's own texts.
  [[nodiscard]] const std::string& FailMessage() const { return m_failMessage; }

  /// The step that is running or has failed; none after a success.
  [[nodiscard]] const LoadingOperation* current() const;
  [[nodiscard]] std::span<const std::shared_ptr<LoadingOperation>> succeeded() const {
    return std::span(m_loadingOperations).first(m_current);
  }

 private:
  Routine RunSteps();
  Routine WatchForTimeout();
  void BeginStep();
  double EndStep();
  void ReportStep(float seconds, std::string_view action);
  void Fail(std::string message);

  LoadingArguments& m_loadingArguments;
  Operations m_loadingOperations;
  std::size_t m_current = 0;
  bool m_isDone = false;
  std::string m_failMessage;
  std::string m_sceneName;
  std::string m_benchmarkKey;
  RoutineHandle m_watchdog;
  Injected<BenchmarkManager> m_benchmarkManager{this};
  Injected<LoadSceneAnalyticsListener> m_analyticsListener{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Lifetime m_lifetime;
};

/// Runs a scene's group of steps, and after a failure runs again those that have not succeeded.
class LoadingManager final : public Injectable {
 public:
  using Injectable::Injectable;

  [[nodiscard]] bool IsLoading() const { return m_loadingOperationGroup && !m_loadingOperationGroup->IsDone(); }
  [[nodiscard]] bool IsLoaded() const { return m_loadingOperationGroup && m_loadingOperationGroup->IsSuccess(); }

  /// Throws during a run, and after a successful one.
  std::shared_ptr<const LoadingOperationGroup> Load(std::string_view groupName);

 private:
  Injected<LoadingOperationFactory> m_factory{this};
  Injected<GameSettings> m_gameSettings{this};
  std::optional<LoadingArguments> m_loadingArguments;
  std::set<std::string> m_loadedTypes;
  std::shared_ptr<LoadingOperationGroup> m_loadingOperationGroup;
};

}  // namespace qf::game
