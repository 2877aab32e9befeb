#include "game/tutorials/rate_the_app_tutorial.h"

#include "game/services/device_prefs.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/ui/dialogs/rate_the_app_screen.h"
#include "support/test_town.h"
#include "vendors/review_flow.h"

namespace qf::game {
namespace {

using vendors::LocalReviewFlow;
using vendors::ReviewErrorCode;

constexpr std::string_view kLesson = "tutorial_rate_the_app";

/// The second stage, where the review lesson lives, with no other lesson; a test starts it as its condition would.
class ReviewLesson : public TestTown {
 protected:
  void Start(std::string settings = "{}") {
    PublishSettings(std::move(settings));
    game.Launch();
    game.app().container().Resolve<TutorialKinds>().Add<RateTheAppTutorial>();
    game.Start();
    game.Run("play stage 2");
    Wait();
  }

  void Meet() {
    for (const auto& tutorial : game.Resolve<TutorialManager>().Tutorials()) {
      if (tutorial->tutorialId() == kLesson) return tutorial->Enqueue();
    }
    FAIL() << "no review lesson";
  }
  [[nodiscard]] bool Running() { return game.Resolve<ITutorialManager>().IsActive(kLesson); }
  [[nodiscard]] int Runs() { return game.Resolve<ITutorialManager>().GetTutorial(kLesson)->amount(); }
  [[nodiscard]] bool OffersTheStorePage() { return screens().IsShown<RateTheAppScreen>(); }
  [[nodiscard]] LocalReviewFlow& flow() { return game.app().container().Resolve<LocalReviewFlow>(); }
};

TEST_F(ReviewLesson, OffersTheStorePageOnlyWhenTheReviewInTheGameFails) {
  Start();
  ASSERT_FALSE(Running());

  // Answered on the sheet: the run lasts as long as the platform's flow, and ends with it.
  Meet();
  game.Run("until node ReviewSheet/submit");
  EXPECT_TRUE(Running());
  Tap("ReviewSheet/submit");
  EXPECT_FALSE(Running());
  EXPECT_FALSE(OffersTheStorePage());
  EXPECT_EQ(flow().submitted(), 1);
  EXPECT_EQ(Runs(), 1);

  // Either step of the flow failing, or no flow on this system.
  for (const auto step : {LocalReviewFlow::Step::Request, LocalReviewFlow::Step::Launch}) {
    flow().FailNext(step, ReviewErrorCode::PlayStoreNotFound);
    Meet();
    Wait(0.2);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(OffersTheStorePage());
    screens().Hide<RateTheAppScreen>();
    Wait();
  }
  EXPECT_EQ(Runs(), 3);
  game.log.errors.clear();

  // A review already under way refuses the lesson's: the store page is offered, and the first review goes on.
  bool firstAnswered = false;
  game.Resolve<IAppReview>().AskReviewInApp([&](bool result) { firstAnswered = result; });
  game.Run("until node ReviewSheet/cancel");
  Meet();
  Wait(0.2);
  EXPECT_FALSE(Running());
  EXPECT_TRUE(OffersTheStorePage());
  EXPECT_THAT(game.log.errors, testing::Contains(testing::HasSubstr("Already waiting for a review process")));
  game.log.errors.clear();
  screens().Hide<RateTheAppScreen>();
  Wait();
  Tap("ReviewSheet/cancel");
  EXPECT_TRUE(firstAnswered);
  EXPECT_EQ(Runs(), 4);
}

TEST_F(ReviewLesson, AsksNothingOfAPlayerWhoseStoreCurrencyIsBlocked) {
  Start(R"({"inapp_review_blocked_currencies": "usd, brl"})");
  DevicePrefsUtility(game.app().preferences()).SetUserISOCurrencyCode("BRL");
  Meet();
  Wait(0.2);
  EXPECT_FALSE(Running());
  EXPECT_FALSE(flow().isSheetShown());
  EXPECT_FALSE(OffersTheStorePage());
  EXPECT_EQ(Runs(), 1);
}

}  // namespace
}  // namespace qf::game
