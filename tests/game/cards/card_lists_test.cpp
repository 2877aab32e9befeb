/*
 * Drives the lists of character and generator cards in a running town: how cards are grouped,
 * counted, sorted and filtered, and what a tap on a row opens. The helpers read card ids from the
 * rows in the scene, so the tests compare the order in which the lists are laid out. Amounts and
 * levels are changed through the currencies, and the lists are then opened, refreshed or given a
 * moment before they are read. Two tests bind a fake in place of the character upgrade screen,
 * which has to be done as the game starts.
 */
#include <set>

#include "../world/town_fixture.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_view.h"
#include "game/cards/character_upgrades.h"
#include "game/cards/generator_character_bonus_screen.h"
#include "game/cards/ui_automate_generator_screen.h"
#include "game/cards/ui_character_list_screen.h"
#include "game/cards/ui_generator_list_screen.h"
#include "game/cards/upgrade_producer_screens.h"
#include "game/cards/upgradeable_list_items.h"
#include "game/model/characters.h"

namespace qf::game {
namespace {

using testing::ElementsAre;

/// Stands in for the character upgrade screen, and notes the cards that it was asked for.
struct FakeUpgrades final : ICharacterUpgrades {
  // Only the id is noted and no screen opens, so the list stays in front and the test can go on
  // tapping its rows.
  void OpenUpgradeScreen(std::shared_ptr<cranwork::UpgradeableCurrency> card) override {
    opened.push_back(card->staticDataId());
  }
  std::vector<std::string> opened;
};

class CardLists : public TownFixture {
 protected:
  void StartWithFakeUpgrades() {
    StartWith([this](Container& container) { container.BindInstance<ICharacterUpgrades>(upgrades); });
  }

  auto Card(std::string_view id) { return currencies().GetUpgradeableCurrency(id); }

  /// The cards shown in a section, in its order.
  std::vector<std::string> Section(std::string_view container) {
    std::vector<std::string> ids;
    for (Node* row : At(Format("UICharacterListScreen/{0}", container)).children()) {
      const auto* item = row->Get<UpgradeableCharacterItem>();
      // A child need not be a row, so the item is tested before it is used. Hidden rows and rows
      // without a card are left out, which makes the result what the section shows.
      if (item && row->activeSelf() && item->upgradeableCurrency())
        ids.push_back(item->upgradeableCurrency()->staticDataId());
    }
    return ids;
  }

  std::vector<std::string> Rows(std::string_view container) {
    std::vector<std::string> ids;
    // Unlike Section, this takes the path as it stands and leaves out nothing, hidden rows
    // included. Each child must carry an item with a card, since neither pointer is tested.
    for (Node* row : At(container).children()) {
      ids.push_back(row->Get<UpgradeableBaseCollectorItem>()->upgradeableCurrency()->staticDataId());
    }
    return ids;
  }

  UICharacterListScreen& OpenCharacters() {
    auto& screen = screens().Open<UICharacterListScreen>();
    Wait();
    return screen;
  }

  FakeUpgrades upgrades;
};

TEST_F(CardLists, CharactersAreGroupedCountedAndOpenTheirUpgradeScreen) {
  StartWithFakeUpgrades();
  OpenCharacters();
  // The total covers all three sections: 3 obtained, 3 not found and 10 locked.
  EXPECT_EQ(TextAt("UICharacterListScreen/count/label"), "3/16");
  // Rarest first; equal rarity by descending id.
  EXPECT_THAT(Section("obtained"), ElementsAre("character_card_e3", "character_card_e2", "character_card_e1"));
  EXPECT_THAT(Section("notFound"), ElementsAre("character_card_03a", "character_card_02a", "character_card_01a"));
  // The ids fall within one rarity, so the step up from 07a to 11a marks where a less rare group
  // begins.
  EXPECT_THAT(Section("locked"),
              ElementsAre("character_card_e5", "character_card_e4", "character_card_10a", "character_card_08a",
                          "character_card_07a", "character_card_11a", "character_card_09a", "character_card_06a",
                          "character_card_05a", "character_card_04a"));
  EXPECT_TRUE(Shows("notFoundHeader"));
  EXPECT_TRUE(Shows("lockedHeader"));

  Tap("obtained/character_e3");
  EXPECT_THAT(upgrades.opened, ElementsAre("character_card_e3"));
  // The later episodes lie below the fold.
  game.Run("drag 270 700 270 450");
  Wait();
  Tap("locked/character_e4");
  // The list of opened cards is unchanged: a locked row answers with a message and never reaches
  // the upgrade screens.
  EXPECT_THAT(upgrades.opened, ElementsAre("character_card_e3"));
  EXPECT_TRUE(Says("Arrives in a later episode"));

  // The automation screen asks for a card once it has pressed the tab.
  game.app().signalBus().Fire(ShowCharacterUpgradeSignal{Card("character_card_01a"), "character_card_01a"});
  // The second card sits under notFound and was asked for by signal, not by a tap, so both ways
  // lead to the same service.
  EXPECT_THAT(upgrades.opened, ElementsAre("character_card_e3", "character_card_01a"));
}

TEST_F(CardLists, ACharacterInACostumeItDoesNotOwnPutsOnOneThatItOwns) {
  game.Start();
  auto& events = game.Resolve<cranwork::IEventManager>();
  const auto tobin =
      game.Resolve<cranwork::ILoaderService>().LoadEntity<cranwork::Character, cranwork::CharacterData>("character_e1");
  ASSERT_NE(tobin, nullptr);
  // Sent before the counter subscribes, so the one change counted below is the one made by opening
  // the list.
  events.Send<CharacterCostumeChangedEvent>(tobin, "character_card_e1_01");
  int changes = 0;
  const Subscription counting = events.Subscribe<CharacterCostumeChangedEvent>([&](const auto&) { ++changes; });

  auto& screen = OpenCharacters();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dynamic_cast<OrvikCharacterSavedData&>(tobin->characterSavedData()).costume(), "character_card_e1");
  // The costume's id leads to a row as well, though the character is listed under its main card.
  Node* row = screen.GetUpgradeableCharacterItemCard("character_card_e1_01");
  ASSERT_NE(row, nullptr);
  // With one costume owned there is no other to choose, so the badge is hidden.
  EXPECT_FALSE(row->Find("costumes")->activeSelf());

  // A second costume owned: the badge counts the others.
  currencies().SetCurrencyAmount("character_card_e1_01", 1);
  screen.Refresh();
  Wait();
  // Still one change: the costume worn is owned, so the refresh has nothing to put right.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(row->Find("costumes")->activeSelf());
  // Two costumes are owned and one is worn, which leaves 1.
  EXPECT_EQ(Handle<Text>(row->Find("costumes/amount")->Get<Text>())->text(), "1");
}

TEST_F(CardLists, SortsAndFiltersStayWhereThePlayerPutThem) {
  game.Start();
  // Written straight to the records, so no copies or acorns are needed. Two levels lift this card
  // above the other two, which moves it from last to first under order option 1.
  Card("character_card_e1")->upgradeableSavedData().Upgrade();
  Card("character_card_e1")->upgradeableSavedData().Upgrade();
  auto& screen = OpenCharacters();
  const auto& options = At("UICharacterListScreen/filter").Get<Dropdown>()->options();
  EXPECT_THAT(std::vector(options.begin(), options.begin() + 2), ElementsAre("Everyone", "This episode"));
  // A count of 1 shows both that the option is there and that it is not repeated for each card
  // that shares it.
  EXPECT_EQ(std::ranges::count(options, "Showmanship"), 1);
  EXPECT_EQ(std::ranges::count(options, "Harvest"), 0);
  EXPECT_EQ(std::ranges::count(options, "Frog Ferry"), 1);

  screen.CallOrderOption(1);
  EXPECT_THAT(Section("obtained"), ElementsAre("character_card_e1", "character_card_e3", "character_card_e2"));
  // The index is looked up by name, because the options after the first two depend on the cards.
  screen.CallFilterOption(static_cast<int>(std::ranges::find(options, "Speed") - options.begin()));
  EXPECT_THAT(Section("obtained"), ElementsAre("character_card_e1"));
  // In this order 11a comes before 10a: the ids fall without a break, where rarity split them
  // before. The filter has taken e5 out.
  EXPECT_THAT(Section("locked"), ElementsAre("character_card_e4", "character_card_11a", "character_card_10a",
                                             "character_card_09a", "character_card_08a", "character_card_07a",
                                             "character_card_06a", "character_card_05a", "character_card_04a"));

  // The screen is closed and opened again without setting the filter, so the single card found
  // afterwards shows that the choice was kept.
  screens().Hide<UICharacterListScreen>();
  Wait();
  OpenCharacters();
  EXPECT_THAT(Section("obtained"), ElementsAre("character_card_e1"));
  screen.CallOrderOption(9);
  // std::exchange empties the error log as it reads it, so the error provoked here does not stay
  // behind for a later check.
  EXPECT_THAT(std::exchange(game.log.errors, {}),
              ElementsAre(testing::HasSubstr("CallOrderOption:9 doesn't implemented yet!")));
}

TEST_F(CardLists, TheGeneratorsTabListsTheStageFirstAndLeavesVipCollectorsOut) {
  game.Start();
  Tap("generatorsTab");
  ASSERT_TRUE(screens().GetScreen<UIGeneratorListScreen>().IsShown());
  EXPECT_THAT(Rows("stageGenerators"), ElementsAre("generator_card_01", "generator_card_02", "generator_card_03"));
  EXPECT_THAT(Rows("laterGenerators"),
              ElementsAre("generator_card_04", "generator_card_05", "generator_card_06", "generator_card_07",
                          "generator_card_08", "generator_card_09", "generator_card_10", "generator_card_11"));
  EXPECT_THAT(Rows("collectorRows"), ElementsAre("collector_card_c1", "collector_card_c2"));
  // The 3 rows of this stage and the 8 later ones make 11; the collectors are not counted.
  EXPECT_EQ(TextAt("generatorCount/label"), "0/11");
  EXPECT_EQ(TextAt("laterGenerators/generator_card_04/earnings"), "Not in this episode");
  // Each building still to come shows its own outline.
  std::set<const Sprite*> outlines;
  // The set keeps each sprite pointer once, so its size equals the number of rows only if no two
  // rows share a picture. A missing sprite is ruled out first, since null would count as a picture
  // too.
  for (const std::string& row : Rows("laterGenerators")) {
    const Image& picture = *Handle<Image>(At("laterGenerators/" + row + "/lockedPicture").Get<Image>());
    ASSERT_TRUE(picture.sprite()) << row;
    outlines.insert(picture.sprite().get());
  }
  EXPECT_EQ(outlines.size(), Rows("laterGenerators").size());

  // This building belongs to the stage but is not built yet, so its row answers with a message,
  // and not the one that the later buildings carry.
  Tap("stageGenerators/generator_card_02");
  EXPECT_TRUE(Says("Coming later this episode"));
  Tap("homeTab");
  EXPECT_FALSE(screens().AnyScreenShown());
}

TEST_F(CardLists, AGeneratorRowOpensItsScreensAndFollowsItsCard) {
  game.Start();
  // The copies and acorns are for the upgrade at the end.
  currencies().SetCurrencyAmount("generator_card_01", 5);
  currencies().SetCurrencyAmount("soft_currency", 1000);
  BuyTheFirstBuilding();
  Tap("generatorsTab");
  const std::string row = "stageGenerators/generator_card_01";
  EXPECT_EQ(TextAt(row + "/level/green"), "1");
  EXPECT_EQ(TextAt("generatorCount/label"), "1/11");

  Tap(row + "/automate");
  EXPECT_TRUE(screens().GetScreen<UIAutomateGeneratorScreen>().IsShown());
  // This closes the list along with the automation screen, so the tab has to be tapped again
  // before the row can be reached.
  screens().HideAllScreens();
  Wait();

  Tap("generatorsTab");
  Tap(row);
  ASSERT_TRUE(screens().GetScreen<UpgradeGeneratorScreen>().IsShown());
  Card("generator_card_01")->Upgrade();
  Wait();
  // The test neither reopens nor refreshes the list, so the row must have followed the card by
  // itself. The label moves from the green node to the purple one as the level goes from 1 to 2.
  EXPECT_EQ(TextAt(row + "/level/purple"), "2");
}

TEST_F(CardLists, TheBonusScreenListsWhoHelpsTheGenerator) {
  StartWithFakeUpgrades();
  currencies().SetCurrencyAmount("generator_card_03", 1);
  currencies().SetCurrencyAmount("character_card_03a", 1);
  currencies().SetCurrencyAmount("character_card_e1", 5);
  currencies().SetCurrencyAmount("soft_currency", 1000);
  // The restart comes after the amounts are set, so the screens are built with these cards already
  // owned.
  game.Restart();
  screens().Open<UpgradeGeneratorScreen>({Card("generator_card_03")});
  Tap("UpgradeGeneratorScreen/characters");
  auto& screen = screens().GetScreen<GeneratorCharacterBonusScreen>();
  ASSERT_TRUE(screen.IsShown());
  std::vector<std::string> names;
  for (const auto& row : screen.rows()) {
    // A row whose card is not available is noted under one fixed word, so a single list gives both
    // the total and the number of such rows: 6 in all, 2 of them costumes.
    names.push_back(row->node().Find("available")->activeSelf()
                        ? Handle<Text>(row->node().Find("name")->Get<Text>())->text()
                        : "costume");
  }
  // Tobin's diving costume helps the ferry, but is not owned; Corwin's showmanship helps no generator.
  EXPECT_EQ(names.size(), 6u) << testing::PrintToString(names);
  EXPECT_EQ(std::ranges::count(names, "costume"), 2);
  EXPECT_EQ(TextAt("GeneratorCharacterBonusScreen/perSecond"), "Not here");

  // Any upgrade closes it all.
  Card("character_card_e1")->Upgrade();
  // Upgrading a character closes the generator's screens as well, though the card upgraded is not
  // the one they show.
  Wait();
  EXPECT_FALSE(screens().AnyScreenShown());
}

}  // namespace
}  // namespace qf::game
