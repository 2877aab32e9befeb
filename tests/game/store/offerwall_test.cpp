#include "vendors/offerwall.h"

#include <gmock/gmock.h>

#include "base/error.h"
#include "base/format.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/render/text.h"
#include "game/store/offerwall_manager.h"
#include "support/test_game.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

using vendors::LocalOfferwall;

double Pearls(TestGame& game) { return game.State()["currencies"]["hard_currency"].AsDouble(); }
LocalOfferwall& Wall(TestGame& game) { return game.app().container().Resolve<LocalOfferwall>(); }
OfferwallManager& Manager(TestGame& game) { return game.Resolve<OfferwallManager>(); }

/// Pays out what is pending as the player does, by the HUD's claim.
void Claim(TestGame& game) {
  game.Run("until node offerwallClaim");
  game.Run("tap offerwallClaim");
  game.Run("until screen RewardScreen");
  game.Run("tap RewardScreen/confirm");
  game.Run("wait 1");
}

TEST(OfferwallTest, TheWallOpensFromTheHudAndAFinishedOfferIsClaimedOnce) {
  TestGame game;
  game.Start();
  const double start = Pearls(game);
  game.Run("until node offerwallButton");
  game.Run("tap offerwallButton");
  game.Run("until node startSurvey");
  game.Run("tap startSurvey");
  game.Run("wait 4");
  EXPECT_EQ(Wall(game).balance(), 20);
  game.Run("tap OfferWall/close");
  game.Run("until screen GenericScreen");
  game.Run("tap GenericScreen/confirm");
  game.Run("wait 1");
  EXPECT_EQ(Manager(game).GetPendingCurrency(), 20);
  EXPECT_EQ(Wall(game).balance(), 0);
  Claim(game);
  EXPECT_EQ(Pearls(game), start + 20);
  EXPECT_EQ(Manager(game).GetPendingCurrency(), 0);
  // A survey is done once.
  game.Run("tap offerwallButton");
  game.Run("until node startSurvey");
  game.Run("tap startSurvey");
  game.Run("wait 4");
  EXPECT_EQ(Wall(game).balance(), 0);
}

TEST(OfferwallTest, TwoBalanceAnswersBeforeTheSpendCreditOnce) {
  TestGame game;
  game.Start();
  game.Run("wait 1");
  Wall(game).Credit(30);
  Manager(game).CheckEarnedCurrency();
  Manager(game).CheckEarnedCurrency();
  game.Run("wait 1");
  EXPECT_EQ(Manager(game).GetPendingCurrency(), 30);
  EXPECT_EQ(Wall(game).balance(), 0);
  EXPECT_EQ(Manager(game).AmountToReset(), 0);
}

TEST(OfferwallTest, ARestartBeforeTheSpendCreditsOnce) {
  TestGame game;
  game.Start();
  game.Run("wait 1");
  Wall(game).Credit(30);
  Wall(game).FailNext(LocalOfferwall::Call::Spend, 1000);
  Manager(game).CheckEarnedCurrency();
  game.Run("wait 1");
  ASSERT_EQ(Manager(game).GetPendingCurrency(), 30);
  ASSERT_EQ(Wall(game).balance(), 30);
  game.Quit();
  game.Start();
  game.Run("wait 2");
  EXPECT_EQ(Manager(game).GetPendingCurrency(), 30);
  EXPECT_EQ(Wall(game).balance(), 0);
}

TEST(OfferwallTest, AFailedBalanceReadIsAskedAgainSoon) {
  TestGame game;
  game.Start();
  game.Run("wait 1");
  Wall(game).Credit(30);
  Wall(game).FailNext(LocalOfferwall::Call::Balance);
  Manager(game).CheckEarnedCurrency();
  game.Run("wait 1");
  EXPECT_EQ(Manager(game).GetPendingCurrency(), 0);
  // Well before the claim widget's own period.
  game.Run(Format("wait {0}", OfferwallManager::RETRY_DELAY_SECONDS + 1));
  EXPECT_EQ(Manager(game).GetPendingCurrency(), 30);
}

/// Where an offer's pearls are when the game is killed.
enum class Step {
  /// The offer is under way on the wall's side.
  OfferUnderWay,
  /// The wall has paid; the game has not asked.
  PaidOnTheWall,
  /// Pending in the save; the spend on the wall has gone out and its answer not come.
  SpendUnanswered,
  /// Pending in the save; the wall refused the spend, which waits for a retry.
  SpendRefused,
  /// Pending, and the wall's balance back to zero.
  Pending,
  /// The claim's dialog is up.
  ClaimShown,
  Claimed,
};

TEST(OfferwallTest, KilledAtEachStepOfACreditThePearlsArePaidOnce) {
  for (const Step step : {Step::OfferUnderWay, Step::PaidOnTheWall, Step::SpendUnanswered, Step::SpendRefused,
                          Step::Pending, Step::ClaimShown, Step::Claimed}) {
    SCOPED_TRACE(static_cast<int>(step));
    TestGame game;
    game.Start();
    game.Run("wait 1");
    const double start = Pearls(game);
    game.Run("tap offerwallButton");
    game.Run("until node startPuzzle");
    game.Run("tap startPuzzle");
    game.Run("wait 1");
    game.Run("tap OfferWall/close");
    game.Run("until screen GenericScreen");
    game.Run("tap GenericScreen/confirm");
    if (step == Step::OfferUnderWay) {
      game.Kill();
    } else {
      game.driver().WaitUntil("paid", [&] { return Wall(game).balance() == 60; });
      if (step == Step::PaidOnTheWall) {
        game.Kill();
      } else {
        if (step == Step::SpendRefused) Wall(game).FailNext(LocalOfferwall::Call::Spend, 1000);
        Manager(game).CheckEarnedCurrency();
        // The balance answers in the next frame, and the spend in the one after.
        game.Run("wait 0.02");
        ASSERT_EQ(Manager(game).GetPendingCurrency(), 60);
        if (step == Step::SpendUnanswered || step == Step::SpendRefused) {
          if (step == Step::SpendRefused) game.Run("wait 0.5");
          game.Kill();
        } else {
          game.Run("wait 0.5");
          if (step == Step::Pending) {
            game.Kill();
          } else {
            game.Run("tap offerwallClaim");
            game.Run("until screen RewardScreen");
            if (step == Step::Claimed) game.Run("tap RewardScreen/confirm");
            game.Kill();
          }
        }
      }
    }

    game.Start();
    game.Run("wait 2");
    // An offer under way is the wall's: it pays on the wall's clock whatever became of the game.
    game.driver().WaitUntil("paid", [&] { return Pearls(game) + Manager(game).GetPendingCurrency() > start; });
    game.Run("wait 1");
    const double paid = 60;
    EXPECT_EQ(Pearls(game) + Manager(game).GetPendingCurrency(), start + paid);
    if (Manager(game).GetPendingCurrency() > 0) Claim(game);
    EXPECT_EQ(Pearls(game), start + paid);
    EXPECT_EQ(Wall(game).balance(), 0);
    EXPECT_EQ(Manager(game).AmountToReset(), 0);
  }
}

TEST(OfferwallTest, FailuresOfTheWallAreRetriedAndASaleRunsInsideItsWindow) {
  TestGame game;
  game.Launch();
  Wall(game).FailNext(LocalOfferwall::Call::Connect, 2);
  Wall(game).FailNext(LocalOfferwall::Call::Request);
  game.Start();
  EXPECT_FALSE(Wall(game).IsConnected());
  game.Run("wait 35");
  EXPECT_TRUE(Wall(game).IsConnected());
  EXPECT_TRUE(Wall(game).IsContentReady(OfferwallManager::PLACEMENT_NAME));
  EXPECT_THAT(game.log.warnings, testing::Contains(testing::HasSubstr("Failure connecting to Tapjoy.")));

  // A wall that fails to show loads again by itself.
  Wall(game).FailNext(LocalOfferwall::Call::Show);
  EXPECT_TRUE(Manager(game).TryShowOfferwall());
  game.Run("wait 11");
  EXPECT_TRUE(Wall(game).IsContentReady(OfferwallManager::PLACEMENT_NAME));

  const auto sales = ParseOfferwallSales(
      R"([{"OfferwallStartTime":"12/17/2020 05:35:00 PM","OfferwallEndTime":"12/18/2020 12:00:00 AM"}])");
  ASSERT_EQ(sales.size(), 1U);
  EXPECT_EQ(ToIso8601(sales[0].OfferwallStartTime), "2020-12-17T17:35:00Z");
  EXPECT_EQ(ToIso8601(sales[0].OfferwallEndTime), "2020-12-18T00:00:00Z");
  EXPECT_TRUE(ParseOfferwallSales("").empty());
  for (const char* bad :
       {"{", R"([{"OfferwallStartTime":"2020-12-17","OfferwallEndTime":"x"}])",
        R"([{"OfferwallStartTime":"13/17/2020 05:35:00 PM","OfferwallEndTime":"1/1/2021 1:00:00 AM"}])"}) {
    EXPECT_THROW((void)ParseOfferwallSales(bad), std::exception) << bad;
  }
}

using OfferwallButtonTest = TestTown;

// The clock of a test game starts at 10:13:20 PM of 11/14/2023: this sale runs from before the start to about a
// minute after it. Its badge, in place of the word over the button, goes with its end, though the list is not read
// again.
TEST_F(OfferwallButtonTest, ASaleShowsOnTheButtonUntilItsEnd) {
  PublishSettings(R"({"offerwall_sale_bonus": 3, "offerwall_sales":
    "[{\"OfferwallStartTime\":\"11/14/2023 09:00:00 PM\",\"OfferwallEndTime\":\"11/14/2023 10:14:30 PM\"}]"})");
  game.Start();
  game.Run("until node offerwallButton/sale");
  EXPECT_FALSE(Shows("offerwallButton/title"));
  EXPECT_TRUE(Shows("offerwall/saleRoom"));
  EXPECT_THAT(TextAt("sale/badge/multiplier"), testing::HasSubstr("3"));
  EXPECT_THAT(TextAt("sale/badge/timeLeft"), testing::MatchesRegex("([0-9]+m )?[0-9]+s"));

  Wait(75);
  EXPECT_FALSE(Shows("offerwallButton/sale"));
  EXPECT_FALSE(Shows("offerwall/saleRoom"));
  EXPECT_TRUE(Shows("offerwallButton/title"));
}

// A wall that is not there yet says so where the player tapped, above the button, and on the screen.
TEST_F(OfferwallButtonTest, AWallNotYetLoadedSaysSoAtItsButton) {
  game.Launch();
  Wall(game).FailNext(LocalOfferwall::Call::Connect, 1000);
  game.Start();
  Tap("offerwallButton");
  const auto texts = game.app().scenes().root().FindAllInChildren<Text>();
  const auto said = std::ranges::find_if(texts, [](const Text* text) {
    return text->text() == "The offers are still on their way. Try again in a moment.";
  });
  ASSERT_NE(said, texts.end());
  const Rect message = (*said)->node().worldRect();
  const Rect button = At("offerwallButton").worldRect();
  const Rect screen = game.app().scenes().root().Find("floatingTexts")->worldRect();
  EXPECT_LT(message.min.y, button.max.y + 300) << "it rises from the button, not from the middle of the screen";
  EXPECT_GT(message.max.y, button.min.y);
  EXPECT_GE(message.min.x, screen.min.x);
  EXPECT_LE(message.max.x, screen.max.x);
}

}  // namespace
}  // namespace qf::game
