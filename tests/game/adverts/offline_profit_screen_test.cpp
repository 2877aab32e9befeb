/*
 * Plays a whole game through absences and time skips, and checks what the report shows, what its
 * advert pays and what stays owed. The first fixture automates a generator, then starts again with
 * fake adverts and a fake subscription that the tests adjust. Reports come from Away, from
 * spending a time skip or from a direct call to check(). An advert's payment is kept in the device
 * prefs until it is collected, which Uncollected reads.
 */
#include "game/adverts/offline_profit_screen.h"

#include "cranwork/economy/generator.h"
#include "game/model/offline_progress_info.h"
#include "game/services/device_prefs.h"
#include "game/services/formats.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/reward_screen.h"
#include "game/world/town_fixture.h"
#include "support/fake_adverts.h"
#include "support/fake_subscription.h"

namespace qf::game {
namespace {

class OfflineProfit : public TownFixture {
 protected:
  void SetUp() override {
    // The advert pays three times the profit on top of the profit already in the balance, hence
    // the 4 in the reward's title below.
    adverts.amount = 3;
    game.Start();
    SetGlow(generator().costToBuy());
    generator().Buy();
    const auto& balance = generator().generatorBalanceData();
    for (const auto& needed : balance._upgradeableCurrencyAutomationRequirements) {
      currencies().AddCurrencyAmount(needed._upgradeableCurrencyId, 1);
    }
    currencies().SetCurrencyAmount(balance._automateCurrencyId, balance._costToAutomate);
    generator().Automate();
    // Without automation a skip makes 0, as the unautomated fixture shows, so the profit tests
    // need this to hold.
    ASSERT_TRUE(generator().IsAutomated());
    // Again, without the celebrations.
    StartWith([this](Container& scene) {
      scene.BindInstance(adverts).As<IAdvertiseManager>();
      scene.BindInstance(subscription).As<IVipSubscription>();
    });
  }

  double Glow() { return currencies().GetCurrencyAmount("idle_currency"); }
  /// Away, and back until the report is up; answers what it reports.
  double Away(double seconds) {
    game.driver().Away(seconds);
    // Gives the report time to open; the quantity is answered even when the absence was too short
    // for one.
    Wait(1);
    return game.Resolve<OfflineProgressInfo>().quantity();
  }
  bool Reported() { return screens().IsShown<OfflineProfitScreen>(); }
  OfflineProfitScreenCheck& check() { return *game.Find<OfflineProfitScreenCheck>(); }
  double Uncollected() { return game.Resolve<DevicePrefsUtility>().GetLostOfflineProfit("main_game"); }

  FakeAdverts adverts;
  FakeSubscription subscription;
};

TEST_F(OfflineProfit, AnAbsenceOfTwoMinutesIsReportedAndTheAdvertPaysItThreeTimesMore) {
  // One second short of the limit shows nothing, while exactly 120 seconds does.
  Away(119);
  EXPECT_FALSE(Reported());
  const double earned = Away(120);
  ASSERT_TRUE(Reported());
  EXPECT_EQ(TextAt("OfflineProfitScreen/amount"), ToDisplayableString(earned));
  EXPECT_EQ(TextAt("OfflineProfitScreen/time"), "2m");
  EXPECT_EQ(TextAt("OfflineProfitScreen/watch/label"), "Get " + ToDisplayableStringFloor(earned * 3) + " more");

  // Taken with the profit already in. The later check is "at least" because the generator goes on
  // producing during the taps.
  const double held = Glow();
  Tap("OfflineProfitScreen/watch");
  EXPECT_FALSE(Reported());
  ASSERT_TRUE(screens().IsShown<RewardScreen>());
  EXPECT_EQ(Uncollected(), earned * 3) << "kept until collected";
  EXPECT_EQ(TextAt("RewardScreen/title"), "4 times the Glow") << "what the player ends with, in the content's currency";
  Tap("RewardScreen/confirm");
  EXPECT_GE(Glow(), held + earned * 3);
  EXPECT_EQ(Uncollected(), 0);
}

TEST_F(OfflineProfit, TheReportWaitsForTheScreenOnTop) {
  screens().Open<GenericScreen>({.title = "screen.offline_profit.title", .description = "screen.offline_profit.away"});
  Away(600);
  EXPECT_FALSE(Reported());
  Tap("GenericScreen/confirm");
  Wait();
  EXPECT_TRUE(Reported());
}

TEST_F(OfflineProfit, ARewardThatAQuitInterruptedIsPaidAtTheNextStart) {
  // Written straight to the prefs, as a quit between the advert and the confirmation would leave
  // it.
  game.Resolve<DevicePrefsUtility>().SetLostOfflineProfit(500, "main_game");
  const double held = Glow();
  game.Restart();
  EXPECT_TRUE(screens().IsShown<RewardScreen>());
  EXPECT_EQ(TextAt("RewardScreen/amount"), "500");
  // Nothing has been tapped yet: the start itself pays the 500 and clears the debt.
  EXPECT_GE(Glow(), held + 500);
  EXPECT_EQ(Uncollected(), 0);
}

TEST_F(OfflineProfit, OnlyALostConnectionWithholdsTheAdvertsReward) {
  adverts.errorCode = IAdvertiseManager::kNoInternetError;
  double earned = Away(600);
  double held = Glow();
  Tap("OfflineProfitScreen/watch");
  EXPECT_TRUE(Says("No connection"));
  Tap("GenericScreen/confirm");
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_EQ(Uncollected(), 0);
  // Production during the taps adds a little, so the balance is bounded, not compared exactly.
  EXPECT_LT(Glow(), held + earned);

  adverts.errorCode = 1023;
  earned = Away(600);
  held = Glow();
  Tap("OfflineProfitScreen/watch");
  Tap("GenericScreen/confirm");
  Tap("RewardScreen/confirm");
  EXPECT_GE(Glow(), held + earned * 3);
}

TEST_F(OfflineProfit, ASubscriberIsPaidWithoutConfirmingAndALaterReportCanBeConfirmed) {
  adverts.canSkip = subscription.subscribed = true;
  const double earned = Away(600);
  EXPECT_FALSE(Shows("OfflineProfitScreen/confirm"));
  const double held = Glow();
  Tap("OfflineProfitScreen/watch");
  Tap("RewardScreen/confirm");
  EXPECT_GE(Glow(), held + earned * 3);

  // A time skip's report has no advert; and a subscription may end.
  for (const bool subscribed : {true, false}) {
    // Only canSkip follows the loop; subscription.subscribed stays true. The first round shows
    // confirm alone, the second both buttons.
    adverts.canSkip = subscribed;
    check().OfflineProfit(100, 60'000, /*isToAppearAdButton=*/!subscribed);
    Wait();
    ASSERT_TRUE(Reported());
    EXPECT_TRUE(Shows("OfflineProfitScreen/confirm"));
    EXPECT_EQ(Shows("OfflineProfitScreen/watch"), !subscribed);
    Tap("OfflineProfitScreen/confirm");
    EXPECT_FALSE(Reported());
  }
}

TEST_F(OfflineProfit, ACatalogueThatNeverArrivesDelaysOnlyTheAdvert) {
  subscription.loading = true;
  Away(600);
  EXPECT_TRUE(Shows("OfflineProfitScreen/confirm"));
  EXPECT_FALSE(Shows("OfflineProfitScreen/watch"));
  // The loading flag stays set, so it is the time limit alone that brings the button.
  Wait(OfflineProfitScreen::kSubscriptionsWaitSeconds);
  EXPECT_TRUE(Shows("OfflineProfitScreen/watch"));
}

TEST_F(OfflineProfit, ATimeSkipSpentIsReportedWithoutAnAdvert) {
  Tap("storeTab");
  Tap("homeTab");
  currencies().AddCurrencyAmount("time_skip_1", 2);
  // Read after the skips are added and before they are removed, since removing them is what makes
  // the profit.
  const double held = Glow();
  currencies().RemoveCurrencyAmount("time_skip_1", 2);
  Wait();
  ASSERT_TRUE(Reported());
  EXPECT_EQ(TextAt("OfflineProfitScreen/title"), "Time flies!");
  EXPECT_EQ(TextAt("OfflineProfitScreen/amount"), ToDisplayableString(Glow() - held));
  EXPECT_FALSE(Shows("OfflineProfitScreen/watch"));
  Tap("OfflineProfitScreen/confirm");
  EXPECT_FALSE(Reported());
}

struct OfflineProfitUnautomated : TownFixture {
  void SetUp() override { game.Start(); }
};

TEST_F(OfflineProfitUnautomated, ATimeSkipThatMadeNothingIsReportedAsSuch) {
  Tap("storeTab");
  Tap("homeTab");
  currencies().AddCurrencyAmount("time_skip_1", 1);
  currencies().RemoveCurrencyAmount("time_skip_1", 1);
  Wait();
  ASSERT_TRUE(screens().IsShown<OfflineProfitScreen>());
  EXPECT_EQ(TextAt("OfflineProfitScreen/amount"), "0");
}

TEST_F(OfflineProfit, ReportsThatComeWhileOneWaitsAreAddedToIt) {
  // No wait lies between the two calls, so the second finds the first still pending. The times add
  // up as well: 60,000 + 90,000 milliseconds are 150 seconds, or 2m 30s.
  check().OfflineProfit(1000, 60'000, false);
  check().OfflineProfit(500, 90'000, true);
  Wait();
  EXPECT_EQ(TextAt("OfflineProfitScreen/amount"), "1.50K");
  EXPECT_EQ(TextAt("OfflineProfitScreen/time"), "2m 30s");
  EXPECT_FALSE(Shows("OfflineProfitScreen/watch")) << "the first report's choice holds";
  Tap("OfflineProfitScreen/confirm");
  // After the confirmation the sum starts afresh: 10, not 1510.
  check().OfflineProfit(10, 1000, true);
  Wait();
  EXPECT_EQ(TextAt("OfflineProfitScreen/amount"), "10");
}

}  // namespace
}  // namespace qf::game
