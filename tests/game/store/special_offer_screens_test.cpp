#include "game/store/special_offer_screens.h"

#include <gmock/gmock.h>

#include "base/time.h"
#include "cranwork/runtime/timer_service.h"
#include "game/services/prefs_manager.h"
#include "game/store/special_offer.h"
#include "game/store/store_manager.h"
#include "support/live_event_entry.h"
#include "support/test_town.h"
#include "vendors/purchases.h"

namespace qf::game {
namespace {

class SpecialOfferScreensTest : public TestTown {
 protected:
  std::shared_ptr<SpecialOffer> Offer(std::string_view id) {
    return std::dynamic_pointer_cast<SpecialOffer>(game.Resolve<IStoreManager>().Offers().WithID(id));
  }
  void Start(std::string_view id, bool isLocal = true) {
    Offer(id)->StartSpecialOffer(game.Resolve<cranwork::ITimerService>().timestamp(), isLocal);
    Wait();
  }
  SpecialOfferInstantiator& instantiator() {
    return *Handle<SpecialOfferInstantiator>(At("specialOffers").Get<SpecialOfferInstantiator>());
  }
  /// The offers whose buttons show, left to right as the list holds them.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const auto& button : instantiator().SpecialOfferButtons()) {
      if (button && button->node().isActive()) shown.push_back(button->SpecialOffer()->staticDataId());
    }
    return shown;
  }
};

TEST_F(SpecialOfferScreensTest, AFiniteOfferIsBoughtFromItsButtonAndGrantsWhatItsScreenShowed) {
  game.Start();
  Start("promo_offer_season_04");
  const auto shown = Offer("promo_offer_season_04")->RolledRewards();
  ASSERT_FALSE(shown.empty());
  std::map<std::string, double> before;
  for (const auto& [id, amount] : shown) before[id] = currencies().GetCurrencyAmount(id);

  Tap("offer_promo_offer_season_04");
  ASSERT_TRUE(screens().IsShown<SpecialOfferContainerScreen>());
  EXPECT_TRUE(Says("Lantern Night"));
  EXPECT_TRUE(Says("-22% on a Shell of Pearls")) << "the badge names the pack that it is true against";
  EXPECT_TRUE(Says("$7.99"));
  Tap("SpecialOfferContainerScreen/buy");
  Tap("PurchaseSheet/buy");
  game.Run("until screen SpecialOfferRewardScreen");
  EXPECT_FALSE(screens().IsShown<SpecialOfferContainerScreen>());
  std::map<std::string, double> granted;
  for (const auto& [id, amount] : shown) granted[id] += amount;
  for (const auto& [id, amount] : granted) EXPECT_EQ(currencies().GetCurrencyAmount(id), before[id] + amount) << id;

  Tap("SpecialOfferRewardScreen/cool");
  EXPECT_FALSE(screens().IsShown<SpecialOfferRewardScreen>());
  EXPECT_TRUE(Offer("promo_offer_season_04")->specialOfferSavedData().isClaimed());
  EXPECT_THAT(Shown(), testing::IsEmpty());
}

TEST_F(SpecialOfferScreensTest, TwoButtonsShowOnEachSideAndAThirdWaitsUntilOneEnds) {
  game.Start();
  // Given an end, the offers without one get buttons too.
  for (const char* id : {"offer_welcome", "offer_second_chance"})
    Offer(id)->specialOfferData().RedefineDurationInSeconds(3600);
  Start("promo_offer_season_04", false);
  Start("offer_welcome", false);
  Start("offer_second_chance", false);
  EXPECT_THAT(Shown(), testing::ElementsAre("offer_second_chance", "offer_welcome"));
  Start("offer_harbour", true);
  EXPECT_THAT(Shown(), testing::ElementsAre("offer_harbour", "offer_second_chance", "offer_welcome"));

  Offer("offer_welcome")->EndSpecialOffer();
  Wait();
  EXPECT_THAT(Shown(), testing::UnorderedElementsAre("offer_harbour", "offer_second_chance", "promo_offer_season_04"));

  // A local offer's picture stands under the left anchor as drawn; a server offer's under the right one, with what it
  // holds mirrored. A button taken again for another offer takes that offer's side.
  for (const auto& button : instantiator().SpecialOfferButtons()) {
    if (!button || !button->node().isActive()) continue;
    const bool local = button->SpecialOffer()->IsLocalTriggered();
    SCOPED_TRACE(button->SpecialOffer()->staticDataId());
    EXPECT_EQ(button->node().Find("face")->position().y, 0) << "risen to its place, however often it rose";
    Node& image = *button->node().Find("image");
    EXPECT_EQ(image.parent(), button->node().Find(local ? "left" : "right"));
    EXPECT_EQ(image.scale().x, 1);
    EXPECT_EQ(image.position().y, -image.parent()->position().y);
    ASSERT_FALSE(image.children().empty());
    for (const Node* child : image.children()) {
      EXPECT_EQ(child->scale().x, local ? 1 : -1);
      EXPECT_EQ(child->scale().y, 1);
    }
  }
}

TEST_F(SpecialOfferScreensTest, ACountdownThatRunsOutClosesTheOffersScreen) {
  game.Start();
  Offer("promo_offer_season_04")->specialOfferData().RedefineDurationInSeconds(3);
  Start("promo_offer_season_04");
  Tap("offer_promo_offer_season_04");
  ASSERT_TRUE(screens().IsShown<SpecialOfferContainerScreen>());
  Wait(4);
  EXPECT_FALSE(screens().IsShown<SpecialOfferContainerScreen>());
  EXPECT_THAT(Shown(), testing::IsEmpty());
}

/// Enters the carnival, whose edition started long ago, as a player who has bought something or not.
void EnterTheCarnival(TestGame& game, bool spender) {
  EnterEvent(game, "event_001",
             [&] { game.Resolve<PrefsManager>().Set(SpecialOfferInstantiator::kAlreadyBoughtInAppKey, spender); });
}

TEST_F(SpecialOfferScreensTest, AnEventSchedulesItsOfferTwoHoursAfterTheEditionStartsForThoseWhoBoughtNothing) {
  EnterTheCarnival(game, /*spender=*/false);
  const auto offer = Offer("event_001_offer_carnival");
  ASSERT_TRUE(offer);
  constexpr Millis kEditionStart = 946'684'800'000;
  EXPECT_EQ(offer->timeStartedInMilliseconds(), kEditionStart + 2 * kHour);
  // Its day from then has long passed: it started and ended at the first frame, and shows no button.
  EXPECT_TRUE(offer->specialOfferSavedData().isEnded());
  EXPECT_THAT(Shown(), testing::IsEmpty());
}

TEST_F(SpecialOfferScreensTest, AnEventsOfferForThoseWhoBoughtNothingWaitsForItsMilestoneForASpender) {
  EnterTheCarnival(game, /*spender=*/true);
  const auto offer = Offer("event_001_offer_carnival");
  ASSERT_TRUE(offer);
  EXPECT_FALSE(offer->isActive());
  EXPECT_EQ(offer->timeStartedInMilliseconds(), 0);
}

TEST_F(SpecialOfferScreensTest, EachSegmentOfAnEventsOffersIsReachedByItsOwnPlayers) {
  constexpr Millis kEditionStart = 946'684'800'000;
  for (const bool spender : {false, true}) {
    SCOPED_TRACE(spender);
    TestGame fresh;
    EnterTheCarnival(fresh, spender);
    const auto offer = [&](std::string_view id) {
      return std::dynamic_pointer_cast<SpecialOffer>(fresh.Resolve<IStoreManager>().Offers().WithID(id));
    };
    ASSERT_TRUE(offer("event_001_offer_carnival") && offer("event_001_offer_patron"));
    EXPECT_EQ(offer("event_001_offer_carnival")->timeStartedInMilliseconds(), spender ? 0 : kEditionStart + 2 * kHour);
    EXPECT_EQ(offer("event_001_offer_patron")->timeStartedInMilliseconds(), spender ? kEditionStart + 2 * kHour : 0);
  }
}

TEST_F(SpecialOfferScreensTest, AnEventsOfferIsBoughtFromItsButtonAndGrantsOnlyWhatTheEventOrEveryContentKeeps) {
  // The carnival began an hour ago: its offer for those who bought nothing comes an hour from now.
  EnterEvent(game, "event_001", {}, ToIso8601(game.clock().UtcNow() - kHour));
  game.Run("away 3700");
  Tap("offer_event_001_offer_carnival");
  const auto shown = Offer("event_001_offer_carnival")->RolledRewards();
  std::map<std::string, double> before;
  for (const auto& [id, amount] : shown) before[id] = currencies().GetCurrencyAmount(id);
  Tap("SpecialOfferContainerScreen/buy");
  Tap("PurchaseSheet/buy");
  game.Run("until screen SpecialOfferRewardScreen");
  for (const auto& [id, amount] : shown) EXPECT_EQ(currencies().GetCurrencyAmount(id), before[id] + amount) << id;

  // A currency that each content keeps apart, such as the town's acorns, would be paid into the event's own copy and
  // be gone with it: the event's offers give its own currencies, or those that every content shares.
  for (const auto& each : game.Resolve<IStoreManager>().Offers().All()) {
    const auto offer = std::dynamic_pointer_cast<SpecialOffer>(each);
    if (!offer || !offer->staticDataId().starts_with("event_001_")) continue;
    for (const auto& [id, amount] : offer->RolledRewards()) {
      const auto currency = currencies().GetCurrency(id);
      ASSERT_TRUE(currency) << id;
      EXPECT_TRUE(id.starts_with("event_001_") || !currency->currencyData().isContentSpecific())
          << offer->staticDataId() << " gives " << id;
    }
  }
}

TEST_F(SpecialOfferScreensTest, AnEventsOfferIsBoughtFromItsStoresBestDealBanner) {
  EnterTheCarnival(game, /*spender=*/false);
  const auto offer = Offer("event_001_offer");
  ASSERT_TRUE(offer);
  ASSERT_TRUE(offer->isActive());
  const double pearls = currencies().GetCurrencyAmount("hard_currency");
  Tap("storeTab");
  game.Run("until node UIStoreScreen/bestDealBanner/buy");
  Tap("UIStoreScreen/bestDealBanner/buy");
  // The shop knows the product, so its sheet comes up rather than a refusal.
  game.Run("until node PurchaseSheet/buy");
  EXPECT_TRUE(Says("$2.99"));
  Tap("PurchaseSheet/buy");
  game.driver().WaitUntil("granted", [&] { return offer->specialOfferSavedData().isClaimed(); });
  EXPECT_EQ(currencies().GetCurrencyAmount("hard_currency"), pearls + 190);
}

}  // namespace
}  // namespace qf::game
