/*
 * Checks how rewards turn a seed into amounts, and what a grant does with rewards that cannot be
 * given. Roll only calculates and pays nothing, so a test can compare its result with what a grant
 * has really paid. The expected numbers rest on the sequence of SeededRandom, which makes the
 * count and order of draws part of what is tested.
 */
#include "cranwork/progression/grant_reward_event.h"
#include "cranwork/progression/progression_fixture.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/seeded_random.h"
#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {
namespace {

using Amounts = std::vector<CurrencyAmount>;

struct GiftEvent final : GrantRewardPlayerEvent {
  using GrantRewardPlayerEvent::GrantRewardPlayerEvent;

  Ids rewardIds;

  EventTypes dispatchAs() const override { return kDispatchAs<GiftEvent>; }
  // The 0 seeds the sequence from which each granted reward draws a seed of its own. The amounts
  // are in rewardResults by the time handlers see the event.
  void Apply() override { GrantRewards(rewardIds, 0); }
};

struct RewardTest : ProgressionFixture {
  RewardTest() {
    Add(A::CurrencyRewardData().WithId("purse").WithCurrencyId("gold").WithMinMax(0, 1000));
    Add(A::RandomTagsCurrencyRewardData().WithId("known_card").WithTagIds({"card"}).WithMinMax(2, 2));
  }

  Amounts Roll(const char* id, int seed) { return rewards.GetReward(id)->CalculateRewards(seed); }

  RewardManager& rewards = context.Resolve<RewardManager>();
};

TEST_F(RewardTest, AnAmountFollowsTheSeedAndHalvesGoToTheEvenNeighbour) {
  Add(A::CurrencyRewardData().WithId("down").WithCurrencyId("gold").WithMinMax(2.5, 2.5));
  Add(A::CurrencyRewardData().WithId("up").WithCurrencyId("gold").WithMinMax(3.5, 3.5));
  StartStage();
  // Seed 0 draws 0.726 first, and 0.726 of the range 0 to 1000 rounds to 726. The other two show
  // the ties: 2.5 goes down to 2 and 3.5 up to 4.
  EXPECT_EQ(Roll("purse", 0), (Amounts{{"gold", 726}}));
  EXPECT_EQ(Roll("down", 1), (Amounts{{"gold", 2}}));
  EXPECT_EQ(Roll("up", 1), (Amounts{{"gold", 4}}));
}

TEST_F(RewardTest, ARandomTagsRewardPicksAmongTheAvailableCurrenciesInTheirOrder) {
  Add(A::RandomTagsCurrencyRewardData()
          .WithId("any")
          .WithTagIds({"money", "card"})
          .WithMinMax(0, 100)
          .WithAllowUnobtained(true));
  // With two cards to pick from, 0.726 * 2 falls on index 1, the miner; 0.817 of 100 rounds to 82.
  StartStage();
  // Only the cards are available. Seed 0 draws 0.726 for the pick, then 0.817 for the amount.
  EXPECT_EQ(Roll("any", 0), (Amounts{{"miner", 82}}));

  EXPECT_FALSE(rewards.GetReward("known_card")->CanClaim());
  EXPECT_THROW(Roll("known_card", 0), RewardException);
  Gain("smith", 1);
  EXPECT_EQ(Roll("known_card", 0), (Amounts{{"smith", 2}}));
}

TEST_F(RewardTest, AGachaPicksOneClaimableItemInEachSlot) {
  // No card has been obtained, so "known_card" cannot be claimed and "gem" wins the slot in spite
  // of the weights 1000 to 1.
  const GachaSlot mixed{{{"known_card", 1000}, {"gem", 1}}};
  Add(A::GachaRewardData().WithId("trunk").WithGachaSlot({mixed, {{{"purse", 1}}}}));
  Add(A::GachaRewardData().WithId("blocked").WithGachaSlot({mixed, {{{"known_card", 1}}}}));
  Add(A::GachaRewardData().WithId("empty"));
  StartStage();

  // Each slot takes two draws: one for the pick, one for the amount.
  SeededRandom random(5);
  // The first slot uses two draws and the pick in the second slot a third, so the fourth draw is
  // the seed that the purse gets.
  for (int skipped = 0; skipped < 3; ++skipped) random.Next();
  EXPECT_THAT(Roll("trunk", 5), ElementsAre(CurrencyAmount{"gems", 1}, Roll("purse", random.Next()).at(0)));
  EXPECT_FALSE(rewards.GetReward("empty")->CanClaim());
  EXPECT_THROW(Roll("blocked", 0), RewardException);
}

TEST_F(RewardTest, AnAscensionRewardPaysTheHighestGroupReached) {
  Add(An::AscensionRewardData("prize").WithAscensionRewardGroup({{10, {"gem"}}, {100, {"gem", "gem"}}, {200, {}}}));
  StartStage();
  auto& prize = dynamic_cast<AscensionReward&>(*rewards.GetReward("prize"));
  // A threshold is reached at its exact value: 99.9 still pays the group of 10, and 100 pays the
  // next. At 200 the empty group wins and pays nothing, with no falling back to a lower one.
  for (const auto& [score, count] : {std::pair{5.0, 0u}, {99.9, 1u}, {100.0, 2u}, {150.0, 2u}, {200.0, 0u}}) {
    prize.Initialize(score);
    EXPECT_EQ(prize.CalculateRewards(0).size(), count) << score;
  }
}

TEST_F(RewardTest, AGrantSkipsWhatCannotBeGivenWithoutUsingUpASeed) {
  StartStage();
  Ids announced;
  Amounts results;
  lifetime +=
      events.Subscribe<RewardGrantedEvent>([&](const auto& e) { announced.push_back(e.reward()->instanceId()); });
  lifetime += events.Subscribe<GiftEvent>([&](const GiftEvent& e) { results = e.rewardResults; });

  auto gift = std::make_unique<GiftEvent>(rewards, currencies, events);
  // The empty id is passed over in silence, and the next two are reported. None of the three takes
  // a seed, so the purse gets the first draw of the sequence.
  gift->rewardIds = {"", "nothing", "known_card", "purse", "gem"};
  events.Dispatch(std::move(gift));

  EXPECT_THAT(announced, ElementsAre("purse", "gem"));
  EXPECT_EQ(results, (Amounts{Roll("purse", SeededRandom(0).Next()).at(0), {"gems", 1}}));
  EXPECT_EQ(results, (Amounts{{"gold", Amount("gold")}, {"gems", Amount("gems")}}));
  EXPECT_THAT(TakeReports(), ElementsAre(HasSubstr("Reward id: nothing not found"),
                                         HasSubstr("Cannot claim Reward: <b>known_card</b>")));
}

}  // namespace
}  // namespace qf::cranwork
