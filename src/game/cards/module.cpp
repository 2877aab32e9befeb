/*
 * Ties the card screens into the game. One function registers their component types, the other
 * binds the services and tab screens into the container. Among those services is a listener that
 * turns signals from the town into open screens, so that the sender of a signal needs to know
 * nothing of the screen classes.
 */
#include "game/cards/module.h"

#include "engine/inject/signal_bus.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_view.h"
#include "game/cards/buy_missing_item_screen.h"
#include "game/cards/card_upgrade_area.h"
#include "game/cards/character_info_container_item.h"
#include "game/cards/character_upgrade_feedback_screen.h"
#include "game/cards/costume_carousel.h"
#include "game/cards/generator_character_bonus_screen.h"
#include "game/cards/ui_automate_generator_screen.h"
#include "game/cards/ui_character_list_screen.h"
#include "game/cards/ui_generator_list_screen.h"
#include "game/cards/upgrade_character_screen.h"
#include "game/cards/upgrade_producer_screens.h"
#include "game/cards/upgradeable_list_items.h"
#include "game/hud/tabs.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/world_signals.h"

namespace qf::game {
namespace {

/// Opens the screens that the town's buttons ask for.
class CardScreenOpener final : public Injectable, public IInitializable {
 public:
  using Injectable::Injectable;

  // Subscribes once for the life of this object. Each handler passes the generator or card from
  // its signal straight into the data of the screen it opens.
  void Initialize() override {
    m_lifetime += m_signalBus->Subscribe<OpenAutomateGeneratorScreenSignal>(
        [this](const auto& signal) { m_screens->Open<UIAutomateGeneratorScreen>({signal.generator}); });
    m_lifetime += m_signalBus->Subscribe<OpenUpgradeGeneratorScreenSignal>([this](const auto& signal) {
      m_screens->Open<UpgradeGeneratorScreen>({signal.card, true});
    });
    m_lifetime += m_signalBus->Subscribe<OpenUpgradeCollectorScreenSignal>([this](const auto& signal) {
      m_screens->Open<UpgradeCollectorScreen>({signal.card, true});
    });
  }

 private:
  Injected<SignalBus> m_signalBus{this};
  Injected<ScreenManager> m_screens{this};
  // Declared last, so it is destroyed first: the subscriptions end before the injected members
  // that their handlers use.
  Lifetime m_lifetime;
};

}  // namespace

// Covers the parts as well as the screens, such as list items, rows and the costume carousel. A
// component added to these screens belongs in this list too.
void AddCardScreenComponents(ComponentRegistry& types) {
  types.Add<UIAutomateGeneratorScreen, UIAutomateGeneratorScreenRequirement>();
  types.Add<UpgradeGeneratorScreen, UpgradeCollectorScreen, UpgradingCurrencyScreen, GeneratorBonusItem>();
  types.Add<BuyMissingItemScreen, CharacterUpgradeFeedbackScreen>();
  types.Add<UpgradeCharacterScreen, CostumeCarousel, CardUpgradeArea, CharacterInfoContainerItem>();
  types.Add<UICharacterListScreen, UpgradeableCharacterItem>();
  types.Add<UIGeneratorListScreen, UIGeneratorCollection, UICollectorCollection, UpgradeableBaseCollectorItem>();
  types.Add<GeneratorCharacterBonusScreen, CharacterBonusView>();
}

void InstallCardScreens(Container& container) {
  // Bound under no interface, as it is driven by signals through Initialize.
  container.Bind<CardScreenOpener>();
  container.Bind<MissingItemsOffer>().As<IMissingItemsOffer>();
  // CharacterBonusView tests for this interface; with it bound, the rows of obtained characters
  // get their button.
  container.Bind<CharacterUpgrades>().As<ICharacterUpgrades>();
  container.Bind<CharacterBonuses>().As<ICharacterBonuses>();
  // These two are reached through the menu's tabs, so each is bound together with its tab.
  BindTabScreen<UICharacterListScreen>(container, MenuTab::CHARACTERS);
  BindTabScreen<UIGeneratorListScreen>(container, MenuTab::GENERATORS);
}

}  // namespace qf::game
