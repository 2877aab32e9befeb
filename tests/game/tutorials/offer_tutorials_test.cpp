/*
 * Launches the game with one kind of offer lesson registered, queues the lesson, and checks which
 * button the tutorial pointer targets. Four of the five tests then kill the game with the lesson
 * unfinished and expect it to be running again after the relaunch, without meeting it a second
 * time. Start has to come first, since it stores the launch steps that KillAndOpen repeats. Each
 * test ends by checking that one run was counted and that the pointer, the back key and the camera
 * are free again.
 */
#include "game/tutorials/offer_tutorials.h"

#include "engine/ui/button.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/store/special_offer.h"
#include "game/store/special_offer_screens.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/quit_game_listener.h"
#include "game/world/boost_button_view.h"
#include "game/world/camera/camera_mover.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel_manager.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

/// The lessons of the offers and adverts alone, in the stage where each stands; a test meets them as their condition
/// would, and may kill the game in the middle of one.
class OfferLessons : public TestTown {
 protected:
  /// With the one kind that is taught.
  template <class Kind>
  void Start(int stage, std::string settings = "") {
    if (!settings.empty()) PublishSettings(std::move(settings));
    // Kept as a closure because Kind is known only here, and KillAndOpen must register the same
    // kind again between Launch and Start.
    open = [this] {
      game.Launch();
      game.app().container().Resolve<TutorialKinds>().Add<Kind>();
      game.Start();
    };
    open();
    // KillAndOpen does not repeat this command, so after a kill the stage has to come from what
    // the game saved.
    if (stage > 1) game.Run(Format("play stage {0}", stage));
    Wait();
  }
  void KillAndOpen() {
    game.Kill();
    open();
  }

  /// As its condition would: pending, and so saved, then queued.
  void Meet(std::string_view id) {
    for (const auto& tutorial : game.Resolve<TutorialManager>().Tutorials()) {
      if (tutorial->tutorialId() != id) continue;
      tutorial->tutorialSavedData().SetActiveTimeSpam(1);
      return tutorial->Enqueue();
    }
    // FAIL returns from this helper alone; the calling test runs on to its own checks.
    FAIL() << "no lesson " << id;
  }
  [[nodiscard]] bool Running(std::string_view id) { return game.Resolve<ITutorialManager>().IsActive(id); }
  [[nodiscard]] int Runs(std::string_view id) { return game.Resolve<ITutorialManager>().GetTutorial(id)->amount(); }
  [[nodiscard]] TutorialPointer& pointer() { return game.Resolve<TutorialPointer>(); }
  [[nodiscard]] bool StoryDue() {
    const auto& story = game.Resolve<IStoryActivity>();
    return story.IsPlaying() || story.HasQueuedSequences();
  }
  /// The first lesson's step, a second and a frame after it was met.
  Button* FirstStepTarget() {
    Wait(1.2);
    return pointer().target();
  }
  /// The player lets the scenes be told and taps where the hand points; then nothing is held.
  void TapThrough(std::string_view id) {
    game.Run("play 10");
    EXPECT_FALSE(Running(id));
    // Holds after a kill too: the interrupted showing and the resumed one make a single run.
    EXPECT_EQ(Runs(id), 1);
    ExpectNothingHeld();
  }
  void ExpectNothingHeld() {
    Wait(0.2);
    EXPECT_FALSE(pointer().isRunning());
    EXPECT_FALSE(pointer().isBlocking());
    EXPECT_TRUE(screens().AllowHideUsingEscape());
    EXPECT_FALSE(game.Resolve<CameraMover>().IsLocked());
  }

  [[nodiscard]] Button* BoostButton() {
    return &game.app().scenes().root().FindInChildren<BoostButtonView>(Search::All)->BoostAdButton();
  }
  [[nodiscard]] Button* ClubButton() {
    for (const auto& [id, panel] : game.Resolve<GeneratorPanelManager>().CollectorPanels) {
      if (panel && panel->IsVip()) return &panel->ViewButton();
    }
    return nullptr;
  }
  // A button may have no offer yet, hence the null check before its id is compared.
  [[nodiscard]] Button* LanternButton() {
    for (auto* button : game.app().scenes().root().FindAllInChildren<UISpecialOfferButton>()) {
      if (button->SpecialOffer() && button->SpecialOffer()->specialOfferData().id() == "promo_offer_season_04") {
        return &button->button();
      }
    }
    return nullptr;
  }

  // Empty until Start fills it; calling it earlier throws std::bad_function_call.
  std::function<void()> open;
};

TEST_F(OfferLessons, TheBoostAdvertIsToldThenPointedAtAndComesBackAfterAKill) {
  Start<ClickOnBoostAdTutorial>(1);
  Meet("tutorial_boost_ad");
  EXPECT_EQ(FirstStepTarget(), BoostButton());
  // The target is already set while a scene is still playing or queued, so both checks hold at the
  // same moment.
  EXPECT_TRUE(StoryDue());

  KillAndOpen();
  Wait();
  EXPECT_TRUE(Running("tutorial_boost_ad"));
  EXPECT_EQ(FirstStepTarget(), BoostButton());
  TapThrough("tutorial_boost_ad");
}

TEST_F(OfferLessons, TheFirstTimeBuyerEndsAtTheStoreTab) {
  Start<FirstTimeBuyerTutorial>(1);
  Meet("tutorial_first_time_buyer");
  // A tenth of a second is enough here, against the 1.2 seconds FirstStepTarget allows the other
  // lessons.
  Wait(0.1);
  EXPECT_EQ(pointer().target(), game.Resolve<UIMenuButtons>().ShopButton());
  // Long enough for the pending lesson to be written.
  Wait(1);
  EXPECT_EQ(pointer().target(), game.Resolve<UIMenuButtons>().ShopButton());

  KillAndOpen();
  Wait();
  EXPECT_TRUE(Running("tutorial_first_time_buyer"));
  EXPECT_EQ(pointer().target(), game.Resolve<UIMenuButtons>().ShopButton());
  game.Run("tap storeTab");
  Wait();
  EXPECT_FALSE(Running("tutorial_first_time_buyer"));
  EXPECT_EQ(Runs("tutorial_first_time_buyer"), 1);
  Tap("homeTab");
  ExpectNothingHeld();
}

TEST_F(OfferLessons, TheClubsCollectorIsBroughtIntoViewAndPointedAt) {
  Start<SubscriptionTutorial>(2);
  // Without this stop a null target would equal a null button, and the pointer check below would
  // pass with no club panel in the town.
  ASSERT_NE(ClubButton(), nullptr);
  Meet("tutorial_subscription");
  EXPECT_EQ(FirstStepTarget(), ClubButton());
  EXPECT_TRUE(StoryDue());

  KillAndOpen();
  Wait();
  EXPECT_TRUE(Running("tutorial_subscription"));
  EXPECT_EQ(FirstStepTarget(), ClubButton());
  TapThrough("tutorial_subscription");
}

TEST_F(OfferLessons, TheSeasonsOfferIsMetAsItStartsAndPointedAtOnceAllIsQuiet) {
  Start<ClickOnSpecialOfferTutorial>(2);
  // Its condition was met as the stage began, with the offer.
  ASSERT_NE(LanternButton(), nullptr);
  EXPECT_TRUE(Running("tutorial_lantern_offer") || Runs("tutorial_lantern_offer") == 1);
  if (!Running("tutorial_lantern_offer")) Meet("tutorial_lantern_offer");
  game.Run("until node specialOffers");
  // The waits add up to at most 40 x 0.25 = 10 seconds. A tap is sent just while a scene is due,
  // to move it on, and the check after the loop decides whether the hand arrived.
  for (int i = 0; i < 40 && pointer().target() != LanternButton(); ++i) {
    if (StoryDue()) game.Run("tap 270 480");
    Wait(0.25);
  }
  EXPECT_EQ(pointer().target(), LanternButton());

  KillAndOpen();
  Wait();
  EXPECT_TRUE(Running("tutorial_lantern_offer"));
  TapThrough("tutorial_lantern_offer");
}

TEST_F(OfferLessons, WithoutTheForcedTapTheSeasonsOfferIsToldAndAnimatedOnly) {
  Start<ClickOnSpecialOfferTutorial>(2, R"({"force_click_special_offer_tutorial": false})");
  ASSERT_NE(LanternButton(), nullptr);
  // No tap is sent during these waits, so the lesson has to end without the player; the loop stops
  // as soon as it does.
  for (int i = 0; i < 40 && Running("tutorial_lantern_offer"); ++i) Wait(0.25);
  EXPECT_FALSE(Running("tutorial_lantern_offer"));
  EXPECT_EQ(Runs("tutorial_lantern_offer"), 1);
  EXPECT_EQ(pointer().target(), nullptr);
  ExpectNothingHeld();
}

}  // namespace
}  // namespace qf::game
