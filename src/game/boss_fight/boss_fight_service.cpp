/*
 * Opens the confirmation when the ascend button's signal arrives, and starts a fight on
 * `StartBossFightSignal`. The screen is made at the first fight and shown again at later ones,
 * each time with a new controller, so that no score carries over.
 */
#include "game/boss_fight/boss_fight_service.h"

#include "base/log.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/boss_fight/boss_fight_dialogs.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/boss_fight/boss_fight_screen_controller.h"
#include "game/goals/goal_panel.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

void BossFightService::Initialize() {
  SignalBus& signals = app().signalBus();
  m_lifetime +=
      signals.Subscribe<OnAscendButtonClickedSignal>([this] { m_screens->Open<BossFightConfirmationScreen>(); });
  m_lifetime += signals.Subscribe<StartBossFightSignal>([this](const auto& fight) { StartFight(fight); });
}

void BossFightService::StartFight(StartBossFightSignal fight, bool isDebug) {
  // The controller is made for the current stage, so without one no screen is shown. The callback
  // still runs, or whoever waits for the fight's end would go on waiting.
  if (!container().Resolve<cranwork::Content>().currentStage()) {
    LogError("A boss fight was asked for between two stages.");
    return CallOnce(fight.onFinished);
  }
  if (!m_screen) {
    Node& node = Template::Named(app(), "boss_fight/screen")->InstantiateInactive(*m_screensCanvas->parent());
    m_screen = node.Get<BossFightScreen>();
  }
  m_screen->Show(container().Make<BossFightScreenController>(isDebug), std::move(fight));
}

void BossFightService::ForceFinish() {
  if (!shownScreen()) return LogWarning("BossFightScreen is not open");
  m_screen->ForceFinish();
}

BossFightScreen* BossFightService::shownScreen() const {
  return m_screen && m_screen->isShowing() ? m_screen.get() : nullptr;
}

}  // namespace qf::game
