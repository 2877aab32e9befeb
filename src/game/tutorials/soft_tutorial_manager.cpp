#include "game/tutorials/soft_tutorial_manager.h"

#include "cranwork/economy/generator.h"
#include "cranwork/economy/generator_states.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/generator_goals.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/ui/button.h"
#include "game/model/active_content.h"
#include "game/services/settings_manager.h"
#include "game/services/tutorials.h"
#include "game/tutorials/lookups.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/screens/screen_signals.h"
#include "game/world/camera/pardel_camera.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/panel/ui_generator_panel.h"

namespace qf::game {
namespace {

/// The band of the screen in which the town shows between the dock and the goals, from the foot, in parts of its
/// height.
constexpr float kInSightFrom = 0.24f;
constexpr float kInSightTo = 0.8f;
/// How far inside the band the town brings a hinted button back.
constexpr float kInsideBand = 0.06f;

template <class T>
bool Is(const cranwork::GoalData& goal) {
  return dynamic_cast<const T*>(&goal) != nullptr;
}

}  // namespace

void SoftTutorialManager::OnCreated() { m_lastShowTime = Now(); }

void SoftTutorialManager::OnStart() {
  m_delay = m_settingsReader->Get(SOFT_TUTORIAL_DELAY, 4.0f);
  m_stageIndex = m_settingsReader->Get(SOFT_TUTORIAL_MAX_STAGE, 1) - 1;

  using namespace cranwork;
  lifetime() += m_eventManager->Subscribe<IncrementGeneratorUnitPlayerEvent>([this] { MarkActivity(); });
  lifetime() += m_eventManager->Subscribe<CollectFromGeneratorPlayerEvent>([this] { MarkActivity(); });
  lifetime() += m_eventManager->Subscribe<GeneratorStateChangedEvent>([this](const GeneratorStateChangedEvent& event) {
    if (event.currentState == GeneratorStateType::WaitToCollect && !m_isAddFriendsGoal) MarkActivity();
  });
  lifetime() += app().signalBus().Subscribe<OnScreenBeforeShowSignal>([this] { MarkActivity(); });
  lifetime() += app().signalBus().Subscribe<OnScreenAfterHideSignal>([this] { MarkActivity(); });
}

void SoftTutorialManager::OnFrame() {
  if (app().time().frameCount() % kFramesBetweenTests != 0) return;
  if (m_isActive) return KeepHintInSight();
  if (!MayHint()) return;
  const auto& stage = m_content->currentStage();
  if (!stage) return;
  for (const auto& goal : stage->activeGoals()) {
    if (!goal || goal->canClaim()) continue;
    const cranwork::GoalData& data = goal->goalData();
    m_isCollectGoal =
        Is<cranwork::CollectFromGeneratorTypeGoalData>(data) || Is<cranwork::CollectCurrencyTypeGoalData>(data);
    m_isAddFriendsGoal = Is<cranwork::GetGeneratorUnitsForGeneratorTypeGoalData>(data) ||
                         Is<cranwork::GetTotalGeneratorUnitsGoalData>(data);
    m_isBuyGeneratorGoal = Is<cranwork::BuyGeneratorTypeGoalData>(data);
    if (m_isBuyGeneratorGoal || m_isCollectGoal) TryHint(Hint::Collect);
    if (m_isAddFriendsGoal || m_isBuyGeneratorGoal) TryHint(Hint::AddUnits);
  }
}

void SoftTutorialManager::KeepHintInSight() {
  Button* button = m_hinted.get();
  if (!button) {
    m_isActive = false;
    return;
  }
  const float y = ScreenRect(button->node()).center().y / app().renderer().screenSize().y;
  if (y >= kInSightFrom && y <= kInSightTo) {
    m_outOfSightSince.reset();
    return;
  }
  // The town that the player has just moved is left where it is for as long as a hint would wait.
  if (!m_outOfSightSince) m_outOfSightSince = Now();
  if (Now() - *m_outOfSightSince < m_delay || !MayHint()) return;
  // Only as far as brings the button just inside the band, so that what the player turned to, such as a building
  // just opened above, stays in sight beside it. The camera stands at the middle of a screen that spans twice its
  // orthographic size.
  const float to = y > kInSightTo ? kInSightTo - kInsideBand : kInSightFrom + kInsideBand;
  const float above = (0.5f - to) * 2 * m_pardelCamera->camera().orthographicSize();
  m_pardelCamera->MoveToObject(button->node(), above, 1);
  m_outOfSightSince.reset();
}

bool SoftTutorialManager::MayHint() const {
  if (Now() - m_lastShowTime < m_delay) return false;
  if (m_content && m_content->currentStageIndex() > m_stageIndex) return false;
  return !m_tutorialManager->HasActiveTutorial() && !m_activeContent->IsEvent();
}

void SoftTutorialManager::TryHint(Hint hint) {
  const auto& stage = m_content->currentStage();
  if (m_isActive || !stage) return;
  const auto& generators = stage->generatorEntities();
  for (auto it = generators.rbegin(); it != generators.rend(); ++it) {
    const cranwork::GeneratorEntity& generator = **it;
    if (!generator.IsBought()) continue;
    if (hint == Hint::Collect ? !generator.CanCollect() : !generator.CanIncrementGeneratorUnit(1)) continue;
    UIGeneratorPanel* controls = ControlsOf(*m_generatorPanelManager, generator.generatorData().id());
    if (!controls) return;
    Button& button = hint == Hint::Collect ? controls->CollectButton() : controls->AddUnitsButton();
    m_tutorialPointer->SetSoftTutorial(button, [this] { CompleteSoftTutorial(); });
    m_pardelCamera->MoveToObject(button.node(), 0, 1);
    m_hinted = &button;
    m_isActive = true;
    return;
  }
}

void SoftTutorialManager::CompleteSoftTutorial() {
  MarkActivity();
  m_hinted = nullptr;
  m_isActive = false;
}

void SoftTutorialManager::MarkActivity() { m_lastShowTime = Now(); }

double SoftTutorialManager::Now() const { return app().time().realTime(); }

}  // namespace qf::game
