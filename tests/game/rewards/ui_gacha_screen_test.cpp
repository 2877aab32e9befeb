#include "game/rewards/ui_gacha_screen.h"

#include "cranwork/progression/reward_manager.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/template.h"
#include "game/account/account_services.h"
#include "game/model/timer_trunk_action.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_storage.h"
#include "game/ui/screens/screen_manager.h"
#include "support/fake_adverts.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

using Amounts = GachaScreenController::Amounts;

// Logging in succeeds within the call itself, and the flag is set before the callback so that
// whatever it runs already finds the player logged in. There are 40 friends, more than the 25 that
// the screen counts.
struct FakeFacebook : IFacebookAccount {
  bool loggedIn = false;

  bool IsLoggedIn() const override { return loggedIn; }
  bool IsLoggedInBefore() const override { return true; }
  std::string UserID() const override { return "face"; }
  std::string UserProof() const override { return "face key"; }
  std::string UserName() const override { return "Mabel"; }
  int FriendCount() const override { return 40; }
  std::string FirstLoginCurrencyReward() const override { return "hard_currency"; }
  double RewardAmount() const override { return 0; }
  void Login(Action onSuccess, SignInFailure) override {
    loggedIn = true;
    onSuccess();
  }
  void Logout() override { loggedIn = false; }
  void ShowRewardScreen() override {}
};

struct StandIns {
  LocalSettingsDataStorage storage;
  // The manager is constructed with the storage, which therefore has to be declared before it.
  SettingsManager settings{storage};
  FakeAdverts adverts;
  FakeFacebook facebook;
};

struct GachaScreen : StandIns, TestTown {
  void SetUp() override {
    game.Start();
    scene().BindInstance(settings);
    scene().BindInstance(adverts).As<IAdvertiseManager>();
    // Both balances start at 0, so what a test finds later is just what it set or what the screen
    // paid and took.
    currencies().SetCurrencyAmount("soft_currency", 0);
    currencies().SetCurrencyAmount("hard_currency", 0);
  }

  Container& scene() { return game.app().scenes().container(); }
  UIGachaScreen& screen() { return screens().GetScreen<UIGachaScreen>(); }
  double Held(std::string_view id) { return currencies().GetCurrencyAmount(id); }

  // The grant reads the amounts before the roll is moved into the screen, so these two calls
  // cannot change places. The wait lets the screen open before the first tap.
  void Open(GachaScreenData roll) {
    game.Resolve<GachaService>().Grant(roll.currenciesGiven, AnalyticsItemType::None, "");
    game.Resolve<GachaService>().ShowTrunk(std::move(roll));
    Wait(0.5);
  }
  void Press(const std::string& button, int times = 1) {
    for (int i = 0; i < times; ++i) Tap("UIGachaScreen/" + button);
  }
  // Fires the signal of an opened timed trunk instead of waiting out its timer, and adds by hand
  // the 1 that the signal reports. The first tap reveals that entry and the second reaches the
  // offer. A failed assertion here leaves only this helper, not the test that called it.
  void OpenTimedTrunkToItsOffer() {
    currencies().AddCurrencyAmount("idle_currency", 1);
    game.app().signalBus().Fire(
        OnTimerTrunkOpenedSignal{.trunkId = "trunk", .cooldownSeconds = 30, .rewardResults = {{"idle_currency", 1}}});
    Wait(0.5);
    Press("skip", 2);
    ASSERT_EQ(screen().state(), UIGachaScreen::State::ShowExtraReward);
  }
};

TEST_F(GachaScreen, EachTapRevealsOneEntryAndTheNextShowsThemAll) {
  // Collects one letter for each callback, so that the order shows as well as the number: s and h
  // are the pair passed beside the roll, f is its onFinish.
  std::string calls;
  const auto note = [&](const char* name) { return [&calls, name] { calls += name; }; };
  const Amounts roll{{"soft_currency", 20}, {"hard_currency", 3}, {"idle_currency", 1500}};
  // This goes to the service without a grant, which is why the acorns are still 0 at the end.
  game.Resolve<GachaService>().ShowTrunk(
      {.gachaResource = "gacha_gold", .currenciesGiven = roll, .onFinish = note("f")}, {note("s"), note("h")});
  Wait(0.5);
  std::string seen = TextAt("UIGachaScreen/remaining");
  for (int i = 0; i < 3; ++i) {
    Press("skip");
    seen += " " + TextAt("revealedCard/amountWon") + " " + TextAt("UIGachaScreen/remaining");
  }
  // The count is read once before any tap, then after each: 3 remain, x20 leaves 2, x3 leaves 1,
  // and 1500, shortened to x1.50K, leaves 0.
  EXPECT_EQ(seen, "3 x20 2 x3 1 x1.50K 0");
  Press("skip");
  EXPECT_EQ(At("UIGachaScreen/cards").children().size(), 3u);
  EXPECT_FALSE(At("UIGachaScreen/retry").isActive());
  Press("finish");
  EXPECT_EQ(calls, "sfh");
  EXPECT_EQ(Held("soft_currency"), 0);

  // An empty roll has nothing to reveal. All three callbacks run within the call, in the same
  // order as before, and the screen does not stay open.
  game.Resolve<GachaService>().ShowTrunk({.gachaResource = "gacha_gold", .onFinish = note("f")},
                                         {note("s"), note("h")});
  EXPECT_EQ(calls, "sfhsfh");
  EXPECT_FALSE(screen().IsShown());
}

TEST_F(GachaScreen, ARerollSwapsTheRollAndCostsMoreEachTime) {
  settings.Set("min_stage_to_show_gacha_reroll", 1);
  currencies().SetCurrencyAmount("hard_currency", 26);
  const auto five = game.Resolve<cranwork::RewardManager>().GetReward("reward_acorns_few");
  Open({"gacha_bronze", {{"soft_currency", 70}}, five, true});
  // The prices are 10, 15 and 20: 26 pearls become 16 and then 1, and the third reroll is refused.
  // Each paid reroll takes back the earlier roll before granting the new one, so the acorns go
  // from 70 to 5 and stay at 5.
  for (const double left : {16, 1, 1}) {
    Press("skip", 2);
    Press("retry");
    Tap("GenericRewardScreen/confirm");
    EXPECT_EQ(Held("hard_currency"), left);
    EXPECT_EQ(Held("soft_currency"), 5);
  }
  EXPECT_EQ(TextAt("floatingTexts/message"), "Not enough pearls");
  EXPECT_EQ(TextAt("retry/price"), "20");

  // The first press of back closes only the confirmation. The second closes the screen, and the
  // next trunk begins again at a price of 10.
  Press("retry");
  game.Run("back");
  Wait(0.5);
  EXPECT_TRUE(screen().IsShown()) << "the key was the dialog's";
  game.Run("back");
  Wait(0.5);
  Open({"gacha_bronze", {{"soft_currency", 1}}, five, true});
  Press("skip", 2);
  EXPECT_EQ(TextAt("UIGachaScreen/retry/price"), "10");
}

TEST_F(GachaScreen, ARerolledTrunkCountsWhatItHeldUntilItIsOpened) {
  settings.Set("min_stage_to_show_gacha_reroll", 1);
  currencies().SetCurrencyAmount("hard_currency", 10);
  const auto one = game.Resolve<cranwork::RewardManager>().GetReward("reward_acorns_few");
  Open({"gacha_bronze", {{"soft_currency", 70}, {"idle_currency", 3}}, one, true});
  // Two taps reveal the two entries and the third brings the summary, where the reroll is offered.
  Press("skip", 3);
  Press("retry");
  Tap("GenericRewardScreen/confirm");
  // The new roll has one entry, yet the old count of 2 stands until the next tap. That tap reveals
  // the entry and leaves 0.
  EXPECT_EQ(TextAt("UIGachaScreen/remaining"), "2");
  Press("skip");
  EXPECT_EQ(TextAt("UIGachaScreen/remaining"), "0");
}

TEST_F(GachaScreen, OnlyALostConnectionOrADiscardWithholdsTheExtraReward) {
  OpenTimedTrunkToItsOffer();
  // After this failure the offer stays open with nothing paid, so it can still be discarded.
  adverts.errorCode = IAdvertiseManager::kNoInternetError;
  Press("watch");
  Press("discard");
  Press("finish");
  EXPECT_EQ(Held("soft_currency"), 0);

  // The extra reward is paid after another error, after an advert without one, and after one that
  // can be skipped. The balance is not reset between rounds, so it reads 25, 50 and 75.
  for (const int way : {1, 2, 3}) {
    adverts.errorCode = way == 1 ? std::optional(7) : std::nullopt;
    adverts.canSkip = way == 3;
    OpenTimedTrunkToItsOffer();
    Press("watch");
    EXPECT_EQ(Held("soft_currency"), 25 * way);
    EXPECT_EQ(TextAt("revealedCard/amountWon"), "x25");
    Press("skip");
    Press("finish");
  }
  EXPECT_EQ(adverts.shown, 3);
  // The default extra reward names no reward, and so looks none up.
  EXPECT_THAT(game.log.warnings, testing::Not(testing::Contains(testing::HasSubstr("RewardData"))));
}

TEST_F(GachaScreen, TheExtraRewardCanBeBoughtUnseen) {
  settings.Set("gacha_screen_extra_reward_cost", 4);
  // The type may name a reward, which is then rolled, or a currency, as in a later test that sets
  // its amount separately.
  settings.Set("gacha_extra_reward_type", "reward_acorns_few");
  settings.Set("gacha_extra_reward_visible", false);
  currencies().SetCurrencyAmount("hard_currency", 4);
  OpenTimedTrunkToItsOffer();
  EXPECT_EQ(TextAt("revealedCard/cardName"), "Mystery");
  Press("buy");
  Tap("GenericRewardScreen/confirm");
  EXPECT_EQ(Held("hard_currency"), 0);
  EXPECT_EQ(Held("soft_currency"), 5);
}

TEST_F(GachaScreen, FriendsAddToATimedTrunkOnceTheyAreKnown) {
  scene().BindInstance(facebook).As<IFacebookAccount>();
  // With the extra reward off, no offer comes between the revealed entries and the finish button.
  settings.Set("gacha_extra_reward_enabled", false);
  Open({"gacha_timed", {{"idle_currency", 1}}});
  Press("login");
  Tap("GenericScreen/confirm");
  EXPECT_EQ(Held("soft_currency"), 25);
  // Read together, the two halves of the banner make a sum.
  EXPECT_EQ(TextAt("UIGachaScreen/friendCount"), "25 friends × 1");
  EXPECT_EQ(TextAt("UIGachaScreen/bonus"), "= +25 extra ");
  // The friends' bonus joins the roll as an entry of its own, beside the idle currency. It is
  // revealed second and carries the social mark.
  EXPECT_EQ(TextAt("UIGachaScreen/remaining"), "2");
  Press("skip", 2);
  EXPECT_TRUE(At("revealedCard/socialMark").isActive());
  Press("skip");
  Press("finish");

  // The player is logged in by now, so the bonus is paid on opening, without a tap: 25 more make
  // 50.
  Open({"gacha_timed", {{"idle_currency", 1}}});
  EXPECT_EQ(Held("soft_currency"), 50);
}

// An amount below nothing in the settings pays the default rather than taking, for the extra reward and for friends.
TEST_F(GachaScreen, AnExtraRewardBelowNothingPaysTheDefault) {
  settings.Set("gacha_extra_reward_type", "soft_currency");
  settings.Set("gacha_extra_reward_amount", -30);
  OpenTimedTrunkToItsOffer();
  Press("watch");
  EXPECT_EQ(TextAt("revealedCard/amountWon"), "x25");
  EXPECT_EQ(Held("soft_currency"), 25);
  EXPECT_THAT(std::exchange(game.log.errors, {}), testing::ElementsAre(testing::HasSubstr("is read as its default")));
}

TEST_F(GachaScreen, FriendsWorthBelowNothingPayTheDefault) {
  scene().BindInstance(facebook).As<IFacebookAccount>();
  settings.Set("gacha_extra_reward_enabled", false);
  // The default is 1 for each friend, so the 25 friends counted still bring 25.
  settings.Set("fb_gacha_reward_per_friends", -1);
  Open({"gacha_timed", {{"idle_currency", 1}}});
  Press("login");
  Tap("GenericScreen/confirm");
  EXPECT_EQ(Held("soft_currency"), 25);
  EXPECT_THAT(std::exchange(game.log.errors, {}), testing::ElementsAre(testing::HasSubstr("is read as its default")));
}

TEST_F(GachaScreen, ARollCanBeListed) {
  const Amounts roll{{"soft_currency", 2.9}, {"generator_card_01", 1}, {"soft_currency", 4}};
  // The controller is made without a screen and nothing is granted. Grouping adds up equal
  // currencies at the place of the first, 2.9 + 4 = 6.9, while the full list keeps all three
  // entries and gains the extra reward as a fourth.
  const auto controller = scene().Make<GachaScreenController>(GachaScreenData{"gacha_gold", roll});
  EXPECT_EQ(controller->UpgradeableCurrencies(), Amounts{roll[1]});
  EXPECT_EQ(controller->GetGroupedCurrenciesGiven(roll), (Amounts{{"soft_currency", 6.9}, roll[1]}));
  controller->CalculateExtraReward();
  EXPECT_EQ(controller->GetAllCurrenciesGiven().size(), 4u);

  Template::Named(game.app(), "rewards/summary_element")
      ->Instantiate<UIGachaScreenSummaryElement>(At("screens"))
      .Set(controller->LineOf(controller->Currencies().front()));
  // The first entry is 2.9 and its line says x2: the fraction is dropped, not rounded up.
  EXPECT_EQ(TextAt("summary_element/name") + TextAt("summary_element/quantity"), "Acornsx2");
}

}  // namespace
}  // namespace qf::game
