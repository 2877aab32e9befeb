/*
 * Turns the step names of a loading group into step objects and runs them one by one, timing and
 * reporting each. A watchdog routine runs beside a step that has a timeout and fails the group
 * when progress stalls. The index of the current step carries the outcome: past the end it means
 * success, while after a failure it stays on the failed step. The manager reads it on the next
 * call to leave out what has already succeeded.
 */
#include "game/loading/loading_manager.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/scene/scenes.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/analytics/game_analytics.h"
#include "game/services/assets/resources.h"
#include "game/services/benchmark_manager.h"
#include "game/services/device_prefs.h"
#include "game/services/game_settings.h"

namespace qf::game {
namespace {

// Takes the object's dynamic type, not LoadingOperation. The result must equal the name used in
// the settings, or a retry would repeat steps that had succeeded.
std::string NameOf(const LoadingOperation& operation) { return TypeName(typeid(operation)); }

}  // namespace

LoadingOperationGroup::LoadingOperationGroup(Container& container, LoadingArguments& arguments, Operations operations)
    : Injectable(container),
      m_loadingArguments(arguments),
      m_loadingOperations(std::move(operations)),
      m_sceneName(app().scenes().currentName()) {}

void LoadingOperationGroup::Begin() { app().routines().Start(m_lifetime, RunSteps()); }

// With four steps, the second of them half done, this gives (1 + 0.5) / 4 = 0.375. An empty or
// finished group gives 1, which also avoids a division by zero.
float LoadingOperationGroup::Progress() const {
  if (!current()) return 1;
  if (current()->HasOwnBar()) return current()->Progress();
  return (static_cast<float>(m_current) + current()->Progress()) / static_cast<float>(m_loadingOperations.size());
}

const LoadingOperation* LoadingOperationGroup::current() const {
  return m_current < m_loadingOperations.size() ? m_loadingOperations[m_current].get() : nullptr;
}

// The group ends in the frame of its last step, and so before the change of scene that this may ask for.
Routine LoadingOperationGroup::RunSteps() {
  for (; current(); ++m_current) {
    co_await NextFrame();
    BeginStep();
    try {
      co_await m_loadingOperations[m_current]->Load(m_loadingArguments);
    } catch (const std::exception& failure) {
      Fail(failure.what());
      co_return;
    }
    const auto seconds = static_cast<float>(EndStep());
    m_analyticsListener->OnLoadingOperationCompleted(m_sceneName, static_cast<int>(m_current), seconds);
    ReportStep(seconds, "Complete");
  }
  m_isDone = true;
  app().preferences().SetFloat(TIMEOUT_VALUE, DEFAULT_TIMEOUT_VALUE);
}

// Counted in frames' time, so that a spell in the background is not taken for a stall.
Routine LoadingOperationGroup::WatchForTimeout() {
  Preferences& preferences = app().preferences();
  const float timeout = DevicePrefsUtility(preferences)
                            .GetFloatIn(TIMEOUT_VALUE, DEFAULT_TIMEOUT_VALUE, DEFAULT_TIMEOUT_VALUE, MAX_TIMEOUT_VALUE);
  // Starting from -1 lets the first check pass even at progress 0, so a step gets at least one
  // full timeout. A step that reports no progress gets exactly one. The samples are of the group's
  // progress: among ten steps without their own bars, a step must advance by more than 0.05 per
  // timeout to move it by more than 0.005.
  for (float before = -1; std::abs(Progress() - before) > MIN_PROGRESS_VALUE;) {
    before = Progress();
    const double end = app().time().unscaledTime() + timeout;
    co_await Until([&] { return app().time().unscaledTime() >= end; });
  }
  // Successive timeouts raise the stored limit from 30 to 40, 50 and 60 seconds, where it stays. A
  // group that completes sets it back to 30.
  if (timeout + TIMEOUT_INCREMENT_VALUE <= MAX_TIMEOUT_VALUE) {
    preferences.SetFloat(TIMEOUT_VALUE, timeout + TIMEOUT_INCREMENT_VALUE);
  }
  Fail(Format("{0} made no progress for {1} s", NameOf(*current()), timeout));
}

void LoadingOperationGroup::BeginStep() {
  m_benchmarkKey = m_sceneName + ':' + NameOf(*current());
  m_benchmarkManager->StartNew(m_benchmarkKey);
  ReportStep(0, "Start");
  if (current()->HasTimeout()) m_watchdog = app().routines().Start(m_lifetime, WatchForTimeout());
}

double LoadingOperationGroup::EndStep() {
  m_watchdog.Stop();
  m_benchmarkManager->Stop(m_benchmarkKey);
  const Millis elapsed = m_benchmarkManager->ElapsedTime(m_benchmarkKey);
  LogInfo("[Benchmark]: ({0} Took {1} ms", m_benchmarkKey, elapsed);
  return static_cast<double>(elapsed) / kSecond;
}

void LoadingOperationGroup::ReportStep(float seconds, std::string_view action) {
  m_analytics->SendLoadingOperationCompletedEvent(m_sceneName, static_cast<int>(m_current), m_benchmarkKey, seconds,
                                                  action);
}

// Left running, a step that has timed out could finish later, and replace a save that is in use by then.
void LoadingOperationGroup::Fail(std::string message) {
  // The step is timed while the index still points at it. Ending the lifetime then stops the
  // routines started on it, so no further step begins after a timeout. The done flag is set last,
  // when the message is already in place for whoever waits on it.
  EndStep();
  m_lifetime.End();
  m_loadingOperations[m_current]->Cancel();
  m_failMessage = std::move(message);
  m_isDone = true;
}

std::shared_ptr<const LoadingOperationGroup> LoadingManager::Load(std::string_view groupName) {
  if (IsLoading() || IsLoaded()) throw Error("A loading manager runs one group at a time, and none after a success");
  // Past the check above, an existing group can only be a failed one. If B failed in A, B, C, then
  // A is remembered here and the new group holds B and C. The set grows over repeated retries.
  if (m_loadingOperationGroup) {
    for (const auto& operation : m_loadingOperationGroup->succeeded()) m_loadedTypes.insert(NameOf(*operation));
  }

  const auto settings = LoadResource<LoadingSettings>(app(), LoadingSettings::kResourceName);
  LoadingOperationGroup::Operations operations;
  for (const std::string& type : settings.GetLoadOrder(groupName)) {
    if (!m_loadedTypes.contains(type)) operations.push_back(m_factory->Create(type, container()));
  }
  // Mounted once and kept, so changes that steps make to the arguments carry over to a retry.
  // Groups hold a reference to this object, so it must outlive them.
  if (!m_loadingArguments) m_loadingArguments = settings.MountArgs(m_gameSettings->serverUrl);

  m_loadingOperationGroup = container().Make<LoadingOperationGroup>(*m_loadingArguments, std::move(operations));
  m_loadingOperationGroup->Begin();
  return m_loadingOperationGroup;
}

}  // namespace qf::game
