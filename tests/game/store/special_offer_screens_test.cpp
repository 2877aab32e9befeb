#include "game/store/special_offer_screens.h"

#include <gmock/gmock.h>

#include "cranwork/runtime/timer_service.h"
#include "game/store/special_offer.h"
#include "game/store/store_manager.h"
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
  EXPECT_TRUE(Says("-50%"));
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

}  // namespace
}  // namespace qf::game
