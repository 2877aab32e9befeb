/*
 * Runs the celebrations of the buildings through the feedback queue and blocks input while one
 * plays. Controllers register themselves and call Enqueue; when FeedbackManager reaches the
 * action, Begin hides the HUD, disables input and hands the moment to its controller. The
 * controller calls Unlock at the end, which undoes this and tells the queue to go on.
 * m_isRunningAnimation marks the time between and must be cleared only together with giving input
 * back.
 */
#include "game/world/hero_moment_manager.h"

#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "engine/scene/references.h"
#include "engine/ui/input.h"
#include "game/services/audio_manager.h"
#include "game/services/tutorials.h"
#include "game/ui/celebration.h"
#include "game/ui/effects/explosion_manager.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/hero_moment.h"

namespace qf::game {

void GeneratorHeroMomentManager::Describe(Fields& f) {
  f("m_canvasGroup", m_canvasGroup);
  f("m_soundEvent", m_soundEvent);
}

void GeneratorHeroMomentManager::InstallBindings(Container& container) {
  container.BindInstance(*this);
  // Bound under an id of its own, by which EpicCharacterView asks for the same CanvasGroup.
  container.BindInstance(*m_canvasGroup, std::string(kHudId));
}

void GeneratorHeroMomentManager::OnCreated() {
  lifetime() += app().signalBus().Subscribe<IsCelebratingQuery>(
      [this](const IsCelebratingQuery& query) { query.answer |= m_isRunningAnimation; });
}

void GeneratorHeroMomentManager::OnDestroyed() {
  // Input outlives the scene.
  if (std::exchange(m_isRunningAnimation, false)) app().input().SetEnabled(true);
}

void GeneratorHeroMomentManager::Register(GeneratorHeroMomentAnimationController& controller) {
  m_heroMomentControllers.emplace_back(controller);
}

void GeneratorHeroMomentManager::Enqueue(HeroMomentDef moment) {
  ++m_animationPendingAmount;
  m_feedbackManager->DoFeedback(lifetime().Guard([this, moment = std::move(moment)] {
    // Set before the routine starts, because Begin may wait a frame and IsCelebratingQuery must
    // already be answered with true. Unlock also returns early without it.
    m_isRunningAnimation = true;
    --m_animationPendingAmount;
    StartRoutine(Begin(moment));
  }));
}

void GeneratorHeroMomentManager::CurrencyObtained(const cranwork::UpgradeableCurrency& card) {
  // The loop runs over a copy, so a controller that registers meanwhile cannot invalidate it.
  // Handles that have become empty are skipped.
  for (const auto& controller : std::vector(m_heroMomentControllers)) {
    if (controller) controller->CurrencyObtained(card);
  }
}

Routine GeneratorHeroMomentManager::Begin(HeroMomentDef moment) {
  m_canvasGroup->SetAlpha(0);
  // One frame and no more, whatever is still in the way then.
  if (IsAnythingInTheWay()) co_await NextFrame();

  app().input().SetEnabled(false);
  m_audioManager->PostEvent(m_soundEvent);
  app().signalBus().Fire(OnHeroMomentSignal{.running = true});
  try {
    // Hidden before Play, which schedules its return for when the feedback is over.
    moment.Controller->HideAutomateButton();
    moment.Controller->Play(moment);
  } catch (...) {
    // Or the game would be left without input.
    Unlock();
    throw;
  }
}

bool GeneratorHeroMomentManager::IsAnythingInTheWay() const {
  // Any one of these is enough to make Begin wait its frame.
  return m_screenManager->AnyScreenShown() || m_explosionManager->IsExploding() ||
         m_explosionManager->IsPunchAnimationRunning() || m_tutorialManager->HasActiveTutorial();
}

void GeneratorHeroMomentManager::Unlock() {
  // Cleared before the queue goes on, whose next action may set it again.
  if (!std::exchange(m_isRunningAnimation, false)) return;
  app().input().SetEnabled(true);
  m_canvasGroup->SetAlpha(1);
  app().signalBus().Fire(OnHeroMomentSignal{.running = false});
  // Last, so that the next moment starts with input, HUD and signal already back in their normal
  // state.
  m_feedbackManager->FinishedFeedback();
}

}  // namespace qf::game
