/*
 * Checks how requests for rewarded adverts are settled: what is paid, which failures are reported,
 * when the sound is muted and who may skip the advert. Requests go through IAdvertiseManager,
 * backed either by a scripted network whose events the test calls by hand, or by the house advert,
 * which runs on the game's clock and is closed with a tap. Show gathers the outcomes in paid and
 * failed, and these grow over the whole test, so a later expectation lists the earlier payments
 * too.
 */
#include "game/adverts/advertise_manager.h"

#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/audio/audio.h"
#include "engine/inject/signal_bus.h"
#include "game/model/timer_trunk_action.h"
#include "game/services/device_prefs.h"
#include "game/store/store_manager.h"
#include "support/fake_subscription.h"
#include "support/test_town.h"
#include "vendors/adverts.h"
#include "vendors/purchases.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A network whose events the test raises.
struct ScriptedNetwork : vendors::IRewardedAdverts {
  // Empty until the manager has called Init, so a test may raise events once the game has started,
  // not before.
  Events events;
  int shows = 0;
  // Starts as a text that no test publishes, which tells an Init with an empty key from an Init
  // that was not called.
  std::string appKey = "none given";

  void Init(const std::string& key, const std::string&, Events given) override {
    appKey = key;
    events = std::move(given);
  }
  bool IsRewardedVideoAvailable() const override { return true; }
  void ShowRewardedVideo(const std::string&) override { ++shows; }
  vendors::AdvertPlacement GetPlacementInfo(const std::string& placement) const override {
    return {placement, "Reward", 1};
  }
};

class Adverts : public TestTown {
 protected:
  void StartWithNetwork(std::string settings = "{}") {
    PublishSettings(std::move(settings));
    StartWith([this](Container& scene) { scene.BindInstance(network).As<vendors::IRewardedAdverts>(); });
  }
  // Waits half a second past the load time, so that an advert is ready when the test begins.
  void StartWithHouseAdverts() {
    game.Start();
    Wait(vendors::HouseAdverts::kLoadSeconds + 0.5);
  }

  IAdvertiseManager& manager() { return game.Resolve<IAdvertiseManager>(); }
  const cranwork::Content& content() { return game.Resolve<cranwork::Content>(); }
  float volume() { return game.app().audio().parameter(Audio::kGlobalVolume); }

  void Show(const char* placement = IAdvertiseManager::kWelcomeBackPlacement) {
    manager().ShowAd(
        content(), placement, [this](int amount) { paid.push_back(amount); },
        [this](int code) { failed.push_back(code); });
  }

  ScriptedNetwork network;
  std::vector<int> paid;
  std::vector<int> failed;
};

TEST_F(Adverts, TheNetworksKeyIsASettingAndNoneIsBuiltIn) {
  StartWithNetwork(R"({"adverts_app_key": "k3y"})");
  EXPECT_EQ(network.appKey, "k3y");
}

TEST_F(Adverts, WithoutTheKeySettingTheNetworkIsGivenNone) {
  StartWithNetwork();
  EXPECT_EQ(network.appKey, "");
}

TEST_F(Adverts, ARequestPaysOnceHoweverOftenTheNetworkAnswers) {
  StartWithNetwork(R"({"main_game_welcome_back_ad_reward_amount": 3})");
  Show();
  ASSERT_EQ(network.shows, 1);
  network.events.opened();
  EXPECT_EQ(volume(), 0);
  network.events.rewarded({"welcome_back_ad"});
  // The first reward settled the request. The second reward and the late failure must both be
  // dropped, which leaves one payment of 3 and no failure.
  network.events.rewarded({"welcome_back_ad"});
  network.events.showFailed({1023, "late"});
  network.events.closed();
  EXPECT_THAT(paid, ElementsAre(3));
  EXPECT_THAT(failed, IsEmpty());
  EXPECT_GT(volume(), 0);

  Show();
  // The same rule the other way round: this request is settled by its failure, so the reward that
  // follows pays nothing.
  network.events.showFailed({IAdvertiseManager::kNoInternetError, "offline"});
  network.events.rewarded({"welcome_back_ad"});
  EXPECT_THAT(paid, ElementsAre(3));
  EXPECT_THAT(failed, ElementsAre(IAdvertiseManager::kNoInternetError));

  // A subscriber is paid at once, and an advert still on its way adds nothing.
  Show();
  manager().SubscriptionSkipVideoReward(content(), IAdvertiseManager::kWelcomeBackPlacement,
                                        [this](int amount) { paid.push_back(amount); });
  network.events.rewarded({"welcome_back_ad"});
  EXPECT_THAT(paid, ElementsAre(3, 3));
  // Three requests, one view: the first was rewarded, the second failed, and the third was paid
  // through the skip, which does not count as an advert viewed.
  EXPECT_EQ(manager().AmountAdsViewed(), 1);
}

TEST_F(Adverts, AmountsComeFromTheContentsOwnSettingOrAreOne) {
  StartWithNetwork(R"({"main_game_welcome_back_ad_reward_amount": 3, "main_game_refresh_card_ad_reward_amount": -1,
                       "event_refresh_card_ad_reward_amount": 5, "event_bonus_video_ad_reward_amount": 7})");
  EXPECT_EQ(manager().GetAmountByPlacement(content(), "welcome_back_ad"), 3);
  EXPECT_EQ(manager().GetAmountByPlacement(content(), "refresh_card_ad"), 1) << "-1 is no amount";
  // The content here is the main game, and the settings hold a bonus amount under the event key
  // alone, so the amount falls back to 1 and not to 7.
  EXPECT_EQ(manager().GetAmountByPlacement(content(), "bonus_video_ad"), 1) << "the events' amount is for events";
}

TEST_F(Adverts, TheCustomEventMarksTheAdvertThatReachesItsCount) {
  StartWithNetwork(R"({"custom_ad_event_ad_amount": 2})");
  // Declared before lifetime, so it outlives the subscriptions that write into it.
  std::vector<bool> marks;
  Lifetime lifetime;
  lifetime += game.app().signalBus().Subscribe<RewardVideoSuccessSignal>(
      [&](const auto& signal) { marks.push_back(signal.hasWatchedSpecificAdAmount); });
  lifetime += game.app().signalBus().Subscribe<RewardVideoSkipSignal>(
      [&](const auto& signal) { marks.push_back(signal.hasWatchedSpecificAdAmount); });
  for (int i = 0; i < 2; ++i) {
    Show();
    network.events.rewarded({"welcome_back_ad"});
  }
  manager().SubscriptionSkipVideoReward(content(), "welcome_back_ad", nullptr);
  Show();
  network.events.rewarded({"welcome_back_ad"});
  // With a count of 2, the first view is unmarked and the second is marked. The skip adds nothing
  // to the count, which still stands at 2, so it is marked as well. The third view makes 3, past
  // the count, and is unmarked again.
  EXPECT_THAT(marks, ElementsAre(false, true, true, false));
  EXPECT_EQ(game.app().preferences().GetInt(AdvertiseManager::kAmountAdsViewedKey), 3);
}

TEST_F(Adverts, OnlyASubscriptionThatSaysSoSkipsAdverts) {
  FakeSubscription subscription;
  PublishSettings(R"({"subscription_hc_subscription_1999_ad_skips": true})");
  StartWith([&](Container& scene) { scene.BindInstance(subscription).As<IVipSubscription>(); });
  // The setting is already on here, so the refusal comes from the missing subscription alone.
  EXPECT_FALSE(manager().CanSkipAds());
  subscription.subscribed = true;
  EXPECT_TRUE(manager().CanSkipAds());
}

TEST_F(Adverts, TheSubscriptionThatWasBoughtSkipsAdvertsUnderItsGamesId) {
  PublishSettings(R"({"subscription_lantern_club_ad_skips": true})");
  StartWithHouseAdverts();
  EXPECT_FALSE(manager().CanSkipAds());
  bool bought = false;
  game.app().container().Resolve<vendors::LocalPurchasingStore>().SetAnswer(
      {.kind = vendors::LocalPurchasingStore::Answer::Kind::Buy});
  game.Resolve<StoreManager>().BuyProduct("lantern_club", [&](bool result) { bought = result; });
  // The purchase is answered some time after the call, so the test polls for up to 50 waits of 0.1
  // seconds and stops as soon as the callback reports success.
  for (int i = 0; i < 50 && !bought; ++i) Wait(0.1);
  ASSERT_TRUE(bought);
  EXPECT_TRUE(manager().CanSkipAds());
}

TEST_F(Adverts, TheDebugSwitchFailsEveryAdvert) {
  StartWithNetwork();
  game.Resolve<DevicePrefsUtility>().SetBool(AdvertiseManager::kForceAdsToFailKey, true);
  EXPECT_FALSE(manager().IsAdReady());
  Show();
  EXPECT_THAT(failed, ElementsAre(IAdvertiseManager::kForcedError));
  // The scripted network says it has a video, yet it is not asked to show one: the switch fails
  // the request before it gets there.
  EXPECT_EQ(network.shows, 0);
}

TEST_F(Adverts, TheHouseAdvertRewardsAtTheEndOfItsCountdown) {
  StartWithHouseAdverts();
  const int amount = manager().GetAmountByPlacement(content(), IAdvertiseManager::kWelcomeBackPlacement);
  ASSERT_TRUE(manager().IsAdReady());
  Show();
  EXPECT_TRUE(Shows("houseAdvert"));
  EXPECT_FALSE(manager().IsAdReady());
  EXPECT_EQ(volume(), 0);
  Wait(vendors::HouseAdverts::kAdvertSeconds + 0.5);
  EXPECT_EQ(TextAt("houseAdvert/countdown"), "Reward earned!");
  // The payment comes when the countdown ends, with the advert still open. The sound comes back
  // later, with the close.
  EXPECT_THAT(paid, ElementsAre(amount));
  Tap("houseAdvert/close");
  EXPECT_FALSE(game.app().scenes().root().Find("houseAdvert"));
  EXPECT_GT(volume(), 0);

  // Closed early, it pays nothing and fails nothing.
  Wait(vendors::HouseAdverts::kLoadSeconds);
  Show();
  Wait(2);
  Tap("houseAdvert/close");
  // Waits out a whole countdown after the close, to show that the closed advert does not pay
  // later. The one amount in paid is from the first advert.
  Wait(vendors::HouseAdverts::kAdvertSeconds);
  EXPECT_THAT(paid, ElementsAre(amount));
  EXPECT_THAT(failed, IsEmpty());
  EXPECT_GT(volume(), 0);
}

TEST_F(Adverts, AnAdvertThatAChangeOfSceneCutsShortGivesTheSoundBack) {
  StartWithHouseAdverts();
  Show();
  ASSERT_EQ(volume(), 0);
  // The scene changes while the advert is open, so no close event from a tap can restore the
  // volume.
  game.app().scenes().Load(kInitScene);
  game.Start();
  EXPECT_GT(volume(), 0);
  Wait(vendors::HouseAdverts::kAdvertSeconds);
  EXPECT_TRUE(manager().IsAdReady());
  EXPECT_THAT(paid, IsEmpty());
}

TEST_F(Adverts, TheHouseAdvertCanFailWithAnyCode) {
  StartWithHouseAdverts();
  auto& house = dynamic_cast<vendors::HouseAdverts&>(game.Resolve<vendors::IRewardedAdverts>());
  for (const int code : {IAdvertiseManager::kNoInternetError, 509, 1023}) {
    house.FailShows(vendors::AdvertError{code, "test"});
    EXPECT_FALSE(manager().IsAdReady());
    Show();
  }
  house.FailShows(std::nullopt);
  EXPECT_TRUE(manager().IsAdReady());
  // One failure per code, in the order of the loop, with the network's code passed through
  // unchanged. The last FailShows with nullopt ends the failures and adds no entry.
  EXPECT_THAT(failed, ElementsAre(520, 509, 1023));
  EXPECT_THAT(paid, IsEmpty());
}

TEST_F(Adverts, ATimedTrunksExtraRewardComesWithAHouseAdvert) {
  StartWithHouseAdverts();
  // Emptied first, so that a balance above zero at the end shows the extra reward. The trunk's own
  // result is in idle_currency and cannot account for it.
  currencies().SetCurrencyAmount("soft_currency", 0);
  currencies().AddCurrencyAmount("idle_currency", 1);
  game.app().signalBus().Fire(
      OnTimerTrunkOpenedSignal{.trunkId = "trunk", .cooldownSeconds = 30, .rewardResults = {{"idle_currency", 1}}});
  Wait();
  Tap("UIGachaScreen/skip");
  Tap("UIGachaScreen/skip");
  Tap("UIGachaScreen/watch");
  Wait(vendors::HouseAdverts::kAdvertSeconds);
  Tap("houseAdvert/close");
  EXPECT_GT(currencies().GetCurrencyAmount("soft_currency"), 0);
}

}  // namespace
}  // namespace qf::game
