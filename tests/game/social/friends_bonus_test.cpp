/*
 * Checks the acorns that a timed trunk adds for the player's friends. A test logs in, rewrites the
 * network's account file to set the friends, fires the signal of an opened trunk and compares the
 * acorns before and after. Without a login the trunk's screen offers one instead, and a login made
 * from there pays the bonus on the spot.
 */
#include <gmock/gmock.h>

#include "engine/inject/signal_bus.h"
#include "game/model/timer_trunk_action.h"
#include "game/social/facebook_sdk_manager.h"
#include "support/test_town.h"
#include "vendors/social_login.h"

namespace qf::game {
namespace {

using vendors::LocalSocialNetwork;
using GraphKind = LocalSocialNetwork::GraphAnswerKind;

/// The timed trunk's bonus of one acorn a friend, as the network counts the friends, up to 25.
class FriendsBonus : public TestTown {
 protected:
  // The extra reward is switched off before the start, to keep it out of the differences in
  // acorns.
  void SetUp() override {
    PublishSettings(R"({"gacha_extra_reward_enabled": false})");
    game.Start();
    Wait();
  }

  LocalSocialNetwork& network() { return game.app().container().Resolve<LocalSocialNetwork>(); }
  FacebookSDKManager& facebook() { return game.Resolve<FacebookSDKManager>(); }
  double Acorns() { return currencies().GetCurrencyAmount("soft_currency"); }

  // Fits a first login only, since it waits for both the offer and the reward screen.
  void LogInFromTheSettings() {
    network().SetLoginAnswer({LocalSocialNetwork::LoginAnswerKind::LogIn});
    Tap("settingsButton");
    Tap("facebook");
    Tap("FacebookLoginScreen/confirm");
    game.Run("until screen RewardScreen");
    Wait();
    Tap("RewardScreen/confirm");
  }

  /// What the network will answer at the next reading of the profile, which follows at once.
  void HaveFriends(std::int64_t total, int listed) {
    const Path file = game.dataFolder() / LocalSocialNetwork::kFileName;
    Json account = Json::Parse(ReadFile(file).value());
    Json::Array friends;
    // The total and the listed friends are set apart, as a network may send fewer friends than it
    // counts.
    for (int i = 0; i < listed; ++i) friends.push_back(Json::Object{{"id", Format("f{0}", i)}, {"name", "Vole"}});
    account.Set("friends", friends);
    account.Set("totalFriends", total);
    WriteFile(file, account.Dump());
    facebook().FetchUserData([](bool) {}, [](const std::string&) {});
    Wait();
  }

  void OpenTimedTrunk() {
    // Fires the signal directly instead of waiting for a trunk. Its own reward is idle currency,
    // so a change in acorns is the bonus alone.
    game.app().signalBus().Fire(
        OnTimerTrunkOpenedSignal{.trunkId = "trunk", .cooldownSeconds = 30, .rewardResults = {{"idle_currency", 1}}});
    Wait();
  }
  void CloseTrunk() {
    // Skips until the finish button shows, four times at most, so that a stuck screen fails the
    // test and does not hang it.
    for (int taps = 0; taps < 4 && !Shows("UIGachaScreen/finish"); ++taps) Tap("UIGachaScreen/skip");
    Tap("UIGachaScreen/finish");
  }
};

TEST_F(FriendsBonus, CountsTheNetworksFriendsFromNoneToMoreThanAScreen) {
  LogInFromTheSettings();
  struct Case {
    std::int64_t total;
    int listed;
    double bonus;
  };
  // The network's total decides, whatever part of the list it sends; one beyond any whole number is capped.
  for (const Case& each : {Case{0, 0, 0}, Case{3, 3, 3}, Case{200, 60, 25}, Case{std::int64_t{1} << 40, 2, 25}}) {
    HaveFriends(each.total, each.listed);
    // Read anew for each case, because the bonuses of the earlier ones stay in the balance.
    const double before = Acorns();
    OpenTimedTrunk();
    EXPECT_EQ(Acorns() - before, each.bonus) << each.total;
    EXPECT_TRUE(Shows("UIGachaScreen/earned")) << each.total;
    EXPECT_FALSE(Shows("UIGachaScreen/loginPanel")) << each.total;
    CloseTrunk();
  }
}

TEST_F(FriendsBonus, ALoginThatFailsMidwayPaysNothingAndLeavesTheOfferForTheNextTry) {
  OpenTimedTrunk();
  ASSERT_TRUE(Shows("UIGachaScreen/loginPanel"));
  // Taken with the trunk already open, so whatever is added from here on comes from the login.
  const double before = Acorns();

  // The network logs the player in, but the profile cannot be read.
  network().SetLoginAnswer({LocalSocialNetwork::LoginAnswerKind::LogIn});
  network().SetGraphAnswer(GraphKind::Error);
  Tap("UIGachaScreen/login");
  Tap("FacebookLoginScreen/confirm");
  Wait();
  EXPECT_EQ(Acorns(), before);
  // The failed login must not count as the first one, or the confirm screen tapped below would not
  // be offered again.
  EXPECT_FALSE(facebook().IsLoggedInBefore());
  EXPECT_TRUE(Shows("UIGachaScreen/loginPanel"));
  EXPECT_FALSE(Shows("UIGachaScreen/earned"));

  network().SetGraphAnswer(GraphKind::Answer);
  Tap("UIGachaScreen/login");
  Tap("FacebookLoginScreen/confirm");
  Wait();
  // The local network's own account has 40 friends, of which 25 count. The trunk was not opened
  // again: the same screen pays once the login succeeds.
  EXPECT_EQ(Acorns(), before + 25);
  EXPECT_TRUE(Shows("UIGachaScreen/earned"));
  EXPECT_FALSE(Shows("UIGachaScreen/loginPanel"));
}

}  // namespace
}  // namespace qf::game
