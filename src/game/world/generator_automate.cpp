/*
 * Shows a button over a generator that can be automated, and opens the automation screen when it
 * is clicked. SetGenerator comes first: it stores the generator, subscribes to the events that can
 * change the button and draws the first state. UpdateAutomateButton decides whether the node is on
 * at all, while UpdateLook only chooses between the two containers.
 */
#include "game/world/generator_automate.h"

#include "base/log.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/ui/button.h"
#include "game/model/active_content.h"
#include "game/services/audio_manager.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/world/world_signals.h"

namespace qf::game {

void GeneratorAutomate::Describe(Fields& f) {
  f("m_button", m_button);
  f("m_activeContainer", m_activeContainer);
  f("m_inactiveContainer", m_inactiveContainer);
  f("m_automateButtonSound", m_automateButtonSound);
}

void GeneratorAutomate::SetGenerator(GeneratorPtr generator) {
  using namespace cranwork;
  // A null generator leaves the component as it was, with no click handler and no events.
  if (!generator) return LogError("Error while setting generator. Generator is null");
  m_generator = std::move(generator);
  lifetime() += m_button->onClick().Subscribe([this] { OpenScreen(); });

  // A generator already in AutoCollect needs none of these events, since its button stays off.
  if (m_generator->generatorStateType() != GeneratorStateType::AutoCollect) {
    m_untilAutomated += m_eventManager->Subscribe<CurrencyChangedEvent>([this] { UpdateLook(); });
    m_untilAutomated += m_eventManager->Subscribe<UpgradeCurrencyPlayerEvent>([this] { UpdateLook(); });
    m_untilAutomated += m_eventManager->Subscribe<BuyGeneratorPlayerEvent>([this] { OnBought(); }, m_generator);
    m_untilAutomated += m_eventManager->Subscribe<AutomateGeneratorPlayerEvent>([this](const auto& event) {
      if (event.generatorEntity()->generatorData().id() != m_generator->generatorData().id()) return;
      UpdateAutomateButton();
      // This comes last because it also drops the subscription whose handler is running.
      m_untilAutomated.End();
    });
  }
  UpdateAutomateButton();
}

void GeneratorAutomate::UpdateAutomateButton() {
  if (!m_generator) return;
  // Outside event content, the stage at index 0 keeps the button off even for a bought generator;
  // from index 1 on it may show.
  const bool introduced = m_activeContent->IsEvent() || m_content->currentStageIndex() > 0;
  node().SetActive(introduced && m_generator->IsBought() && !m_generator->IsAutomated());
  UpdateLook();
}

/// A generator is celebrated only the first time that it is ever bought, so that cannot be what shows the button.
void GeneratorAutomate::OnBought() {
  app().routines().Start(
      lifetime(), After(Until([this] { return !m_feedbackManager->IsPlaying(); }), [this] { UpdateAutomateButton(); }));
}

void GeneratorAutomate::UpdateLook() {
  // The state is tested first, so CanAutomate is not asked of a generator that has none.
  const bool possible = m_generator->generatorState() && m_generator->CanAutomate();
  m_activeContainer->SetActive(possible);
  m_inactiveContainer->SetActive(!possible);
}

void GeneratorAutomate::OpenScreen() {
  // The screen is about the first requirement; a generator without one has nothing to show there.
  if (m_generator->generatorBalanceData()._upgradeableCurrencyAutomationRequirements.empty()) return;
  m_audioManager->PostEvent(m_automateButtonSound);
  app().signalBus().Fire(OpenAutomateGeneratorScreenSignal{m_generator});
}

}  // namespace qf::game
