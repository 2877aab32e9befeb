/*
 * Turns the current state of the town, a boss fight or an open screen into buttons for an
 * automatic player to press; it reads state and presses nothing itself. For the town, a
 * short-lived object gathers offers in order of priority and hands the list over. For a screen, a
 * choice based on its state comes first, and a fixed table of button names by screen class serves
 * where that choice gives none. Both halves share the same tests of what can be afforded, so a
 * button that opens a screen is offered on the same terms on which that screen's own button is
 * then chosen.
 */
#include "game/app/drive/player_moves.h"

#include <algorithm>
#include <limits>

#include "cranwork/economy/character.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/generator_goals.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/loader_service.h"
#include "engine/inject/container.h"
#include "engine/ui/button.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/boss_fight/boss_fight_service.h"
#include "game/boss_fight/fighters.h"
#include "game/cards/buy_missing_item_screen.h"
#include "game/cards/upgrade_character_screen.h"
#include "game/cards/upgrade_producer_screens.h"
#include "game/goals/goal_item.h"
#include "game/goals/goal_kinds.h"
#include "game/goals/goal_panel.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/model/characters.h"
#include "game/model/collectors.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/store/store_item.h"
#include "game/store/store_manager.h"
#include "game/store/store_requirements.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/quit_game_listener.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel.h"
#include "game/world/generator_panel_manager.h"

namespace qf::game {

using namespace cranwork;

namespace {

// One row of the table in `WaysThrough`. Both fields are views, so they must point at text that
// outlives the row, as string literals do.
struct Way {
  std::string_view screenClass;
  std::vector<std::string_view> buttons;
};

// In seconds, for buttons that open something: if the press changed nothing, the same offer would
// otherwise head the list again at once and hold back the moves below it.
constexpr double kRestOfAnOpener = 10;
constexpr double kRestBetweenShopping = 60;
/// How near a throw comes before it is dodged, in pixels of the arena.
constexpr float kDodgingDistance = 330;

/// Acorns come by waiting, and trunks bring the copies of shops and characters. A collector's copies are bought, so
/// pearls pay for those.
bool CanAffordUpgrade(Container& scene, const UpgradeableCurrency& card) {
  // A card that can be upgraded as it stands needs no purchase, whatever its kind; the rest of the
  // function is about buying the missing copies.
  if (card.CanUpgrade()) return true;
  // The test for the highest level must come before the next requirement is dereferenced below.
  if (!card.obtained() || card.isMaxLevel() || !ContainsTag(card.currencyData(), "collector")) return false;
  const auto& currencies = scene.Resolve<CurrencyService>();
  // The acorn part is checked first, since pearls spent on copies would be wasted if the upgrade
  // itself could not then be paid. A price equal to the balance passes.
  const double acorns = GetCurrencyRequirementForUpgrade(card, *currencies.SoftCurrency());
  if (acorns > currencies.SoftCurrency()->Get()) return false;
  // The controller of the purchase screen is made without showing it, so the price compared here
  // comes from the same code that prices the offer. An offer without a price counts as not
  // affordable.
  const auto offer = scene.Make<BuyMissingItemScreenController>(BuyMissingItemData{*card.GetNextUpgradeRequirement()});
  return offer->IsPriced() && offer->CalculateTotalCost() <= currencies.HardCurrency()->Get();
}

/// A card of the store's slots that acorns pay for now.
const StoreItem* AffordableStoreCard(Container& scene) {
  // A scene without a store gives no card rather than an error.
  const auto* store = scene.TryResolve<IStoreManager>();
  if (!store) return nullptr;
  const double acorns = scene.Resolve<CurrencyService>().SoftCurrency()->Get();
  for (const auto& item : store->StoreItems()) {
    // An empty slot, an item of another category or a card with another type of requirement leaves
    // the price null, and the slot is skipped.
    const auto* price = item && item->Category() == StoreItemCategory::CARD
                            ? dynamic_cast<const StoreItemCardRequirement*>(&item->Requirement())
                            : nullptr;
    // The first match in slot order wins, not the cheapest. The pointer is borrowed from the
    // store's list, so it is for immediate use.
    if (price && price->CurrentPrice() <= acorns) return item.get();
  }
  return nullptr;
}

/// The card that a character wears.
std::shared_ptr<UpgradeableCurrency> WornCard(const CurrencyManager& currencies, const Character& character) {
  // The default costume is known only for this type of character data; it stands in when no
  // costume is recorded as worn.
  const auto* record = dynamic_cast<const OrvikCharacterData*>(&character.characterData());
  std::string worn = WornCostumeId(character);
  if (worn.empty() && record) worn = record->defaultCostume();
  // Null when the currency is missing or cannot be upgraded, so callers test the result.
  return std::dynamic_pointer_cast<UpgradeableCurrency>(currencies.GetCurrency(worn));
}

/// The row's own button, which holds the card's view.
const Node* ButtonAround(const Node& node) {
  // The search starts at the node itself, so a view that is its own button is found too.
  for (const Node* each = &node; each; each = each->parent()) {
    if (each->Get<Button>()) return each;
  }
  return nullptr;
}

// Lives for one reading of the town: it keeps references into the scene and collects moves in the
// order in which its steps run.
class Town {
 public:
  // The current stage is dereferenced here, so there must be one before a town is built.
  explicit Town(Container& scene)
      : m_scene(scene), m_stage(*scene.Resolve<Content>().currentStage()), m_economy(scene.Resolve<Economy>()) {}

  // The order of these calls is the ranking of the moves, so moving a call changes what the player
  // prefers. It can be called only on a temporary, because it moves the list out at the end.
  std::vector<Move> Moves() && {
    Claim();
    Harvest();
    OpenAndAutomate();
    Upgrade();
    ShopForCards();
    AddUnits();
    Collect();
    return std::move(m_moves);
  }

 private:
  // Null and inactive buttons are dropped here, which lets callers pass the result of a lookup by
  // name unchecked.
  void Offer(const Node* button, double rest = 0) {
    if (button && button->isActive()) m_moves.push_back({button, rest});
  }

  void Claim() {
    const auto& panel = m_scene.Resolve<UIGoalPanel>();
    // No test of the goal is made: a reward container that is not active is dropped by `Offer`.
    for (const Handle<GoalItem>& item : panel.GoalItems()) Offer(&item->GoalItemClaimRewardContainer().node());
    Offer(&panel.AscendButton().node(), kRestOfAnOpener);
  }

  void Harvest() {
    for (const auto& [id, panel] : m_scene.Resolve<GeneratorPanelManager>().CollectorPanels) {
      if (!panel->IsVip() && panel->CollectorEntity()->CanCollect()) {
        Offer(&panel->CollectButton().node());
      }
    }
  }

  void OpenAndAutomate() {
    for (const auto& generator : m_stage.generatorEntities()) {
      // Buying takes effect by the press, so it has no rest, whereas the automate button rests
      // like the other openers.
      if (!generator->IsBought() && generator->CanBuy()) Offer(ButtonOf(*generator, "unlock"));
      if (generator->IsBought() && generator->CanAutomate()) Offer(ButtonOf(*generator, "automate"), kRestOfAnOpener);
    }
  }

  void Upgrade() {
    for (const auto& [id, panel] : m_scene.Resolve<GeneratorPanelManager>().CollectorPanels) {
      const auto& collector = panel->CollectorEntity();
      if (panel->IsVip() || !collector) continue;
      const auto card = CardOf(*collector);
      // A collector not yet bought needs only to be buyable; one that is bought needs a card whose
      // upgrade can be paid. Both go through the same info button, and `ChosenWayThrough` then
      // picks "unlock" or "upgrade" on the screen.
      const bool worth = collector->IsBought() ? card && CanAffordUpgrade(m_scene, *card) : collector->CanBuy();
      if (worth) Offer(panel->node().Find("info"), kRestOfAnOpener);
    }
    // One affordable character is enough to open the tab; which row to press is decided by
    // `ChosenWayThrough` once the tab is showing.
    if (IsAnyCharacterWorthUpgrading()) {
      const auto& menu = m_scene.Resolve<UIMenuButtons>();
      const UIMenuButton* tab = menu.GetUiMenuButton(MenuTab::CHARACTERS);
      if (tab && tab->tabScreen() && !tab->IsLocked()) Offer(&tab->button().node(), kRestOfAnOpener);
    }
    for (const auto& generator : m_stage.generatorEntities()) {
      const auto card = CardOf(*generator);
      if (generator->IsBought() && card && CanAffordUpgrade(m_scene, *card)) {
        Offer(ButtonOf(*generator, "info"), kRestOfAnOpener);
      }
    }
  }

  /// Trunks are slow to bring the copies that an upgrade needs: while a goal waits for one, acorns buy them in the
  /// store.
  void ShopForCards() {
    // A goal that can already be claimed no longer needs an upgrade, so it does not send the
    // player shopping.
    const bool upgradeWanted = std::ranges::any_of(m_stage.activeGoals(), [](const std::shared_ptr<Goal>& goal) {
      return goal && !goal->canClaim() &&
             IsGoalOfKind<UpgradeAnyCurrencyGoalData, UpgradeCurrenciesWithTagsGoalData,
                          GetUpgradesForCurrencyTypeGoalData>(goal->goalData());
    });
    // The store is opened only if a card can be paid for now; otherwise the visit would end with
    // nothing to buy.
    if (!upgradeWanted || !AffordableStoreCard(m_scene)) return;
    const UIMenuButton* tab = m_scene.Resolve<UIMenuButtons>().GetUiMenuButton(MenuTab::STORE);
    if (tab && tab->tabScreen() && !tab->IsLocked()) Offer(&tab->button().node(), kRestBetweenShopping);
  }

  [[nodiscard]] std::shared_ptr<UpgradeableCurrency> CardOf(const BaseCollectorEntity& producer) const {
    // Null when the producer's id leads to no upgradeable currency, which the callers treat as
    // nothing to upgrade.
    return std::dynamic_pointer_cast<UpgradeableCurrency>(
        m_scene.Resolve<CurrencyManager>().GetCurrency(GetUpgradeableCurrencyId(producer)));
  }

  [[nodiscard]] bool IsAnyCharacterWorthUpgrading() const {
    const auto& currencies = m_scene.Resolve<CurrencyManager>();
    auto& loader = m_scene.Resolve<ILoaderService>();
    return std::ranges::any_of(loader.LoadAllEntitiesOfType<Character, CharacterData>(), [&](const auto& character) {
      const auto card = WornCard(currencies, *character);
      return card && card->available() && CanAffordUpgrade(m_scene, *card);
    });
  }

  /// A unit is worth its price when a goal asks for it, or when it pays for itself before the next big purchase.
  void AddUnits() {
    // Worked out once, before the loop, so that all generators are measured against the same wait.
    const double wait = SecondsToNextPurchase();
    for (const auto& generator : m_stage.generatorEntities()) {
      if (!generator->IsBought() || !generator->CanIncrementGeneratorUnit(1)) continue;
      const double price = m_economy.GetIncrementGeneratorUnitCost(1, *generator, /*applyModifiers=*/true);
      // The income of one unit is taken as the average over those owned: 50 a second from 10 units
      // gives 5. A unit priced at 300 then pays for itself in 60 seconds, and is offered if the
      // next purchase is at least that far off.
      const double gain = IncomeOf(*generator) / generator->generatorEntitySavedData().generatorUnit();
      if (price / gain <= wait || AreUnitsWanted(*generator)) Offer(ButtonOf(*generator, "addUnits"));
    }
  }

  void Collect() {
    const auto& generators = m_stage.generatorEntities();
    // Goes from the last generator of the stage to the first, so later ones are collected first.
    // Automated ones are left out.
    for (auto generator = generators.rbegin(); generator != generators.rend(); ++generator) {
      if (!(*generator)->IsAutomated() && (*generator)->CanCollect()) Offer(ButtonOf(**generator, "collect"));
    }
  }

  // Per second, from a payout per millisecond: 0.02 becomes 20.
  static double IncomeOf(const GeneratorEntity& generator) { return generator.payoutCurrencyPerMillisecond() * 1000; }

  [[nodiscard]] double SecondsToNextPurchase() const {
    double income = 0;
    // Infinity means that there is nothing to save for; the wait is then infinite too, and any
    // unit with a finite payback is worth buying.
    double missing = std::numeric_limits<double>::infinity();
    for (const auto& generator : m_stage.generatorEntities()) {
      const GeneratorBalanceData& balance = generator->generatorBalanceData();
      const double held = m_scene.Resolve<CurrencyManager>().GetCurrencyAmount(balance._buyCurrencyId);
      const auto saveFor = [&](double price) {
        // What can be paid already is not waited for. With 400 held, prices of 1000 and 700 leave
        // 600 and 300 missing, and the smaller counts; an income of 50 a second makes that a wait
        // of 6 seconds.
        if (price > held) missing = std::min(missing, price - held);
      };
      if (generator->IsBought()) {
        income += IncomeOf(*generator);
      } else if (generator->MeetsBuyUnlockRequirements()) {
        saveFor(generator->costToBuy());
      }
      // The button's active state stands for automation still being on offer, so a hidden button
      // adds no price to save for.
      const Node* automate = ButtonOf(*generator, "automate");
      if (automate && automate->isActive() && generator->MeetsAutomationUnlockRequirements()) {
        saveFor(generator->costToAutomate());
      }
    }
    // What is missing is above zero whenever it is set, so an income of zero gives infinity here
    // and not an undefined result.
    return missing / income;
  }

  [[nodiscard]] bool AreUnitsWanted(const GeneratorEntity& generator) const {
    return std::ranges::any_of(m_stage.activeGoals(), [&](const std::shared_ptr<Goal>& goal) {
      if (!goal || goal->canClaim()) return false;
      const GoalData& data = goal->goalData();
      // A goal for one generator is settled by its id alone, before the broader kinds are tried.
      if (const auto* ofOne = dynamic_cast<const GetGeneratorUnitsForGeneratorTypeGoalData*>(&data)) {
        return ofOne->_generatorId == generator.generatorData().id();
      }
      if (IsGoalOfKind<GetGeneratorUnitsForAllGeneratorsGoalData, GetGeneratorUnitsForGeneratorsGoalData>(data)) {
        // Only generators still short of the amount count: for a goal of 25, one with 20 units is
        // wanted and one with 25 is not.
        return generator.generatorEntitySavedData().generatorUnit() < data._amount;
      }
      // For these kinds a unit of whichever generator is asked about counts as wanted.
      return IsGoalOfKind<GetTotalGeneratorUnitsGoalData, HitGeneratorUnitTargetsGoalData>(data);
    });
  }

  [[nodiscard]] const Node* ButtonOf(const GeneratorEntity& generator, std::string_view name) const {
    // A generator may have no panel, and a panel may lack the named button; both give null.
    const auto* panel = m_scene.Resolve<GeneratorPanelManager>().GeneratorPanels.Find(generator.generatorData().id());
    return panel ? (*panel)->node().Find(name) : nullptr;
  }

  Container& m_scene;
  const Stage& m_stage;
  const Economy& m_economy;
  std::vector<Move> m_moves;
};

}  // namespace

std::vector<Move> MovesInTown(Container& scene) { return Town(scene).Moves(); }

// Three answers are possible: no value when no fight is shown, a move without a button when it is
// time to watch, and a move with a button to press.
std::optional<Move> MoveInFight(Container& scene) {
  const BossFightScreen* fight = scene.Resolve<BossFightService>().shownScreen();
  if (!fight) return std::nullopt;
  const auto press = [&](std::string_view name) { return Move{fight->node().Find(name)}; };

  using enum BossFightScreen::Phase;
  if (fight->phase() == Ready || fight->phase() == Paused) return press("jump");
  if (fight->phase() == Results) return press("claim");
  // The first projectile in range decides, in list order, and not the nearest.
  for (const auto& projectile : fight->enemy().projectiles()) {
    const float distance = projectile->node().position().x - fight->player().node().position().x;
    // A positive distance means still ahead of the player. With the player at 200, a throw at 500
    // is 300 away and is dodged, one at 530 is exactly at the limit and is not yet, and one at 190
    // has passed.
    if (projectile->isRunning() && distance > 0 && distance < kDodgingDistance) {
      return press(projectile->isLow() ? "jump" : "duck");
    }
  }
  return Move{};
}

const Node* ChosenWayThrough(const UIScreen& screen, Container& scene) {
  const auto press = [&](std::string_view name) { return screen.node().Find(name); };
  if (const auto* producer = dynamic_cast<const UpgradeBaseCollectorScreen*>(&screen)) {
    const auto& card = producer->upgradeableCurrency();
    const auto* collector = dynamic_cast<const UpgradeCollectorScreen*>(&screen);
    // The entity is looked up for collector screens alone; other producers go straight to the
    // upgrade test.
    const auto entity = collector ? FindCollectorEntityByUpgradeableCurrency(scene.Resolve<Content>(), *card) : nullptr;
    // An unbought collector has to be unlocked first, so its upgrade is not considered even when
    // the card could be paid for.
    if (entity && !entity->IsBought()) return entity->CanBuy() ? press("unlock") : nullptr;
    return CanAffordUpgrade(scene, *card) ? press("upgrade") : nullptr;
  }
  if (const auto* character = dynamic_cast<const UpgradeCharacterScreen*>(&screen)) {
    const auto& card = character->costumeSelected();
    return card && CanAffordUpgrade(scene, *card) ? press("upgrade") : nullptr;
  }
  // The player who met the question of the back key plays on.
  if (const auto* question = dynamic_cast<const GenericScreen*>(&screen)) {
    // The title tells this question from other generic screens. It must be caught here, since
    // `WaysThrough` answers that class with "confirm".
    return question->title() == QuitGameListener::QUIT_TITLE ? press("cancel") : nullptr;
  }
  if (const auto* offer = dynamic_cast<const BuyMissingItemScreen*>(&screen)) {
    // Without enough pearls the choice is left to the general buttons of `WaysThrough`.
    return offer->totalCost() <= scene.Resolve<CurrencyService>().HardCurrency()->Get() ? press("buy") : nullptr;
  }
  // The store's tab: a card that acorns pay for.
  const UIMenuButton* store = scene.Resolve<UIMenuButtons>().GetUiMenuButton(MenuTab::STORE);
  // The tab is recognised by being the very screen that the menu button holds, not by its class.
  if (store && store->tabScreen() && store->tabScreen()->is(screen)) {
    const StoreItem* card = AffordableStoreCard(scene);
    // The card is chosen anew from the current balance, and its widget is found by the item's id.
    // Once no card can be paid for this gives null, and the player leaves the store.
    const Node* widget = card ? screen.node().Find(card->Id()) : nullptr;
    return widget ? widget->Find("buy") : nullptr;
  }
  // The characters' tab: the first row whose card is worth upgrading.
  const UIMenuButton* tab = scene.Resolve<UIMenuButtons>().GetUiMenuButton(MenuTab::CHARACTERS);
  if (!tab || !tab->tabScreen() || !tab->tabScreen()->is(screen)) return nullptr;
  for (const CardView* view : screen.node().FindAllInChildren<CardView>()) {
    const auto card = view->upgradeableCurrency();
    // The same test as the one that made the tab worth opening, here applied to each row's own
    // card.
    if (card && IsCharacter(*card) && card->available() && CanAffordUpgrade(scene, *card)) {
      // A view with no button around it is passed over, and the search goes on to the next row.
      if (const Node* row = ButtonAround(view->node())) return row;
    }
  }
  return nullptr;
}

// The views returned point at string literals, so they stay valid after the local table is gone.
std::vector<std::string_view> WaysThrough(std::string_view screenClass) {
  // Within a row the order is the order of preference. An empty row differs from a missing one: it
  // means that no button is to be pressed, while a class not listed gets the general names at the
  // end.
  const Way ways[] = {
      {"BossFightConfirmationScreen", {"confirm"}},
      {"BossFightInfoScreen", {"duck", "jump", "ok"}},
      // The event's screen, as its lesson or its HUD opens it: it is read and closed, or its prizes collected.
      {"EventRewardScreen", {"gotIt", "cancel"}},
      {"GenericScreen", {"confirm"}},
      // A member whose adverts are skipped is offered the advert's reward alone, which pays at once.
      {"OfflineProfitScreen", {"confirm", "watch"}},
      {"PromptNotificationScreen", {"cancel", "confirm"}},
      {"TradeScreen", {"cancel"}},
      {"UIAutomateGeneratorScreen", {"automate", "close"}},
      {"UIGachaScreen", {"finish", "discard", "skip"}},
      // Its trunks are opened early for pearls, which the player leaves alone: the back key closes it.
      {"UIStoreScreen", {}},
  };
  const auto* way = std::ranges::find(ways, screenClass, &Way::screenClass);
  if (way != std::end(ways)) return way->buttons;
  // Buttons that lead on or pay out come before those that dismiss, so a reward is taken before a
  // screen is closed.
  return {"continue", "ok", "claim", "collect", "close", "cancel", "confirm"};
}

// The span refers to a static array, so it may be kept. The entries are ends of paths, and some
// name the parent to tell one "cancel" or "continue" from another.
std::span<const std::string_view> ButtonsOverAll() {
  // The stand-in review sheet: the player writes no review, and spends no money on the store's sheet. The offer wall
  // is a page of its own, over the screens.
  static constexpr std::string_view kButtons[] = {"SeasonOpeningScreen/continue", "continueStory", "ReviewSheet/cancel",
                                                  "PurchaseSheet/cancel", "OfferWall/close"};
  return kButtons;
}

}  // namespace qf::game
