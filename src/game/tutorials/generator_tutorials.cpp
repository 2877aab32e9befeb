/*
 * Runs the lessons on the town's generators. A lesson first asks whether its action is possible
 * now, then finds the control to tap and points at it; those with two steps pass the next step as
 * the tap's callback. Panels and screens are looked up as late as possible, after any wait. Where
 * a generator, panel or screen is missing, the finish callback is called at once, so that the
 * lesson ends instead of waiting for a tap that cannot come.
 */
#include "game/tutorials/generator_tutorials.h"

#include "cranwork/economy/currency.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "engine/application.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "game/cards/ui_automate_generator_screen.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/tutorials/lookups.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/state_buttons.h"
#include "game/ui/widgets/use_max_upgrade_button.h"
#include "game/world/generator_automate.h"
#include "game/world/generator_panel.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/new_character_screen.h"
#include "game/world/panel/ui_generator_panel.h"

namespace qf::game {

// The control comes as a pointer to one of the panel's getters, so collecting and adding units
// share the lookup, the camera move and the pointing.
void GeneratorTutorial::PointAtControl(const std::string& generatorId, Button& (UIGeneratorPanel::*control)() const,
                                       const FinishCallback& finishCallback) {
  UIGeneratorPanel* controls = ControlsOf(*m_generatorPanelManager, generatorId);
  if (!controls) return finishCallback();
  // Calls the chosen getter on the panel just found, which is why the null test has to come first.
  Button& button = (controls->*control)();
  MoveCameraTo(button.node());
  PointAt(&button, finishCallback, finishCallback);
}

void ClickToBuyGeneratorTutorial::TutorialAction(FinishCallback finishCallback) {
  m_generatorId = data()._generatorId;
  const auto generator = StageGenerator(*m_content, m_generatorId);
  // Covers three cases: no current stage, no generator with this id in it, and one that cannot be
  // bought now.
  if (!generator || !generator->CanBuy()) return finishCallback();
  AfterScreensClose([this] { return !m_screenManager->AnyScreenShown(); },
                    [this, finishCallback] {
                      // Looked up only once no screen is shown, so no pointer to the panel is kept
                      // across the wait.
                      UIGeneratorPanel* controls = ControlsOf(*m_generatorPanelManager, m_generatorId);
                      if (!controls) return finishCallback();
                      Button& buy = controls->BuyMultiColorButton().button();
                      MoveCameraTo(buy.node());
                      PointAt(&buy, finishCallback, finishCallback, &controls->UnlockActivityTransform());
                    });
}

void ClickToCollectFromGeneratorTutorial::TutorialAction(FinishCallback finishCallback) {
  const auto generator = StageGenerator(*m_content, data()._generatorId);
  if (!generator || !generator->CanCollect()) return finishCallback();
  PointAtControl(data()._generatorId, &UIGeneratorPanel::CollectButton, finishCallback);
}

void ClickToAddFriendsTutorial::TutorialAction(FinishCallback finishCallback) {
  const auto generator = StageGenerator(*m_content, data()._generatorId);
  if (!generator || !generator->CanIncrementGeneratorUnit(1)) return finishCallback();
  // The button's own handler adds the unit; the tap only ends the lesson.
  PointAtControl(data()._generatorId, &UIGeneratorPanel::AddUnitsButton, finishCallback);
}

void ClickOnMaxButtonTutorial::TutorialAction(FinishCallback finishCallback) {
  const auto* maxButton = app().scenes().root().FindInChildren<UIGeneratorUseMaxUpgradeButton>();
  // With the button already on max there is nothing to tap, and the step that adds units is left
  // out too, since only the tap leads there.
  if (!maxButton || maxButton->IsMax()) return finishCallback();
  PointAt(
      &maxButton->MaxButton(), [this, finishCallback] { PointAtAddUnits(finishCallback); }, finishCallback);
}

// Takes the first generator, in the stage's order, that is bought and has room for a unit. If the
// first is not bought, the second cannot take one and the third can, the hand goes to the third.
void ClickOnMaxButtonTutorial::PointAtAddUnits(const FinishCallback& finishCallback) {
  const auto& stage = m_content->currentStage();
  if (!stage) return finishCallback();
  for (const auto& generator : stage->generatorEntities()) {
    if (!generator->IsBought() || !generator->CanIncrementGeneratorUnit(1)) continue;
    return PointAtControl(generator->generatorData().id(), &UIGeneratorPanel::AddUnitsButton, finishCallback);
  }
  // Reached when no generator qualifies; without this call the lesson would never end.
  finishCallback();
}

void ClickOnAutomateButtonTutorial::TutorialAction(FinishCallback finishCallback) {
  // The home tab is selected before the checks, so it stays selected even if the lesson then ends
  // at once.
  m_menuButtons->SetSelectedButton(MenuTab::HOME);
  // Kept in a member because the last step, which runs after several waits and a tap, still needs
  // the entity to work out the missing currency.
  m_generatorEntity = StageGenerator(*m_content, data()._generatorId);
  if (!m_generatorEntity || !m_generatorEntity->CanAutomate()) return finishCallback();
  Later(EndOfFrame(), [this, finishCallback] {
    // Only this one screen is waited for; other open screens do not hold the lesson back, unlike
    // in the buying lesson.
    AfterScreensClose([this] { return !m_screenManager->IsShown<NewCharacterScreen>(); },
                      [this, finishCallback] {
                        GeneratorAutomate* automate =
                            WorldAutomateButton(*m_generatorPanelManager, data()._generatorId);
                        if (!automate) return finishCallback();
                        MoveCameraTo(automate->node());
                        PointAt(
                            &automate->AutomateButton(),
                            [this, finishCallback] { PointAtAutomateScreen(finishCallback); }, finishCallback);
                      });
  });
}

void ClickOnAutomateButtonTutorial::PointAtAutomateScreen(const FinishCallback& finishCallback) {
  auto* screen = m_screenManager->TryGetScreen<UIAutomateGeneratorScreen>();
  if (!screen) return finishCallback();
  // The screen may go away before the frame ends, so it is held by a handle and tested again
  // inside. The callback is captured by copy, as the reference may not outlive this call.
  Later(EndOfFrame(), [this, screen = Handle<UIAutomateGeneratorScreen>(screen), finishCallback] {
    if (!screen) return finishCallback();
    // A free automation needs no balance, so currency is given only in the other case.
    if (data()._isFree) {
      screen->SetFree();
    } else {
      GiveMissingCurrencyForAutomate(*m_generatorEntity, *m_currencyService);
    }
    // Has to follow both branches, as each changes what the screen is to show: the price or the
    // balance.
    screen->Refresh();
    PointAt(&screen->AutomateButton(), finishCallback, finishCallback, &screen->node());
  });
}

}  // namespace qf::game
