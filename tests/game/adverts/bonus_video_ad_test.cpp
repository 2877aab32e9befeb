/*
 * Follows the bonus advert offer from its cooldown to its payment, in the town and inside an
 * event. Start puts the offer up by zeroing the saved time and starting the game again, then
 * scrolls to where the offer stands. Tests then tap through the offer and its screen, and compare
 * the balance with the one held before. A fake advert manager answers where the outcome must be
 * chosen; elsewhere the house advert plays its countdown.
 */
#include "base/text.h"
#include "game/adverts/bonus_video_ad_manager.h"
#include "game/adverts/bonus_video_ad_screen.h"
#include "game/services/prefs_manager.h"
#include "game/ui/dialogs/generic_screen.h"
#include "support/fake_adverts.h"
#include "support/live_event_entry.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

constexpr const char* kSettings = R"({"bonus_video_ad_stage": 1, "main_game_bonus_video_ad_cooldown": 600,
                                      "main_game_bonus_video_ad_reward_amount": 25})";
constexpr double kAcorns = 25;

class BonusVideoAd : public TestTown {
 protected:
  /// With the offer up at once.
  void Start(bool fakeAdverts = false) {
    // The fake pays its own amount and not the published one, so the two are kept equal at 25.
    adverts.amount = static_cast<int>(kAcorns);
    PublishSettings(kSettings);
    game.Start();
    // Preferences can be reached once a game runs, hence the first start. The zero lies in the
    // past, so the second start, in either branch below, finds the cooldown over.
    game.Resolve<PrefsManager>().Set(BonusVideoAdManager::kCurrentTimeKey, Millis{0});
    if (fakeAdverts) {
      StartWith([this](Container& scene) { scene.BindInstance(adverts).As<IAdvertiseManager>(); });
    } else {
      game.Restart();
    }
    ToThePlaza();
  }
  /// Where the offer stands.
  void ToThePlaza() {
    for (int i = 0; i < 3; ++i) game.Run("drag 270 700 270 200");
    Wait(1);
  }
  double Acorns() { return currencies().GetCurrencyAmount("soft_currency"); }
  BonusVideoAdManager& Manager() { return *game.Find<BonusVideoAdManager>(); }
  // An offer whose node does not exist counts as not offered, the same as a hidden one.
  bool Offered() {
    const Node* offer = game.app().scenes().root().Find("bonusVideoAdCharacter/offer");
    return offer && offer->isActive();
  }

  FakeAdverts adverts;
};

TEST_F(BonusVideoAd, TheFirstOfferComesAfterAWholeCooldown) {
  // Does not use Start, which would zero the time. On a fresh game the whole 600 seconds must pass
  // first, so being away for 601 ends the cooldown with a second to spare.
  PublishSettings(kSettings);
  game.Start();
  EXPECT_TRUE(Manager().IsInCooldown());
  EXPECT_EQ(Manager().GetTimeIntervalInMilliseconds(), 600'000);
  game.Run("away 601");
  Wait(1);
  EXPECT_FALSE(Manager().IsInCooldown());
  EXPECT_TRUE(Offered());
}

TEST_F(BonusVideoAd, WatchingPaysTheAmountOnceAndStartsTheNextCooldown) {
  Start(true);
  ASSERT_TRUE(Offered());
  Tap("watchAdvert");
  EXPECT_EQ(TextAt("BonusVideoAdScreen/amount"), "x25");
  EXPECT_EQ(TextAt("BonusVideoAdScreen/watch/label"), "Watch");
  const double held = Acorns();
  Tap("BonusVideoAdScreen/watch");
  EXPECT_EQ(Acorns(), held + kAcorns);
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(Manager().IsInCooldown());
}

TEST_F(BonusVideoAd, DecliningHidesTheOfferUntilTheNextCooldownEnds) {
  Start(true);
  const double held = Acorns();
  Tap("watchAdvert");
  Tap("BonusVideoAdScreen/dontWatch");
  EXPECT_FALSE(screens().AnyScreenShown());
  EXPECT_FALSE(Offered());
  EXPECT_EQ(Acorns(), held);
  game.Run("away 601");
  Wait(1);
  EXPECT_TRUE(Offered());
}

TEST_F(BonusVideoAd, ASubscriberIsPaidWithoutAnAdvertButTheButtonStillWaitsForOne) {
  adverts.canSkip = true;
  // A subscriber needs no advert, but the button still waits for one to load. With none ready, the
  // claim goes through when the load timeout runs out, and the fake counts no advert shown.
  adverts.ready = false;
  Start(true);
  const double held = Acorns();
  Tap("watchAdvert");
  EXPECT_EQ(TextAt("BonusVideoAdScreen/watch/label"), "Claim");
  Tap("BonusVideoAdScreen/watch");
  EXPECT_TRUE(screens().IsShown<BonusVideoAdScreen>()) << "waiting for an advert";
  Wait(adverts.GetLoadAdsTimeout());
  EXPECT_FALSE(screens().IsShown<BonusVideoAdScreen>());
  EXPECT_EQ(Acorns(), held + kAcorns);
  EXPECT_EQ(adverts.shown, 0);
}

TEST_F(BonusVideoAd, ALostConnectionKeepsTheOfferAndAnyOtherFailurePaysFromTheDialog) {
  adverts.errorCode = IAdvertiseManager::kNoInternetError;
  Start(true);
  const double held = Acorns();
  Tap("watchAdvert");
  Tap("BonusVideoAdScreen/watch");
  Tap("GenericScreen/confirm");
  // Confirming the connection dialog pays nothing and leaves the offer up, so the same offer can
  // be tapped again below with the other error.
  EXPECT_EQ(Acorns(), held);
  EXPECT_TRUE(Offered());

  adverts.errorCode = IAdvertiseManager::kForcedError;
  Tap("watchAdvert");
  Tap("BonusVideoAdScreen/watch");
  Tap("GenericScreen/confirm");
  EXPECT_EQ(Acorns(), held + kAcorns);
  EXPECT_FALSE(Offered());
}

/// Where the bonus advert is when the game is killed.
enum class Step { Offered, ScreenShown, AdvertShowing, AdvertRewarded, Settled };

// The grant and the next cooldown land in one write: a kill pays once, and an offer paid is not offered again.
// Inside an event the offer is a balloon of the interface, and it pays the event's own currency, as its words say.
TEST_F(BonusVideoAd, InsideAnEventTheBalloonPaysTheEventsCurrency) {
  // The event has its own cooldown and amount under event_ keys. Being away for 61 seconds ends
  // its cooldown of 60.
  PublishSettings(R"({"event_bonus_video_ad_cooldown": 60, "event_bonus_video_ad_reward_amount": 25})");
  EnterEvent(game, "event_local");
  ASSERT_EQ(game.State()["content"].AsString(), "event_local");
  game.Run("away 61");
  const double berries = currencies().GetCurrencyAmount("event_local_soft_currency");
  Tap("bonusVideoAdBalloon");
  ASSERT_TRUE(screens().IsShown<BonusVideoAdScreen>());
  for (const Text* text : At("BonusVideoAdScreen").FindAllInChildren<Text>())
    EXPECT_EQ(ToLower(text->PlainText()).find("acorn"), std::string::npos) << text->PlainText();
  Tap("BonusVideoAdScreen/watch");
  game.Run("until node houseAdvert/close");
  game.Run("wait 6");
  Tap("houseAdvert/close");
  EXPECT_EQ(currencies().GetCurrencyAmount("event_local_soft_currency"), berries + 25);
}

TEST_F(BonusVideoAd, AKillAtAnyStepPaysTheAdvertOnceOrNotAtAll) {
  // The steps are in order, and the >= tests below replay what comes before the chosen one.
  // AdvertShowing, for example, opens the screen and starts the advert but does not wait for the
  // reward, so after the kill the balance equals held and the offer is back.
  for (const Step step : {Step::Offered, Step::ScreenShown, Step::AdvertShowing, Step::AdvertRewarded, Step::Settled}) {
    SCOPED_TRACE(static_cast<int>(step));
    Start();
    // Read anew in each round, because the save, with what earlier rounds paid, carries over.
    const double held = Acorns();
    ASSERT_TRUE(Offered());
    if (step >= Step::ScreenShown) Tap("watchAdvert");
    if (step >= Step::AdvertShowing) {
      game.Run("tap BonusVideoAdScreen/watch");
      game.Run("until node houseAdvert/close");
    }
    // Waits for the balance to rise and not for the close: the reward is granted while the advert
    // is still open, and that gap is what this step kills in.
    if (step >= Step::AdvertRewarded) game.driver().WaitUntil("rewarded", [&] { return Acorns() > held; });
    if (step == Step::Settled) Tap("houseAdvert/close");
    const bool paid = step >= Step::AdvertRewarded;
    game.Kill();
    game.Start();
    ToThePlaza();
    EXPECT_EQ(Acorns(), held + (paid ? kAcorns : 0));
    EXPECT_EQ(Offered(), !paid);
    game.Kill();
  }
}

}  // namespace
}  // namespace qf::game
