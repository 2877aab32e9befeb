#include <gmock/gmock.h>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/stage.h"
#include "engine/debug/debug_panel.h"
#include "engine/device/preferences.h"
#include "game/model/active_content.h"
#include "game/services/debug_access.h"
#include "game/services/server_clock.h"
#include "game/services/start_up_hooks.h"
#include "game/store/store_manager.h"
#include "game/store/store_offers.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

/// Rows that end the process, so that what they set takes effect at the next start.
bool EndsTheProcess(const DebugRow& row) {
  return row.name == "Reset" || row.name == "ClearServer" || row.name == "Apply" || row.name == "ApplyABGroup" ||
         row.name == "OverrideApply";
}

class DebugOptionsTest : public testing::Test {
 protected:
  void SetUp() override {
    game.server().Publish("backend/debuggers.json", R"(["*"])");
    game.Start();
  }

  DebugPanel& panel() { return game.app().debugPanel(); }

  void OpenPanel() {
    const auto& access = game.app().container().Resolve<DebugAccess>();
    ASSERT_TRUE(panel().Open(access.entryCode));
  }

  void Set(std::string_view path, std::string_view value) { game.Run(Format("debug set {0}={1}", path, value)); }
  void Press(std::string_view path) { game.Run(Format("debug press {0}", path)); }

  [[nodiscard]] double Amount(std::string_view id) {
    return game.Resolve<cranwork::CurrencyManager>().GetCurrency(id)->Get();
  }
  [[nodiscard]] std::string Stage() { return game.State()["stage"].AsString(); }

  TestGame game;
};

// Every field and button of the table, once and in its order, on a town three stages on. Those that end the process
// are followed by a start; the game then still starts, saves and plays.
TEST_F(DebugOptionsTest, EveryRowOnceOnAPlayedGame) {
  game.Run("play stage 3");
  OpenPanel();
  const std::size_t count = panel().table().rows().size();
  for (std::size_t index = 0; index < count; ++index) {
    const DebugRow& row = panel().table().rows()[index];
    // The row goes with the application, when it ends.
    const std::string name = row.name;
    SCOPED_TRACE(row.group + "/" + name);
    if (!panel().isOpen()) OpenPanel();
    ASSERT_TRUE(DebugTable::IsEnabled(row));
    switch (row.kind) {
      case DebugKind::Button:
        if (row.name == "ForceException") {
          EXPECT_FALSE(DebugTable::Press(row));
          std::erase_if(game.log.errors, [](const auto& line) { return line.find("Forced exception") != line.npos; });
          std::erase_if(game.log.errors,
                        [](const auto& line) { return line.find("ForceException failed") != line.npos; });
        } else {
          EXPECT_TRUE(DebugTable::Press(row));
        }
        break;
      case DebugKind::Toggle:
        EXPECT_TRUE(DebugTable::Set(row, DebugTable::Value(row) == "true" ? "false" : "true"));
        break;
      case DebugKind::Choice:
        // The local event is one that the content has.
        EXPECT_TRUE(DebugTable::Set(row, name == "EventPreffix" ? "event_local" : row.choices.back()));
        break;
      case DebugKind::ReadOnly: EXPECT_FALSE(DebugTable::Value(row).empty()); break;
      default: {
        // Stay on a stage past the third for what follows; the rest keep what they hold.
        const std::string value = row.name == "StageIndex" ? "4" : DebugTable::Value(row);
        EXPECT_TRUE(DebugTable::Set(row, value));
      }
    }
    const bool ends = EndsTheProcess(row);
    if (ends) {
      game.Run("wait 5");
      EXPECT_TRUE(game.app().isQuitRequested());
    } else {
      game.Run("wait 1");
    }
    if (ends || game.app().isQuitRequested()) {
      game.Restart();
      if (name == "Reset" || name == "ClearServer") game.Run("play stage 3");
    }
    // Scenes and screens that the row brought up stay under the panel; the town comes back for the next.
    if (game.app().scenes().currentName() != "Game" || game.app().scenes().isLoading()) game.Run("until scene Game");
  }
  panel().Hide();
  // Errors that the rows report by design.
  std::erase_if(game.log.errors, [](const auto& line) { return line.find("DebugOptions") != line.npos; });
  EXPECT_THAT(game.log.errors, testing::IsEmpty());

  game.Restart();
  game.Run("play 30");
  const std::string stage = Stage();
  game.Restart();
  EXPECT_EQ(Stage(), stage);
}

// Each cheat changes what it says, and refuses what it cannot do without changing anything.
TEST_F(DebugOptionsTest, EachCheatChangesTheStateAsItSays) {
  OpenPanel();
  const std::string idle = "idle_currency";
  Set("Amount", "1e6");
  Press("AddIdle");
  const double rich = Amount(idle);
  EXPECT_GE(rich, 1e6);
  Set("Amount", "10");
  Press("RemoveIdle");
  EXPECT_DOUBLE_EQ(Amount(idle), rich - 10);
  Set("Amount", "1e12");
  Press("RemoveIdle");
  EXPECT_EQ(Amount(idle), 0);
  EXPECT_THAT(game.log.warnings, testing::Contains(testing::HasSubstr("has less units than 1e12")));

  // A typed infinity or NaN never reaches the save.
  const double pearls = Amount("hard_currency");
  for (const char* typed : {"inf", "nan", "1e400", "-inf", "1zz", "0zz", "x"}) {
    Set("Amount", typed);
    Press("AddDiamonds");
    EXPECT_EQ(Amount("hard_currency"), pearls) << typed;
  }
  Set("Amount", "5");
  Press("AddDiamonds");
  EXPECT_EQ(Amount("hard_currency"), pearls + 5);
  Set("Amount", "1.5K");
  Press("AddDiamonds");
  EXPECT_EQ(Amount("hard_currency"), pearls + 1505);

  // Cards and time skips: the field, once typed, wins over the selector, until the selector is set again.
  const double skips = Amount("time_skip_1");
  Press("AddTimeSkipCurrency");
  EXPECT_EQ(Amount("time_skip_1"), skips + 10);
  const double first = Amount("generator_card_01");
  const double second = Amount("generator_card_02");
  Press("AddCards");
  EXPECT_EQ(Amount("generator_card_01"), first + 10);
  Set("CardIdField", " Generator_Card_02 ");
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("CardIdField")), "generator_card_02");
  Press("AddCards");
  EXPECT_EQ(Amount("generator_card_02"), second + 10);
  Set("CardIdSelector", "generator_card_01");
  Press("RemoveCards");
  EXPECT_EQ(Amount("generator_card_01"), first);

  // Friends take whole numbers only.
  auto& friends = game.Resolve<IFriendsCount>();
  const auto before = friends.TotalFriends();
  Set("FriendsAmount", "1e6");
  Press("AddFriends");
  EXPECT_EQ(friends.TotalFriends(), before);
  Set("FriendsAmount", "25");
  Press("AddFriends");
  EXPECT_EQ(friends.TotalFriends(), before + 25);
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("TotalFriends")), Format("{0}", before + 25));

  // The first goal is complete, and the stage is then done goal by goal.
  Press("CompleteFirstGoal");
  const auto& stage = *game.Resolve<cranwork::Content>().currentStage();
  EXPECT_TRUE(std::ranges::any_of(stage.activeGoals(), [](const auto& goal) { return goal && goal->canClaim(); }));
  OpenPanel();
  Press("CompleteAllGoals");
  EXPECT_TRUE(game.Resolve<cranwork::Content>().currentStage()->CanAscend());

  // The clock's offset grows and outlives the start.
  OpenPanel();
  const float offset = game.Resolve<ServerClock>().DebugAdditionalTime();
  Set("Seconds", "120");
  Press("Travel");
  EXPECT_FLOAT_EQ(game.Resolve<ServerClock>().DebugAdditionalTime(), offset + 120);

  // The story's switches turn at every write.
  Preferences& prefs = game.app().preferences();
  Set("Skip", "true");
  EXPECT_TRUE(prefs.HasKey("skip_plot_points"));
  Set("Skip", "true");
  EXPECT_FALSE(prefs.HasKey("skip_plot_points"));
  Set("IsForceAdsFail", "true");
  EXPECT_EQ(prefs.GetInt("debug_force_ads_to_fail"), 1);
  Set("ContentBucket", "My Bucket");
  EXPECT_EQ(prefs.GetString("content_bucket"), "mybucket");

  // A stage that the data lacks is refused; one it has is where the next start begins.
  Set("StageIndex", "99");
  Press("SetStage");
  EXPECT_EQ(Stage(), "stage_001");
  Set("StageIndex", "2");
  Press("SetStage");
  game.Run("until scene Game");
  game.Run("start");
  EXPECT_EQ(Stage(), "stage_002");
  std::erase_if(game.log.errors, [](const auto& line) { return line.find("DebugOptions") != line.npos; });
}

// A hand-made save from the makers' sheet: amounts in exponent form are read, a stage that the data lacks changes
// nothing, and a sheet name that is no plain name is never asked for.
TEST_F(DebugOptionsTest, TheSheetImportReadsLargeAmountsAndRefusesUnknownStages) {
  OpenPanel();
  game.server().Publish("sheets/bad.csv", "id,level,amount\nstage,0,0\nhard_currency,0,777\n");
  game.server().Publish("sheets/s006.csv",
                        "\"id\",\"level\",\"amount\"\n\"stage\",\"2\",\"0\"\nhard_currency,0,1.5e+11\n"
                        "generator_card_01,3,12\nshort,1\n");
  const double pearls = Amount("hard_currency");
  Set("SheetSnapshot", "bad");
  Press("LoadSheetSnapshot");
  game.Run("wait 1");
  EXPECT_EQ(Amount("hard_currency"), pearls);
  EXPECT_EQ(Stage(), "stage_001");

  Set("SheetSnapshot", "../s006");
  Press("LoadSheetSnapshot");
  game.Run("wait 1");
  EXPECT_EQ(Stage(), "stage_001");

  Set("SheetSnapshot", "S006");
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("SheetSnapshot")), "s006");
  Press("LoadSheetSnapshot");
  game.Run("until scene Game");
  game.Run("start");
  EXPECT_EQ(Stage(), "stage_002");
  EXPECT_EQ(Amount("hard_currency"), 1.5e11);
  const auto card = game.Resolve<cranwork::CurrencyManager>().GetUpgradeableCurrency("generator_card_01");
  EXPECT_EQ(card->Get(), 12);
  EXPECT_EQ(card->level(), 2);
  std::erase_if(game.log.errors, [](const auto& line) {
    return line.find("DebugOptions") != line.npos || line.find("id,level") != line.npos ||
           line.find("\"id\"") != line.npos;
  });
}

// The piggy bank stays between empty and its level's size, whatever is added or taken.
TEST_F(DebugOptionsTest, ThePiggyBankStaysWithinItsLevel) {
  OpenPanel();
  Set("StageIndex", "4");
  Press("SetStage");
  game.Run("until scene Game");
  game.Run("start");
  OpenPanel();
  Press("ResetPiggyBank");
  const auto& manager = game.Resolve<IStoreManager>().PiggyBankManager();
  ASSERT_TRUE(manager && manager->IsAvailable());
  Set("PiggyBankAmount", "1e9");
  Press("AddDiamondsInPiggyBank");
  EXPECT_EQ(manager->CurrentAmount(), manager->CurrentLevel()->_amount);
  Set("PiggyBankAmount", "3");
  Press("RemoveDiamondsInPiggyBank");
  EXPECT_EQ(manager->CurrentAmount(), manager->CurrentLevel()->_amount - 3);
  Set("PiggyBankAmount", "1e9");
  Press("RemoveDiamondsInPiggyBank");
  EXPECT_EQ(manager->CurrentAmount(), 0);
  Set("PiggyBankLevel", "2");
  Press("SetPiggyBankLevel");
  EXPECT_EQ(manager->CurrentLevel()->_level, 2);
}

// Inside an event the offer's id gets the event's in front, once however often the button is pressed.
TEST_F(DebugOptionsTest, TheSpecialOfferFieldKeepsItsText) {
  OpenPanel();
  game.Resolve<ActiveContent>().currentContentId = "event_local";
  Press("StartSpecialOffer");
  Press("StartSpecialOffer");
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("SpecialOfferId")), "promo_offer_season_04");
  EXPECT_THAT(game.log.errors, testing::Each(testing::HasSubstr("event_local_promo_offer_season_04 not found")));
  game.log.errors.clear();
  game.Resolve<ActiveContent>().currentContentId = "main_game";
}

// A reset deletes the player, and what the scene would write as it ends does not bring the old town back.
TEST_F(DebugOptionsTest, AResetStartsANewPlayer) {
  OpenPanel();
  Set("StageIndex", "3");
  Press("SetStage");
  game.Run("until scene Game");
  game.Run("start");
  ASSERT_EQ(Stage(), "stage_003");
  OpenPanel();
  Set("Amount", "1000");
  Press("AddDiamonds");
  Press("Reset");
  game.Run("wait 5");
  ASSERT_TRUE(game.app().isQuitRequested());
  game.Restart();
  EXPECT_EQ(Stage(), "stage_001");
  EXPECT_LT(Amount("hard_currency"), 1000);
}

// A scene played from the panel skips its fight and keeps the stage, and the mode ends with the scene.
TEST_F(DebugOptionsTest, AScenePlayedFromThePanelIsADebugScene) {
  OpenPanel();
  auto& access = game.app().container().Resolve<DebugAccess>();
  Set("PlotPointId", "no_such_scene");
  Press("Play");
  EXPECT_FALSE(access.IsPlotPointDebugMode());
  EXPECT_THAT(game.log.errors, testing::Contains(testing::HasSubstr("doesn't exist")));
  game.log.errors.clear();

  Set("PlotPointId", "stage_001_2_closing");
  Press("Play");
  EXPECT_TRUE(access.IsPlotPointDebugMode());
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("IsPlotPointDebugMode")), "true");
  EXPECT_FALSE(panel().isOpen());
  // The closing scene holds the fight and the stage's end; neither happens, and the town stays on its stage.
  game.Run("play 120");
  EXPECT_FALSE(access.IsPlotPointDebugMode());
  EXPECT_EQ(Stage(), "stage_001");
}

// Before the game's services are up, the actions that need them cannot be pressed.
TEST(DebugOptionsBeforeTheGame, ActionsWaitForTheGamesServices) {
  TestGame game;
  game.Launch();
  game.Run("wait 0.1");
  const DebugTable& table = game.app().debugPanel().table();
  ASSERT_NE(table.Find("AddIdle"), nullptr);
  EXPECT_FALSE(DebugTable::IsEnabled(*table.Find("AddIdle")));
  EXPECT_FALSE(DebugTable::Press(*table.Find("Reset")));
  // Device switches work from the start.
  EXPECT_TRUE(DebugTable::Set(*table.Find("IsForceAdsFail"), "true"));
  game.Run("start");
  EXPECT_TRUE(DebugTable::IsEnabled(*table.Find("AddIdle")));
}

}  // namespace
}  // namespace qf::game
