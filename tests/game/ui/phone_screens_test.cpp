#include <cmath>

#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "engine/drive/sight.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "game/app/drive/screen_faults.h"
#include "game/ui/effects/floating_text.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

/// Walks the main screens at several stages and writes down what a player could not read, hit or see.
class PhoneScreens : public TestTown {
 protected:
  void Look(std::string_view where) {
    Wait(1);
    std::ranges::move(FindScreenFaults(game.app(), where), std::back_inserter(faults));
  }

  /// What the town pays out is shown where it covers none of it.
  void WonLandsInTheDock(std::string_view stage) {
    game.Resolve<FloatingTextService>().DoFloatingFeedback({.currencyId = "soft_currency", .amount = 5});
    Wait(0.5);
    const Sight sight(game.app());
    const Sight::Item* won = sight.Find("floating_text/currency");
    const Sight::Item* dock = sight.Find("hud/overTown/dock");
    ASSERT_TRUE(won && dock);
    if (won->rect.Union(dock->rect) != dock->rect)
      faults.push_back(Format("{0}: what was won lies outside the dock", stage));
    Wait(1.5);
  }

  /// Closes screens until that one is on top.
  void BackTo(std::string_view screen) {
    for (int i = 0; i < 3 && ScreenClasses().back() != screen; ++i) {
      game.Run("back");
      Wait();
    }
  }

  std::vector<std::string> ScreenClasses() {
    std::vector<std::string> classes;
    const Json state = game.State();
    for (const Json& each : state["screens"].AsArray()) classes.push_back(each.AsString());
    return classes;
  }

  /// The town at both ends of its street, and each tab with a screen that it leads to.
  void LookAround(std::string_view stage) {
    // The player may have stopped on a screen of its own.
    for (int i = 0; i < 3 && screens().AnyScreenShown(); ++i) {
      game.Run("back");
      Wait();
    }
    Look(Format("{0}, the town", stage));
    for (int i = 0; i < 6; ++i) game.Run("drag 270 300 270 900");
    Look(Format("{0}, the town's top", stage));
    for (int i = 0; i < 8; ++i) game.Run("drag 270 900 270 200");
    Look(Format("{0}, the town's foot", stage));
    WonLandsInTheDock(stage);
    const Sight sight(game.app());
    if (const Sight::Item* info = sight.Find("collector0/info"); info && sight.ReachablePoint(*info)) {
      Tap("collector0/info");
      Look(Format("{0}, a collector", stage));
      game.Run("back");
    }

    Tap("storeTab");
    Look(Format("{0}, the store", stage));
    Tap("charactersTab");
    Look(Format("{0}, the characters", stage));
    Tap("character_e1");
    Look(Format("{0}, a character", stage));
    BackTo("UICharacterListScreen");
    for (int i = 0; i < 6; ++i) game.Run("drag 270 800 270 250");
    Look(Format("{0}, the characters' end", stage));
    Tap("generatorsTab");
    Look(Format("{0}, the buildings", stage));
    {
      // Its upgrade, when the player has gathered the copies, opens the same screen.
      const Sight shown(game.app());
      const Sight::Item* details = shown.Find("generator_card_01/details");
      Tap(details && shown.ReachablePoint(*details) ? "generator_card_01/details" : "generator_card_01/upgrade");
    }
    Look(Format("{0}, a building", stage));
    Tap("UpgradeGeneratorScreen/characters");
    Look(Format("{0}, a building's helpers", stage));
    BackTo("UIGeneratorListScreen");
    Tap("mementosTab");
    Look(Format("{0}, the mementos", stage));
    Tap("homeTab");

    Tap("settingsButton");
    Look(Format("{0}, the settings", stage));
    game.Run("back");
    Wait();
  }

  std::vector<std::string> faults;
};

TEST_F(PhoneScreens, EveryTextReadsEveryControlTakesAFingerAndNothingCoversEither) {
  game.Start();
  for (const int stage : {3, 5, 7}) {
    game.Run(Format("play stage {0}", stage));
    // Not as far as the fight, which the player would walk into.
    for (int i = 0; i < 6 && !game.Resolve<cranwork::Content>().currentStage()->CanAscend(); ++i) game.Run("play 20");
    LookAround(Format("stage {0}", stage));
  }
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

TEST_F(PhoneScreens, AKeyShownInPlaceOfItsTextIsAFault) {
  game.Start();
  for (const auto& [shown, faulty] :
       {std::pair{"screen.ui_goal_panel.more_episodes_soon", true}, std::pair{"v1.0.2 and 2.5M", false}}) {
    At("goalPanel/header/stageName").Get<Text>()->SetText(shown);
    Look("the town");
    EXPECT_EQ(std::ranges::any_of(faults, [](const std::string& fault) { return fault.ends_with("shows its key"); }),
              faulty)
        << shown;
    faults.clear();
  }
}

}  // namespace
}  // namespace qf::game
