#include "game/tutorials/new_costume_tutorial.h"

#include "cranwork/economy/upgradeable_currency.h"
#include "engine/application.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/cards/ui_character_list_screen.h"
#include "game/cards/upgrade_character_screen.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/hero_moment_manager.h"

namespace qf::game {

void NewCostumeTutorial::TutorialAction(FinishCallback finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    // It leads from the town, and a costume mostly comes out of a trunk: the trunk's screens close first, the card's
    // own screen among them, and any queued lesson ends first, so that one hand points at a time.
    Later(Until([this] {
            return !AnyScreenShown() && !m_tutorialManager->HasActiveTutorial() &&
                   !m_heroMomentManager->HasPendingAnimation();
          }),
          [this, finishCallback] {
            PlayPlotPointStep(1);
            PointAt(
                m_uiMenuButtons->CharactersButton(), [this, finishCallback] { SecondStep(finishCallback); },
                finishCallback);
          });
  });
}

void NewCostumeTutorial::SecondStep(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    Handle<UICharacterListScreen> list = m_screenManager->TryGetScreen<UICharacterListScreen>();
    Later(EndOfFrame(), [this, list, finishCallback] {
      Node* row = list ? list->GetUpgradeableCharacterItemCard(m_currency->staticDataId()) : nullptr;
      if (!row || !row->Get<Button>()) return finishCallback();
      PlayPlotPointStep(2);
      ScrollToCenter(list->ScrollRect(), *row);
      PointAt(
          row->Get<Button>(), [this, finishCallback] { ThirdStep(finishCallback); }, finishCallback, nullptr,
          &list->ScrollRect());
    });
  });
}

void NewCostumeTutorial::ThirdStep(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    auto* screen = m_screenManager->TryGetScreen<UpgradeCharacterScreen>();
    if (!screen) return finishCallback();
    PlayPlotPointStep(3);
    Button& next = screen->RightCostumeButton();
    if (!next.node().isActive()) return finishCallback();
    PointAt(&next, finishCallback, finishCallback, &screen->node());
  });
}

void NewCostumeTutorials::StartTutorial(std::shared_ptr<cranwork::UpgradeableCurrency> costume,
                                        std::function<void()> onFinished) {
  m_lifetime.End();
  m_running = std::make_shared<NewCostumeTutorial>(app().scenes().container(), std::move(costume));
  // A scene that ends takes the run along; the player is shown it again with the next costume.
  m_lifetime += app().scenes().changing().Subscribe([this] { m_running.reset(); });
  m_running->StartTutorial(m_lifetime.Guard([this, onFinished = std::move(onFinished)] {
    // The steps held the back key, and no queued lesson gives it back.
    if (!container().Resolve<ITutorialManager>().HasActiveTutorial()) {
      app().scenes().container().Resolve<ScreenManager>().SetAllowHideUsingEscape(true);
    }
    m_lifetime.End();
    onFinished();
  }));
}

}  // namespace qf::game
