#include <gmock/gmock.h>

#include <set>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/activation_condition.h"
#include "cranwork/story/plot_point_data_provider.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/cards/upgrade_character_screen.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/model/game_host.h"
#include "game/services/prefs_manager.h"
#include "game/tutorials/card_tutorials.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/quit_game_listener.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/generator_panel.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/new_character_screen.h"
#include "support/lesson_on_cue.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

class CardLessons : public TestTown {
 protected:
  void Give(std::string_view id) {
    game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::CurrencyManager>().AddCurrencyAmount(id, 1);
  }
  ScreenManager& screens() { return game.Resolve<ScreenManager>(); }

  template <class Kind>
  void StartWithLessonOnCue(std::shared_ptr<typename Kind::Data> lesson) {
    game::StartWithLessonOnCue<Kind>(game, std::move(lesson));
  }

  /// What the hand points at once it shows; the step's scene is read and a new card's screen closed meanwhile.
  [[nodiscard]] Button* Pointed(double seconds = 20) {
    for (double waited = 0; waited < seconds; waited += 0.5) {
      const auto& story = game.Resolve<IStoryActivity>();
      Button* target = game.Resolve<TutorialPointer>().target();
      if (story.IsPlaying()) {
        game.Run("tap continueStory");
      } else if (target && !story.HasQueuedSequences()) {
        return target;
      } else if (screens().IsShown<NewCharacterScreen>()) {
        game.Run("back");
      }
      Wait();
    }
    return nullptr;
  }
};

// The first costume's lesson leads through the CHARACTERS tab and its character's row to the arrow of the next
// costume, holding the back key meanwhile, and gives it back at its end, though no queued lesson runs.
TEST_F(CardLessons, TheFirstCostumesLessonGivesTheBackKeyBackAtItsEnd) {
  game.Start();
  game.Run("play stage 2");
  game.Run("play 30");
  Wait(3);
  Give("character_card_e1");
  Give("character_card_e1_01");
  std::vector<std::string> taps;
  while (Button* target = Pointed(taps.empty() ? 20 : 3)) {
    ASSERT_LT(taps.size(), 3U) << "the lesson has three steps";
    EXPECT_FALSE(screens().AllowHideUsingEscape()) << "while it points";
    taps.push_back(target->node().name());
    game.Run("tap " + target->node().Path());
    Wait();
  }
  ASSERT_EQ(taps.size(), 3U) << testing::PrintToString(taps);
  EXPECT_EQ(taps.back(), screens().GetScreen<UpgradeCharacterScreen>().RightCostumeButton().node().name());
  EXPECT_FALSE(game.Resolve<PrefsManager>().Get("is_first_costume", true));
  EXPECT_TRUE(screens().AllowHideUsingEscape());
  game.Run("back");
  Wait();
  EXPECT_FALSE(screens().IsShown<UpgradeCharacterScreen>()) << "the back key closes the upgrade screen";
}

// A costume that comes while its trunk's screen is still open, and a queued lesson waits for the screens to close:
// the costume's lesson waits for them too, and for that lesson to end, the back key closing screens meanwhile. Both
// lessons are then taken in turn, and the player is left with a way on.
TEST_F(CardLessons, TheFirstCostumesLessonWaitsForTheTrunkAndTheQueuedLesson) {
  game.lessons = true;
  game.Start();
  game.Run("play stage 2");
  auto& lessons = game.Resolve<ITutorialManager>();
  // The goal of the targets pays a trunk, and the goal after it brings the lesson of the characters' tab.
  for (int i = 0; i < 600 && !lessons.IsActive("tutorial_first_character_upgrade"); ++i) game.Run("play 0.25");
  ASSERT_TRUE(screens().AnyScreenShown()) << "a trunk of the play";
  ASSERT_TRUE(lessons.IsActive("tutorial_first_character_upgrade"));
  Give("character_card_e1_01");
  Wait(3);
  game.Run("back");
  Wait(6);
  ASSERT_TRUE(screens().AnyScreenShown()) << "the trunk's screen";
  EXPECT_EQ(game.Resolve<TutorialPointer>().target(), nullptr) << "nothing leads from the town under a trunk";
  EXPECT_TRUE(screens().AllowHideUsingEscape());

  const auto done = [&] {
    return !game.Resolve<PrefsManager>().Get("is_first_costume", true) &&
           lessons.GetTutorial("tutorial_first_character_upgrade")->amount() == 1;
  };
  std::set<std::string> kinds;
  for (int moves = 0; moves < 400 && !done(); ++moves) {
    if (game.Resolve<TutorialPointer>().target()) {
      const ITutorial* queued = lessons.GetCurrentTutorial();
      kinds.insert(queued ? queued->kind() : "NewCostumeTutorial");
    }
    game.Run("play 0.25");
  }
  ASSERT_TRUE(done()) << testing::PrintToString(kinds);
  EXPECT_THAT(kinds, testing::ElementsAre("ClickToUpdateCharacterTutorial", "NewCostumeTutorial"));
  Wait(1);
  EXPECT_FALSE(game.Resolve<TutorialPointer>().isBlocking());
  EXPECT_TRUE(screens().AllowHideUsingEscape());
}

// The stall's first upgrade is on the house, and the lesson is met while its card lacks the copies, and here the
// acorns, of the level: it leads through the row, which offers no upgrade button then, to the upgrade screen, where
// the copies come with the lesson and the acorns are paid, and the card goes up a level.
TEST_F(CardLessons, TheFreeUpgradeLessonUpgradesWhatThePlayerCannotPayFor) {
  game.lessons = true;
  game.Start();
  auto& lessons = game.Resolve<ITutorialManager>();
  // The currencies are made anew with each stage.
  const auto card = [&] { return currencies().GetUpgradeableCurrency("generator_card_01"); };
  for (int moves = 0; moves < 4000 && !lessons.IsActive("tutorial_first_generator_upgrade"); ++moves) {
    game.Run("play 0.25");
  }
  ASSERT_TRUE(lessons.IsActive("tutorial_first_generator_upgrade")) << "met at the second stage";
  ASSERT_EQ(card()->level(), 0);
  ASSERT_FALSE(card()->CanUpgrade()) << "the play's copies";
  currencies().SetCurrencyAmount("soft_currency", 0);

  // The player follows the hand, the lesson's scenes read on the way.
  std::vector<std::string> taps;
  for (int moves = 0; moves < 4000 && lessons.IsActive("tutorial_first_generator_upgrade"); ++moves) {
    if (const Button* target = game.Resolve<TutorialPointer>().target()) {
      EXPECT_TRUE(target->node().isActive()) << target->node().Path();
      if (taps.empty() || taps.back() != target->node().name()) taps.push_back(target->node().name());
    }
    game.Run("play 0.01");
  }
  EXPECT_THAT(taps, testing::ElementsAre("generatorsTab", "generator_card_01", "upgrade"));
  EXPECT_EQ(card()->level(), 1);
  EXPECT_EQ(lessons.GetTutorial("tutorial_first_generator_upgrade")->amount(), 1);
  EXPECT_TRUE(screens().AllowHideUsingEscape());
}

// A lesson met while a tab is open waits for the tabs to close before it points, and the back key closes them
// meanwhile as it always does: a lesson holds the key only once it leads.
TEST_F(CardLessons, TheBackKeyClosesTheTabThatALessonWaitsOn) {
  game.Start();
  game.Run("play stage 2");
  game.Run("play 30");
  game.Quit();

  const auto lesson = std::make_shared<ClickToUpdateCharacterTutorialData>();
  lesson->_upgradeableCurrencyId = "character_card_e1";
  lesson->_isFree = true;
  StartWithLessonOnCue<ClickToUpdateCharacterTutorial>(lesson);
  Wait(2);
  game.Run("tap " + game.Resolve<UIMenuButtons>().ShopButton()->node().Path());
  Wait();
  ASSERT_TRUE(screens().AnyScreenShown()) << "the store's tab";
  game.app().signalBus().Fire(Cue{});
  Wait(2);
  ASSERT_TRUE(game.Resolve<ITutorialManager>().IsActive("on_cue"));
  EXPECT_EQ(game.Resolve<TutorialPointer>().target(), nullptr) << "it waits for the tab to close";
  game.Run("back");
  Wait();
  EXPECT_FALSE(screens().AnyScreenShown()) << "the back key closes the store's tab";
  Button* target = Pointed();
  ASSERT_TRUE(target) << "the lesson goes on from the town";
  EXPECT_EQ(target, game.Resolve<UIMenuButtons>().CharactersButton());
  EXPECT_FALSE(screens().AllowHideUsingEscape()) << "while it points";
}

// The lesson of automation by a card, for a building whose friend's card the player has never had: the card's button
// on the automation screen opens the store, and the lesson goes on there, from the STORE tab, instead of waiting
// for the card's upgrade screen, which never opens.
TEST_F(CardLessons, TheAutomationLessonWithoutTheCardGoesOnToTheStore) {
  game.Start();
  game.Run("play stage 2");
  game.Run("play 30");
  {
    auto& glow = game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::CurrencyManager>();
    cranwork::GeneratorEntity& reedBand =
        *game.Resolve<GeneratorPanelManager>().GeneratorPanels["generator_04"]->GeneratorEntity();
    glow.AddCurrencyAmount("idle_currency", reedBand.costToBuy());
    reedBand.Buy();
    glow.AddCurrencyAmount("idle_currency", 1e12);
    ASSERT_EQ(glow.GetCurrencyAmount("character_card_04a"), 0);
  }
  game.Quit();

  const auto lesson = std::make_shared<ClickOnCharacterUpgradeAutomationTutorialData>();
  lesson->_generatorId = "generator_04";
  StartWithLessonOnCue<ClickOnCharacterUpgradeAutomationTutorial>(lesson);
  Wait(2);
  game.app().signalBus().Fire(Cue{});

  std::vector<std::string> taps;
  for (int step = 0; step < 2; ++step) {
    Button* target = Pointed();
    ASSERT_TRUE(target) << testing::PrintToString(taps);
    taps.push_back(target->node().name());
    game.Run("tap " + target->node().Path());
    Wait();
  }
  EXPECT_EQ(taps.back(), "getCard") << "the automation screen's card";
  Button* target = Pointed(5);
  ASSERT_TRUE(target) << "the lesson waits on after the card's button";
  EXPECT_EQ(target, game.Resolve<UIMenuButtons>().ShopButton());
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_TRUE(game.Resolve<ITutorialManager>().IsActive("on_cue"));
}

}  // namespace
}  // namespace qf::game
