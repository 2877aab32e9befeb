#include <gmock/gmock.h>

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
#include "support/test_town.h"

namespace qf::game {
namespace {

struct Cue {};

/// Met by a `Cue`.
struct CueConditionData final : cranwork::IPlotPointActivationConditionData {
  SignalBus* signals = nullptr;
  mutable Subscription listening;

  void Watch(cranwork::PlotPointActivationCondition& condition) const override {
    listening = signals->Subscribe<Cue>([&condition] { condition.Met(); });
  }
};

class CardLessons : public TestTown {
 protected:
  void Give(std::string_view id) {
    game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::CurrencyManager>().AddCurrencyAmount(id, 1);
  }
  ScreenManager& screens() { return game.Resolve<ScreenManager>(); }

  /// Opens the game anew with the lesson of that kind, and no other kind, run once on a `Cue`.
  template <class Kind>
  void StartWithLessonOnCue(std::shared_ptr<typename Kind::Data> lesson) {
    game.Launch();
    game.app().container().Resolve<TutorialKinds>().Add<Kind>();
    cranwork::DependencyContainer* framework = nullptr;
    Lifetime hooks;
    hooks += game.app().signalBus().Subscribe<OnFrameworkBoundSignal>(
        [&](const OnFrameworkBoundSignal& bound) { framework = &bound.container; });
    hooks += game.app().signalBus().Subscribe<OnMainInitializingSignal>([&](const OnMainInitializingSignal& step) {
      if (step.operation != "LoadGameData" || step.action != step.END_ACTION_EVENT_NAME) return;
      const auto condition = std::make_shared<CueConditionData>();
      condition->_id = "on_cue";
      condition->signals = &game.app().signalBus();
      framework->Resolve<cranwork::PlotPointDataProvider>().AddData(condition);
      lesson->_id = lesson->_activationConditionId = "on_cue";
      lesson->_amount = 1;
      framework->Resolve<cranwork::IStaticDataManager>().AddDataCollection({lesson});
    });
    game.Start();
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
