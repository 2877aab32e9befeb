/*
 * Walks the player through card upgrades and generator automation as a chain of callbacks: a step
 * points at one control, and the tap on it runs the next step. Most steps wait for the end of the
 * frame before they look up their screen, and one that cannot find it finishes early through
 * finishCallback. CardTutorial holds the shared steps, and each lesson enters them at its own
 * point, after choosing a road from the state of the generator and its cards. Lessons that lead to
 * AutomateFromTown set m_generatorEntity first.
 */
#include "game/tutorials/card_tutorials.h"

#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/cards/character_upgrade_feedback_screen.h"
#include "game/cards/ui_automate_generator_screen.h"
#include "game/cards/ui_character_list_screen.h"
#include "game/cards/ui_generator_list_screen.h"
#include "game/cards/upgrade_character_screen.h"
#include "game/cards/upgrade_producer_screens.h"
#include "game/cards/upgradeable_list_items.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/currency_service.h"
#include "game/store/confirm_purchase_screens.h"
#include "game/store/store_item.h"
#include "game/store/store_items.h"
#include "game/store/store_rewards.h"
#include "game/store/ui_store_screen.h"
#include "game/tutorials/lookups.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/state_buttons.h"
#include "game/world/generator_automate.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/new_character_screen.h"

namespace qf::game {
namespace {

/// The card's row in the characters' tab, with the button that opens its upgrade screen.
struct CharacterRow {
  Node* node = nullptr;
  Button* button = nullptr;
};

// A missing row leaves both pointers null, so a caller need only test the button.
CharacterRow RowOf(const UICharacterListScreen& list, std::string_view cardId) {
  Node* row = list.GetUpgradeableCharacterItemCard(cardId);
  return {row, row ? row->Get<Button>() : nullptr};
}

// Only the first requirement counts; further ones are not looked at. The pointer leads into the
// balance data's own list and must not be kept beyond it.
const cranwork::UpgradeableCurrencyRequirement* AutomationRequirement(const cranwork::GeneratorEntity& generator) {
  const auto& requirements = generator.generatorBalanceData()._upgradeableCurrencyAutomationRequirements;
  return requirements.empty() ? nullptr : &requirements.front();
}

}  // namespace

void CardTutorial::PointAtCardRow(UICharacterListScreen* list, std::string_view cardId, bool isFree,
                                  std::function<void()> next, const FinishCallback& finishCallback) {
  // A null list is allowed: it gives an empty row, and the step finishes without pointing.
  const CharacterRow row = list ? RowOf(*list, cardId) : CharacterRow{};
  if (!row.button) return finishCallback();
  // The row may lie outside the visible part of a long list, so it is brought into view before it
  // is pointed at.
  ScrollToCenter(list->ScrollRect(), *row.node);
  OnStep(Step::CardRow);
  // The upgrade screen is made free before the tap, since the row's button is what opens it. If
  // the screen is not found, the row is still pointed at.
  if (isFree) {
    if (auto* upgrade = m_screenManager->TryGetScreen<UpgradeCharacterScreen>()) upgrade->SetFree();
  }
  PointAt(row.button, std::move(next), finishCallback, nullptr, &list->ScrollRect());
}

void CardTutorial::PointAtUpgrade(std::function<void()> next, const FinishCallback& finishCallback, bool isFree) {
  // The callbacks are held by value: finishCallback came as a reference, and the caller's object
  // may be gone by the end of the frame.
  Later(EndOfFrame(), [this, next = std::move(next), finishCallback, isFree] {
    auto* screen = m_screenManager->TryGetScreen<UpgradeCharacterScreen>();
    if (!screen) return finishCallback();
    // The card is read from the screen itself, so nothing is given while the screen is closed or
    // has no card selected. The step still points at the upgrade button then.
    if (isFree && screen->IsShown() && screen->costumeSelected()) {
      // On the house, as the generator's first upgrade: the copies that the level lacks come with the lesson, and the
      // screen, made free, pays the acorns.
      GiveMissingCopies(*screen->costumeSelected(), *m_currencyManager);
      screen->SetFree();
      // Refreshed last, so that it takes in both the copies given and the free mark.
      screen->Refresh();
    }
    OnStep(Step::Upgrade);
    PointAt(&screen->UpgradeButton().button(), next, finishCallback, &screen->node());
  });
}

void CardTutorial::UpgradeThenAutomate(const GeneratorPurchaseTutorialData& record,
                                       const FinishCallback& finishCallback) {
  // The record is captured by reference and read again after the feedback has closed, so it must
  // outlive this call by many frames. finishCallback is copied and has no such need.
  PointAtUpgrade(
      [this, &record, finishCallback] {
        // The condition below also holds before the feedback screen has appeared. Tested straight
        // after the tap, it could pass at once and send the player to the town too early.
        Later(EndOfFrame(), [this, &record, finishCallback] {
          AfterScreensClose([this] { return !m_screenManager->IsShown<CharacterUpgradeFeedbackScreen>(); },
                            [this, &record, finishCallback] { AutomateFromTown(record, finishCallback); });
        });
      },
      finishCallback, record._isFree);
}

void CardTutorial::AutomateFromTown(const GeneratorPurchaseTutorialData& record, const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, &record, finishCallback] {
    GeneratorAutomate* automate = WorldAutomateButton(*m_generatorPanelManager, record._generatorId);
    if (!automate) return finishCallback();
    OnStep(Step::WorldAutomate);
    PointAt(
        &automate->AutomateButton(), [this, finishCallback] { PointAtAutomateScreen(finishCallback); }, finishCallback);
    MoveCameraTo(automate->AutomateButton().node());
    // Settled as soon as the button is pointed at, before the player taps it. The paid branch
    // reads m_generatorEntity without a test and takes it to be the generator that the record
    // names; a lesson that left it null would crash here.
    if (record._isFree) {
      if (auto* screen = m_screenManager->TryGetScreen<UIAutomateGeneratorScreen>()) screen->SetFree();
    } else {
      GiveMissingCurrencyForAutomate(*m_generatorEntity, *m_currencyService);
    }
  });
}

void CardTutorial::PointAtAutomateScreen(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    auto* screen = m_screenManager->TryGetScreen<UIAutomateGeneratorScreen>();
    if (!screen) return finishCallback();
    OnStep(Step::AutomateScreen);
    // Nothing follows this step, so the tap itself finishes the lesson and finishCallback fills
    // both places.
    PointAt(&screen->AutomateButton(), finishCallback, finishCallback, &screen->node());
  });
}

void ClickOnGeneratorUpgradeTutorial::TutorialAction(FinishCallback finishCallback) {
  const auto generator = StageGenerator(*m_content, data()._generatorId);
  m_card = generator ? CardOf(*generator, *m_currencyManager) : nullptr;
  // The lesson is for the first upgrade only: a card at level 0 passes, one at level 1 or above
  // finishes at once. So does a generator that is not found, as it leaves the card null.
  if (!m_card || m_card->level() >= 1) return finishCallback();
  PointAt(
      m_uiMenuButtons->GeneratorButton(), [this, finishCallback] { FirstStep(finishCallback); }, finishCallback);
}

void ClickOnGeneratorUpgradeTutorial::FirstStep(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    m_generatorListScreen = m_screenManager->TryGetScreen<UIGeneratorListScreen>();
    if (!m_generatorListScreen) return finishCallback();
    ScrollView& list = m_generatorListScreen->ScrollRect();
    list.SetVerticalNormalizedPosition(1);
    for (const auto& row : m_generatorListScreen->GeneratorItems()) {
      if (!row || !row->upgradeableCurrency() || row->upgradeableCurrency()->staticDataId() != m_card->staticDataId()) {
        continue;
      }
      // Takes a card whose CanUpgrade is false, at level 0 and below its top level: a free lesson
      // goes on to point at it, a paid one breaks off. The break leads to finishCallback after the
      // loop, as the card's own row has been found and the rest need no look.
      if (!(data()._isFree && !m_card->isMaxLevel()) && !m_card->CanUpgrade()) break;
      // The row offers its upgrade button only to what can be paid for; a free upgrade is opened by the row itself.
      Button* button = row->TutorialButton().node().activeSelf() ? &row->TutorialButton() : row->node().Get<Button>();
      // Returns from the whole callback, not just the loop, so the finishCallback below runs only
      // if no row was pointed at.
      return PointAt(
          button, [this, finishCallback] { SecondStep(finishCallback); }, finishCallback, &row->node(), &list);
    }
    finishCallback();
  });
}

void ClickOnGeneratorUpgradeTutorial::SecondStep(const FinishCallback& finishCallback) {
  Handle<UpgradeGeneratorScreen> screen = m_screenManager->TryGetScreen<UpgradeGeneratorScreen>();
  if (!screen) return finishCallback();
  Later(EndOfFrame(), [this, screen, finishCallback] {
    // Tested a second time because the screen may go away during the wait; the handle is captured
    // instead of a raw pointer for that reason.
    if (!screen) return finishCallback();
    if (data()._isFree) {
      // On the house: the copies that the level still lacks come with the lesson, and the screen pays the acorns.
      GiveMissingCopies(*m_card, *m_currencyManager);
      screen->SetFree();
    }
    PointAt(&screen->UpgradeButton().button(), finishCallback, finishCallback, &screen->node());
  });
}

const cranwork::UpgradeableCurrencyRequirement* ClickOnCharacterUpgradeAutomationTutorial::Requirement() const {
  return m_generatorEntity ? AutomationRequirement(*m_generatorEntity) : nullptr;
}

// Null if the automation asks for no card, which Step02 treats in the same way as a card not yet
// obtained.
std::shared_ptr<cranwork::UpgradeableCurrency> ClickOnCharacterUpgradeAutomationTutorial::RequiredCard() const {
  const auto* requirement = Requirement();
  return requirement
             ? m_currencyManager->GetCurrency<cranwork::UpgradeableCurrency>(requirement->_upgradeableCurrencyId)
             : nullptr;
}

void ClickOnCharacterUpgradeAutomationTutorial::TutorialAction(FinishCallback finishCallback) {
  m_generatorEntity = StageGenerator(*m_content, data()._generatorId);
  if (!m_generatorEntity || m_generatorEntity->IsAutomated()) return finishCallback();
  const auto card = CardOf(*m_generatorEntity, *m_currencyManager);
  // A generator without a card does not stop the lesson; only a card that has reached level 1
  // does.
  if (card && card->level() >= 1) return finishCallback();
  GeneratorAutomate* automate = WorldAutomateButton(*m_generatorPanelManager, data()._generatorId);
  if (!automate) return finishCallback();
  // Played after all the tests above, so that a lesson which finishes at once shows no scene.
  PlayPlotPointStep(0);
  MoveCameraTo(automate->AutomateButton().node());
  PointAt(
      &automate->AutomateButton(), [this, finishCallback] { Step01(finishCallback); }, finishCallback);
}

void ClickOnCharacterUpgradeAutomationTutorial::Step01(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    auto* screen = m_screenManager->TryGetScreen<UIAutomateGeneratorScreen>();
    // Automation is tested again, as the generator's state may have changed between the start of
    // the lesson and the tap.
    if (!screen || m_generatorEntity->IsAutomated()) return finishCallback();
    // Three roads part here. An active requirement button leads to the card that is asked for
    // (Step02), a generator that can be automated already goes straight to the last step, and
    // anything else goes by way of the shop (Step03).
    Button& requirement = screen->UpgradeRequirementButton();
    if (requirement.node().isActive()) {
      PlayPlotPointStep(1);
      return PointAt(
          &requirement, [this, finishCallback] { Step02(finishCallback); }, finishCallback, &screen->node());
    }
    if (m_generatorEntity->CanAutomate()) return PointAtAutomateScreen(finishCallback);
    Step03(finishCallback, true);
  });
}

void ClickOnCharacterUpgradeAutomationTutorial::Step02(const FinishCallback& finishCallback) {
  const auto card = RequiredCard();
  if (!card || !card->obtained()) {
    // The requirement's button has opened the store, and no upgrade screen will come: the trunk comes first.
    m_uiMenuButtons->SetSelectedButton(MenuTab::HOME);
    return Step03(finishCallback, true);
  }
  // Waits for the screen itself, not for a single frame, so the lesson stays at this step until
  // the upgrade screen is shown.
  Later(Until([this] { return m_screenManager->IsShown<UpgradeCharacterScreen>(); }), [this, finishCallback] {
    auto* screen = m_screenManager->TryGetScreen<UpgradeCharacterScreen>();
    if (!screen) return finishCallback();
    // A card that can be upgraded now skips the store altogether. Otherwise the player is led out
    // by the exit button, and Step03 gets false because that tap takes the place of hiding the
    // screens.
    if (screen->CanUpdate()) return UpgradeThenAutomate(data(), finishCallback);
    PlayPlotPointStep(2);
    PointAt(
        &screen->ExitButton(), [this, finishCallback] { Step03(finishCallback, false); }, finishCallback,
        &screen->node());
  });
}

void ClickOnCharacterUpgradeAutomationTutorial::Step03(const FinishCallback& finishCallback, bool toHide) {
  Later(EndOfFrame(), [this, finishCallback, toHide] {
    if (toHide) m_screenManager->HideAllScreens();
    PlayPlotPointStep(3);
    PointAt(
        m_uiMenuButtons->ShopButton(), [this, finishCallback] { Step04(finishCallback); }, finishCallback);
  });
}

void ClickOnCharacterUpgradeAutomationTutorial::Step04(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    auto* store = m_screenManager->TryGetScreen<UIStoreScreen>();
    UIStoreItem* item = nullptr;
    // Without a store the iterator is a mere placeholder: the condition tests the store first, so
    // the placeholder is not compared with anything.
    if (const auto gachas =
            store ? store->StoreItens().find(StoreItemCategory::GACHA) : UIStoreScreen::Items::const_iterator();
        store && gachas != store->StoreItens().end()) {
      // The search runs to the end of the category, so if several items hold the gold trunk, the
      // last of them is the one pointed at.
      for (const auto& each : gachas->second) {
        if (each && each->storeItem().Reward() && each->storeItem().Reward()->Resource() == kGoldTrunk)
          item = each.get();
      }
    }
    // An item can only have come from a store, so past this line the store needs no test of its
    // own.
    if (!item) return finishCallback();
    if (data()._isFree) item->SetFree();
    ScrollToCenter(store->ScrollRect(), item->node());
    PlayPlotPointStep(4);
    PointAt(
        &item->BuyButton(), [this, finishCallback] { Step05(finishCallback); }, finishCallback, &item->node(),
        &store->ScrollRect());
  });
}

void ClickOnCharacterUpgradeAutomationTutorial::Step05(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    auto* confirm = m_screenManager->TryGetScreen<ConfirmGachaPurchaseScreen>();
    // The lesson depends on the purchase asking for confirmation; with no such screen it finishes
    // here, before the run is counted.
    if (!confirm) return finishCallback();
    PlayPlotPointStep(5);
    PointAt(
        &confirm->ConfirmButton(), [this, finishCallback] { Step06(finishCallback); }, finishCallback,
        &confirm->node());
  });
}

void ClickOnCharacterUpgradeAutomationTutorial::Step06(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    PlayPlotPointStep(6);
    PointAt(
        m_uiMenuButtons->CharactersButton(), [this, finishCallback] { Step07(finishCallback); }, finishCallback);
    // The trunk is bought: from here the lesson counts as taken, whether or not the player sees it through.
    CountRunNow();
  });
}

void ClickOnCharacterUpgradeAutomationTutorial::Step07(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    auto* list = m_screenManager->TryGetScreen<UICharacterListScreen>();
    // Read anew and tested, because the road through the shop is also open to a generator whose
    // automation asks for no card.
    const auto* requirement = Requirement();
    if (!list || !requirement) return finishCallback();
    PointAtCardRow(
        list, requirement->_upgradeableCurrencyId, data()._isFree,
        [this, finishCallback] { UpgradeThenAutomate(data(), finishCallback); }, finishCallback);
  });
}

// The shared steps carry on the numbering after this lesson's own scenes, 0 to 6. Numbers belong
// to steps and not to the order of play, so a shorter road leaves gaps: a generator that can be
// automated at once plays 0 and then 10.
void ClickOnCharacterUpgradeAutomationTutorial::OnStep(Step step) {
  switch (step) {
    case Step::CardRow: return PlayPlotPointStep(7);
    case Step::Upgrade: return PlayPlotPointStep(8);
    case Step::WorldAutomate: return PlayPlotPointStep(9);
    case Step::AutomateScreen: return PlayPlotPointStep(10);
  }
}

void ClickToUpdateCharacterTutorial::TutorialAction(FinishCallback finishCallback) {
  // Only the existence of the card's record is tested here. Whether the list has a row for it
  // comes out later, in PointAtCardRow.
  if (!m_staticDataManager->HasData<cranwork::CurrencyData>(data()._upgradeableCurrencyId)) return finishCallback();
  FirstStep(finishCallback);
}

void ClickToUpdateCharacterTutorial::FirstStep(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    // The tab is not pointed at while the new character's screen is still up. The frame before
    // this test gives that screen time to appear.
    AfterScreensClose([this] { return !m_screenManager->IsShown<NewCharacterScreen>(); },
                      [this, finishCallback] {
                        PointAt(
                            m_uiMenuButtons->CharactersButton(), [this, finishCallback] { SecondStep(finishCallback); },
                            finishCallback);
                      });
  });
}

void ClickToUpdateCharacterTutorial::SecondStep(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    Handle<UICharacterListScreen> list = m_screenManager->TryGetScreen<UICharacterListScreen>();
    // The handle may have become empty during this second wait; PointAtCardRow accepts the null
    // list and finishes.
    Later(EndOfFrame(), [this, list, finishCallback] {
      PointAtCardRow(
          list.get(), data()._upgradeableCurrencyId, data()._isFree,
          [this, finishCallback] { PointAtUpgrade(finishCallback, finishCallback, data()._isFree); }, finishCallback);
    });
  });
}

void UpgradeCharacterTutorial::TutorialAction(FinishCallback finishCallback) {
  m_generatorEntity = StageGenerator(*m_content, data()._generatorId);
  if (!m_generatorEntity || m_generatorEntity->IsAutomated()) return finishCallback();
  const auto card = CardOf(*m_generatorEntity, *m_currencyManager);
  const auto* requirement = AutomationRequirement(*m_generatorEntity);
  // Besides a card already at level 1, a generator whose automation asks for no card finishes the
  // lesson, as there would be no upgrade to teach.
  if ((card && card->level() >= 1) || !requirement) return finishCallback();
  // Copied into a member because Step02 needs the id after a tap, when the requirement read here
  // is out of reach.
  m_requiredCardId = requirement->_upgradeableCurrencyId;
  const auto required = m_currencyManager->GetCurrency<cranwork::UpgradeableCurrency>(m_requiredCardId);
  // If the automation asks for level 3, a card at level 2 is led to the characters' tab first,
  // while one at level 3 goes straight to the generator in the town.
  if (required && required->level() < requirement->_upgradeableCurrencyLevel) return Step01(finishCallback);
  AutomateFromTown(data(), finishCallback);
}

void UpgradeCharacterTutorial::Step01(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    PointAt(
        m_uiMenuButtons->CharactersButton(), [this, finishCallback] { Step02(finishCallback); }, finishCallback);
  });
}

void UpgradeCharacterTutorial::Step02(const FinishCallback& finishCallback) {
  Later(EndOfFrame(), [this, finishCallback] {
    PointAtCardRow(
        m_screenManager->TryGetScreen<UICharacterListScreen>(), m_requiredCardId, data()._isFree,
        [this, finishCallback] { UpgradeThenAutomate(data(), finishCallback); }, finishCallback);
  });
}

}  // namespace qf::game
