/*
 * Runs the button that buys more units of one generator. `Init` comes first, since it supplies the
 * generator and subscribes to the events. Changes of currency, modifiers or the maximum setting
 * all lead to one refresh, which works out a count and derives the price, label, progress and look
 * of the button from it. A press works the count out anew and passes it to the generator, and the
 * player event for the increment shows the rewards.
 */
#include "game/world/panel/add_units_button.h"

#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/motion/animator.h"
#include "engine/ui/slider.h"
#include "game/model/game_events.h"
#include "game/services/audio_manager.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/player_settings.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/widgets/state_buttons.h"
#include "game/world/panel/multiplier_animation.h"
#include "game/world/panel/ui_generator_panel.h"
#include "game/world/panel/units_slider.h"

namespace qf::game {

void UIGeneratorPanelAddUnitsButton::Describe(Fields& f) {
  f("m_progressContainer", m_progressContainer);
  f("m_incrementSlider", m_incrementSlider);
  f("m_addUnitsCostText", m_addUnitsCostText);
  f("m_addUnitsCountText", m_addUnitsCountText);
  f("m_bottomContainerTransform", m_bottomContainerTransform);
  f("m_multiColorImage", m_multiColorImage);
  f("m_animator", m_animator);
  f("m_enabledAnimationClip", m_enabledAnimationClip);
  f("m_enabledClipSleepTime", m_enabledClipSleepTime);
  f("m_multiplierAnimation", m_multiplierAnimation);
}

MultiColorButton& UIGeneratorPanelAddUnitsButton::button() const {
  return *Handle<MultiColorButton>(node().Get<MultiColorButton>());
}

void UIGeneratorPanelAddUnitsButton::Init(GeneratorPtr generator) {
  m_generator = std::move(generator);
  button().SetListener([this] { AddUnits(); });
  // The subscriptions belong to this component's lifetime, because their callbacks hold `this`.
  lifetime() += m_eventManager->Subscribe<cranwork::CurrencyChangedEvent>([this] { UpdateInformations(); });
  lifetime() += m_eventManager->Subscribe<SettingsUseMaxUpgradeChangedEvent>([this] { UpdateInformations(); });
  // A discount changes the price while every amount stays as it is.
  lifetime() += m_eventManager->Subscribe<cranwork::ModifierIndexChangedEvent>([this] { UpdateInformations(); });
  lifetime() += m_eventManager->Subscribe<cranwork::IncrementGeneratorUnitPlayerEvent>(
      [this](const auto& event) { ShowRewards(event); }, m_generator);
  // Shows the present state at once instead of waiting for the first event.
  UpdateInformations();
}

int UIGeneratorPanelAddUnitsButton::GetIncrementUnitCount() const {
  if (!m_generator->IsBought() || !m_playerSettings->UseMaxUpgrade()) return 1;
  // In maximum mode the purchase reaches for the next target, or for all that is affordable when
  // no target is left. The lower limit of 1 keeps a price on show: with 0 affordable the label
  // reads "+1" beside the cost of one unit.
  return std::max(1, NextUnitTarget(*m_generator) ? m_economy->GetAffordableUnitsToNextTarget(*m_generator, true)
                                                  : m_economy->GetMaxAffordableUnits(*m_generator, true));
}

void UIGeneratorPanelAddUnitsButton::UpdateInformations() {
  // A generator has no state once its stage has ended, which is before the town goes.
  if (!m_generator || !m_generator->generatorState()) return;
  const bool bought = m_generator->IsBought();
  m_bottomContainerTransform->SetActive(bought);
  m_progressContainer->SetActive(bought);
  if (!bought) return;

  const int count = GetIncrementUnitCount();
  // The check gets the same count as the texts: a count of 5 is checked as 5 units, priced as 5
  // and shown as "+5".
  ShowRefusal(m_eventManager->Check<cranwork::IncrementGeneratorUnitPlayerEvent>(m_generator, count));
  m_addUnitsCostText->SetText(ToDisplayableString(m_economy->GetIncrementGeneratorUnitCost(count, *m_generator, true)));
  m_addUnitsCountText->SetText(Format("+{0}", count));
  m_incrementSlider->SetValue(UnitTargetProgress(*m_generator, count));
}

void UIGeneratorPanelAddUnitsButton::ShowRefusal(cranwork::Refused refused) {
  if (!refused) {
    button().SetBase();
    m_multiColorImage->SetBase();
    // Refreshes come with every change of currency, so a running routine is left alone; starting
    // it anew each time would restart its rhythm. `Beckon` never returns by itself.
    if (isRunning() && m_beckoning.isDone()) m_beckoning = StartRoutine(Beckon());
  } else {
    // The listener keeps its own copy of the refusal, since it is called long after this method
    // has returned. A disabled button still answers a press, with the reason.
    button().SetDisabled([this, refusal = *refused] { Explain(refusal); });
    m_multiColorImage->SetDisabled();
    // The routine stops before the idle state is played, so it cannot trigger the clip again
    // afterwards.
    m_beckoning.Stop();
    m_animator->Play("Idle");
  }
}

Routine UIGeneratorPanelAddUnitsButton::Beckon() {
  // The pause covers the clip and the rest after it: a clip of 0.5 seconds and a sleep time of 2
  // give one beckoning every 2.5 seconds at most. The clip's name also serves as the trigger's, so
  // both must be called the same in the animator.
  const float pause = m_animator->LengthOf(m_enabledAnimationClip) + m_enabledClipSleepTime;
  while (true) {
    // Asked again before each repetition, so the button holds still whenever a feedback is
    // playing.
    co_await Until([this] { return !m_feedbackManager->IsPlaying(); });
    m_animator->SetTrigger(m_enabledAnimationClip);
    co_await Seconds(pause);
  }
}

void UIGeneratorPanelAddUnitsButton::AddUnits() { m_generator->IncrementGeneratorUnit(GetIncrementUnitCount()); }

void UIGeneratorPanelAddUnitsButton::Explain(cranwork::Refusal refusal) {
  // The panel hides the button until the generator is bought, so the price is what the player can meet.
  if (refusal == cranwork::Refusal::CannotAfford)
    m_floatingTextService->Create({m_i18n->Get(NOT_ENOUGH_IDLE_CURRENCY_KEY)});
  // Sounds for every refusal, while the text appears only for a price that cannot be met.
  m_audioManager->PlayLockedSound();
}

void UIGeneratorPanelAddUnitsButton::ShowRewards(const cranwork::IncrementGeneratorUnitPlayerEvent& event) {
  for (const auto& [currencyId, amount] : event.rewardResults) {
    m_floatingTextService->DoFloatingFeedback({.currencyId = currencyId, .amount = amount, .isToExplode = true},
                                              m_multiplierAnimation->length());
  }
}

}  // namespace qf::game
