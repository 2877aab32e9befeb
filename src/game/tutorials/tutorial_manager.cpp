#include "game/tutorials/tutorial_manager.h"

#include <algorithm>

#include "cranwork/progression/content.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/story/story_events.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/scenes.h"
#include "game/model/game_host.h"
#include "game/model/game_signals.h"
#include "game/services/entity_lookups.h"
#include "game/services/settings_manager.h"
#include "game/tutorials/tutorial.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

/// The last lesson of the main game, unless the settings name another: its end counts as the end of the teaching.
constexpr char kLastTutorialOfTheGame[] = "tutorial_first_time_skip";

}  // namespace

void TutorialManager::Initialize() {
  SignalBus& signals = app().signalBus();
  m_lifetime += signals.Subscribe<OnFrameworkBoundSignal>([this](const auto& signal) { Follow(signal.container); });
  m_lifetime += signals.Subscribe<OnCreateWorldCompletedSignal>([this] {
    m_isCompletedWorld = true;
    // One that was running starts over, since what it pointed at has been rebuilt.
    if (HasActiveTutorial()) RunFirst();
  });
  m_lifetime += app().scenes().changing().Subscribe([this] { Forget(); });
}

void TutorialManager::Dispose() {
  m_lifetime.End();
  m_whileBound.End();
  Forget();
}

void TutorialManager::Follow(cranwork::DependencyContainer& framework) {
  m_whileBound.End();
  auto& events = framework.Resolve<cranwork::IEventManager>();
  m_whileBound += events.Subscribe<cranwork::StageSelectedEvent>([this, &framework] {
    Init(framework);
    CheckActiveTutorial();
  });
  m_whileBound += events.Subscribe<cranwork::PreClearContentEvent>([this] { Forget(); });
}

void TutorialManager::Forget() {
  m_activeTutorials.clear();
  m_tutorials.clear();
  m_isCompletedWorld = m_isRunning = false;
}

void TutorialManager::Init(cranwork::DependencyContainer& framework) {
  m_tutorials = framework.Resolve<cranwork::ILoaderService>().LoadAllEntitiesOfType<BaseTutorial, TutorialData>();
}

void TutorialManager::CheckActiveTutorial() {
  for (BaseTutorial* tutorial : PendingOldestFirst()) tutorial->Enqueue();
}

std::vector<BaseTutorial*> TutorialManager::PendingOldestFirst() const {
  std::vector<BaseTutorial*> pending;
  for (const auto& tutorial : m_tutorials) {
    if (tutorial->isPending()) pending.push_back(tutorial.get());
  }
  std::ranges::stable_sort(pending, {}, [](const auto* each) { return each->tutorialSavedData().activeTimeSpam(); });
  return pending;
}

const ITutorial* TutorialManager::GetTutorial(std::string_view tutorialId) const {
  const auto found = std::ranges::find(m_tutorials, tutorialId, &BaseTutorial::tutorialId);
  return found != m_tutorials.end() ? found->get() : nullptr;
}

const ITutorial* TutorialManager::GetTutorialOfKind(std::string_view kind) const {
  const auto found = std::ranges::find(m_tutorials, kind, &BaseTutorial::kind);
  return found != m_tutorials.end() ? found->get() : nullptr;
}

const ITutorial* TutorialManager::GetCurrentTutorial() const {
  const auto pending = PendingOldestFirst();
  return pending.empty() ? nullptr : pending.front();
}

void TutorialManager::AddTutorial(const std::string& tutorialId, std::function<void()> action) {
  if (!m_activeTutorials.TryAdd(tutorialId, std::move(action))) return;
  if (m_activeTutorials.size() == 1 && m_isCompletedWorld) RunFirst();
}

void TutorialManager::RemoveTutorial(const std::string& tutorialId) {
  // A run that ends a second time, or after its queue ended with the scene, must not restart the one now running.
  if (!m_activeTutorials.contains(tutorialId)) return;
  auto& framework = app().scenes().container().Resolve<cranwork::DependencyContainer>();
  const OnTutorialStepSignal step{framework.ResolveShared<cranwork::Content>(), tutorialId,
                                  m_settingsReader->Get("last_tutorial", kLastTutorialOfTheGame)};
  AllowBackKey(true);
  m_isRunning = false;
  m_activeTutorials.erase(step.currentTutorialId);
  app().signalBus().Fire(step);

  if (HasActiveTutorial()) {
    // A listener may have queued one, which is then running already.
    if (!m_isRunning) RunFirst();
  } else if (!IsMainGame(step.content.get())) {
    framework.Resolve<cranwork::IEventManager>().Send<cranwork::PlotPointSetPlaybackAvailabilityEvent>(false);
  }
}

void TutorialManager::RunFirst() {
  // The run may end inside the call: that erases the entry, and frees the back key again.
  const auto action = m_activeTutorials.begin()->second;
  m_isRunning = true;
  AllowBackKey(false);
  action();
}

void TutorialManager::AllowBackKey(bool allow) const {
  app().scenes().container().Resolve<ScreenManager>().SetAllowHideUsingEscape(allow);
}

}  // namespace qf::game
