/*
 * Rolls rewards and computes their odds in a started test game, then checks that the two agree. A
 * test adds a record to the static data, loads the entity built from it, sets what the player
 * holds, and only then rolls with a seed or asks for odds. An odds row gives a probability and
 * then the least and greatest amount, keyed by currency and also by wider groups such as the cards
 * or a rarity. Tests that provoke errors take them out of the game's log and count them.
 */
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/loader_service.h"
#include "game/rewards/gacha_odds.h"
#include "game/rewards/gacha_service.h"
#include "game/rewards/random_tag_reward.h"
#include "game/rewards/trunk_rewards.h"
#include "support/test_town.h"

namespace qf::game {
namespace {

using namespace cranwork;
using Row = StoreGachaProbabilitiesData;

struct RewardKinds : ITimedTrunkSource, TestTown {
  void SetUp() override { game.Start(); }

  std::string timedTrunkId() const override { return "test_timed"; }

  // The id goes into the record before the record is moved into the static data, because the
  // loader is then asked for the entity by that id alone.
  template <class Entity, class Data>
  std::shared_ptr<Entity> Load(const std::string& id, Data record) {
    record._id = id;
    game.Resolve<IStaticDataManager>().AddData(std::make_shared<Data>(std::move(record)));
    return game.Resolve<ILoaderService>().LoadEntity<Entity, Data>(id);
  }
  // Only the first amount of a roll is returned, and at(0) throws if the reward yields nothing.
  // Without a seed, each call uses 0 and so repeats the same roll.
  CurrencyAmount Roll(std::string_view id, std::int32_t seed = 0) {
    return game.Resolve<RewardManager>().GetReward(id)->CalculateRewards(seed).at(0);
  }
  auto Odds(const std::string& id) {
    return game.app().scenes().container().Make<StoreGachaProbabilitiesCalculator>()->Run(id);
  }
  void Hold(std::string_view id, double copies) { currencies().SetCurrencyAmount(id, copies); }

  auto LoadDrawnCards(OrvikRandomTagCurrencyDynamicRewardWeightsData weights) {
    OrvikRandomTagCurrencyDynamicRewardData record;
    record._min = 2;
    record._max = 2.9;
    record._weights = weights;
    return Load<OrvikRandomTagCurrencyDynamicReward>("test_drawn", record);
  }
};

TEST_F(RewardKinds, TheIdleTrunkGrowsOnlyWithAutomatedProduction) {
  EXPECT_EQ(Roll("reward_glow_minutes").currencyAmount, 100);
  const auto& stall = *game.Resolve<Content>().currentStage()->generatorEntities().front();
  game.Run("play 5");
  stall.generatorEntitySavedData().Automate();
  // The payout is per millisecond, so 1000 turns it into seconds. The trunk then holds 300 to 600
  // seconds of production on top of its fixed 100: at 2 a second, 700 to 1300.
  const double perSecond = stall.payoutCurrencyPerMillisecond() * 1000;
  ASSERT_GT(perSecond, 0);
  EXPECT_EQ(Odds("reward_glow_minutes")["idle_currency"], (Row{1, perSecond * 300 + 100, perSecond * 600 + 100}));
}

TEST_F(RewardKinds, TheTimedTrunkPaysForItsWaitUpToACap) {
  // The fixture itself becomes the source, and it names a trunk that is not loaded until further
  // down. Until then the reward pays 0 and logs errors.
  game.Resolve<DependencyContainer>().Bind<ITimedTrunkSource>(*this);
  EXPECT_EQ(Roll("reward_acorns_waited").currencyAmount, 0);
  EXPECT_EQ(std::exchange(game.log.errors, {}).size(), 2u) << "one for each end of the range";

  TimerTrunkData trunk;
  trunk._durationInSeconds = 4 * 3600;
  trunk._initialDurationInSeconds = 3 * 3600;
  Load<TimerTrunk>("test_timed", trunk)->Initialize();
  game.Run("away 2000");
  EXPECT_EQ(Odds("reward_acorns_waited")["soft_currency"], (Row{1, 25, 90}));
  game.Run("away 90000");
  // The longer absence brings the roll to 90, the upper end that the odds already gave after the
  // shorter one.
  EXPECT_EQ(Roll("reward_acorns_waited").currencyAmount, 90);
}

TEST_F(RewardKinds, ADrawnCardPassesOverEmptyTagsAndRecoversFromTheFallback) {
  LoadDrawnCards({100, 1, 0, 100, 0.5});
  EXPECT_EQ(Roll("test_drawn"), (CurrencyAmount{"soft_currency", 5}));
  // With no card held, the roll above fell back to 5 acorns. A single copy is enough for the card
  // to be drawn instead.
  Hold("character_card_01a", 1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Roll("test_drawn"), (CurrencyAmount{"character_card_01a", 2}));
}

TEST_F(RewardKinds, CardsThatAreBehindAreDrawnAsOftenAsTheOddsSay) {
  LoadDrawnCards({0, 1, 0, 0, 0.5});
  Hold("character_card_01a", 9);
  EXPECT_EQ(Odds("test_drawn")["cards"], (Row{1, 2, 2.9}));
  // The acorns must be there before the upgrade on the next line, which the test needs to succeed.
  Hold("soft_currency", 1000);
  currencies().GetUpgradeableCurrency("character_card_01a")->Upgrade();
  // Holding 0 copies still brings this card into the draw, as the odds below show.
  Hold("character_card_02a", 0);

  // Ten collected against one: weights of 1 and 2.8.
  auto odds = Odds("test_drawn");
  EXPECT_DOUBLE_EQ(odds["character_card_02a"].probability, 2.8 / 3.8);
  EXPECT_EQ(odds["rarity_common"].minimalAmount, 0);
  EXPECT_EQ(odds.Find("rarity_rare"), nullptr);
  int behind = 0;
  // The seeds run from 0 to 3999, so the count is the same on every run. The tolerance lets it lie
  // between 2788 and 3107, where about 2947 is expected.
  for (int i = 0; i < 4000; ++i) behind += Roll("test_drawn", i).currencyId == "character_card_02a";
  EXPECT_NEAR(behind / 4000.0, 2.8 / 3.8, 0.04);
}

TEST_F(RewardKinds, ADrawnCardIsTheSameForOneSeed) {
  LoadDrawnCards({1, 1, 0, 0, 0.5});
  Hold("character_card_01a", 1);
  Hold("character_card_02a", 0);
  // What a screen shows with a seed is what a claim with that seed grants.
  for (std::int32_t seed : {0, 7, 123456}) {
    const CurrencyAmount shown = Roll("test_drawn", seed);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Roll("test_drawn", seed), shown) << seed;
  }
}

TEST_F(RewardKinds, OddsAddWithinASlotAndCombineAcrossSlots) {
  GachaRewardData trunk;
  // The first slot's weights of 1, 1 and 2 make chances of 0.25, 0.25 and 0.5, so acorns come from
  // it half the time. The second slot also gives them half the time, and 1 - 0.5 * 0.5 is the 0.75
  // expected below. The last slot has no weight at all: it adds nothing to the pearls' 0.5 and
  // logs one error.
  trunk._gachaSlots = {{{{"reward_acorns_few", 1}, {"reward_acorns_some", 1}, {"reward_friend_01", 2}}},
                       {{{"reward_acorns_many", 1}, {"reward_pearls_few", 1}}},
                       {{{"reward_pearls_some", 0}}}};
  Load<Reward>("test_trunk", trunk);
  auto odds = Odds("test_trunk");
  EXPECT_EQ(odds["soft_currency"], (Row{0.75, 55, 105}));
  EXPECT_EQ(odds["hard_currency"], (Row{0.5, 2, 2}));
  EXPECT_EQ(odds["cards"], (Row{0.5, 1, 1}));
  EXPECT_EQ(odds["rarity_common"], odds["character_card_01a"]);
  EXPECT_EQ(std::exchange(game.log.errors, {}).size(), 1u) << "the slot without weight";
}

TEST_F(RewardKinds, WhatTheServiceAnswersIsWhatItGranted) {
  // Starting from 0, the balance afterwards is exactly what was granted, so the test needs no
  // fixed amount for the roll.
  Hold("soft_currency", 0);
  const auto granted = game.Resolve<GachaService>().AddGachaRewards("reward_acorns_some", AnalyticsItemType::Gift, "");
  EXPECT_EQ(granted, (std::vector<CurrencyAmount>{{"soft_currency", currencies().GetCurrencyAmount("soft_currency")}}));
}

}  // namespace
}  // namespace qf::game
