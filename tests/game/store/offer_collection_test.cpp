/*
 * Checks how an OfferCollection splits its offers into active finite and active open-ended ones,
 * orders them and finds them by id, using fake offers with fixed answers.
 */
#include <gmock/gmock.h>

#include "cranwork/runtime/entity.h"
#include "game/store/store_offers.h"

namespace qf::game {
namespace {

using testing::ElementsAre;

// State and start time are plain fields set by the constructor, so an offer can be placed in any
// state without a clock or game data.
struct FakeOffer final : cranwork::EntityController, ISpecialOffer {
  FakeOffer(std::string id, bool active, bool finite, Millis started)
      : EntityController(std::move(id)), active(active), finite(finite), started(started) {}

  const std::vector<std::string>& rewardIds() const override { return rewards; }
  std::vector<cranwork::CurrencyAmount> RolledRewards() const override { return {}; }
  std::string associatedCharacterId() const override { return {}; }
  bool isActive() const override { return active; }
  bool isFinite() const override { return finite; }
  Millis timeStartedInMilliseconds() const override { return started; }
  std::shared_ptr<const IIAPProductData> IAPProduct() const override { return nullptr; }
  void ClaimRewards() override {}

  bool active;
  bool finite;
  Millis started;
  std::vector<std::string> rewards;
};

std::vector<std::string> Ids(const std::vector<std::shared_ptr<ISpecialOffer>>& offers) {
  std::vector<std::string> ids;
  for (const auto& offer : offers) ids.push_back(offer->staticDataId());
  return ids;
}

TEST(OfferCollection, SortsTheActiveFiniteOffersByStartAndKeepsTheRestInOrder) {
  OfferCollection offers(
      {std::make_shared<FakeOffer>("late", true, true, 2000), std::make_shared<FakeOffer>("open", true, false, 500),
       std::make_shared<FakeOffer>("early", true, true, 1000), std::make_shared<FakeOffer>("tie", true, true, 1000),
       std::make_shared<FakeOffer>("ended", false, true, 10)});
  // The starts are 1000, 1000 and 2000. "early" comes before "tie" because it was added first, so
  // equal starts must keep their order. "ended" has the smallest start but is not active.
  EXPECT_THAT(Ids(offers.ActiveFinite()), ElementsAre("early", "tie", "late"));
  EXPECT_THAT(Ids(offers.ActiveInfinite()), ElementsAre("open"));
  EXPECT_EQ(offers.WithID("tie")->staticDataId(), "tie");
  EXPECT_EQ(offers.WithID("none"), nullptr);

  // The new list replaces the old one, so ids known before now give null.
  offers.AddOffer({std::make_shared<FakeOffer>("only", true, true, 1)});
  EXPECT_THAT(Ids(offers.All()), ElementsAre("only"));
  EXPECT_EQ(offers.WithID("late"), nullptr);
}

}  // namespace
}  // namespace qf::game
