/*
 * Checks the test builders against the static data manager of a DummyContext: what a built record
 * shares with its builder, which other records come with it, and which values are refused. A
 * builder given the manager also adds what it builds there, while one without it hands back the
 * record alone. The fixture makes a new context for each test, so counts of records and events
 * start afresh.
 */
#include "cranwork/testing/builders.h"

#include <gmock/gmock.h>

#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/runtime_events.h"

namespace qf::cranwork {
namespace {

using testing::ElementsAre;

struct BuildersTest : testing::Test {
  // Must stay declared before staticData, which is a reference taken out of this context while the
  // fixture is constructed.
  std::unique_ptr<DummyContext> context = A::DummyContext();
  IStaticDataManager& staticData = context->Resolve<IStaticDataManager>();
};

TEST_F(BuildersTest, EachBuildMakesANewRecordOfTheBuildersIdAndTheManagerKeepsTheFirst) {
  auto builder = A::CurrencyData().WithStaticDataManager(staticData);
  const auto first = builder.Build();
  // Converting the builder to a shared pointer builds as well, so this is a second record under
  // the same id.
  const std::shared_ptr<CurrencyData> second = builder;

  EXPECT_NE(first, second);
  EXPECT_EQ(first->id(), second->id());
  EXPECT_NE(first->id(), A::CurrencyData().Build()->id());
  EXPECT_EQ(staticData.GetData<CurrencyData>(first->id()), first);
  // Two builds still leave a single rarity in the manager, and the second record refers to it.
  EXPECT_THAT(staticData.GetAllData<RarityData>(), ElementsAre(staticData.GetData<RarityData>(second->_rarityId)));
  EXPECT_EQ(A::CurrencyData().Build()->_rarityId, "");
}

TEST_F(BuildersTest, AnEntityRecordBringsItsParts) {
  int additions = 0;
  const auto counting = context->Resolve<IEventManager>().Subscribe<StaticDataAddedEvent>([&] { ++additions; });
  A::GeneratorEntityData().WithStaticDataManager(staticData).Build();
  // Six additions are announced although the manager then holds five records, so the two counts
  // are checked apart.
  EXPECT_EQ(additions, 6);
  EXPECT_EQ(staticData.GetAllData<IStaticData>().size(), 5u);

  const auto collector = A::CollectorEntityData().WithStaticDataManager(staticData).Build();
  EXPECT_TRUE(collector->Create(context->dependencyContainer()));
  // The same builder without a manager throws in Build itself.
  EXPECT_THROW(A::CollectorEntityData().Build(), NullReferenceException);
}

TEST_F(BuildersTest, TheFirstBuildFixesATagFilterExceptForUpgradeGoals) {
  auto collect = A::CollectCurrenciesWithTagsGoalData().WithTags({"old"});
  auto upgrade = An::UpgradeCurrenciesWithTagsGoalData().WithTags({"old"});
  // The results are dropped on purpose: this first build is what fixes the tags of the collect
  // goal at "old".
  collect.Build();
  upgrade.Build();
  EXPECT_THAT(collect.WithTags({"new"}).Build()->_tagConsumerData._targetTagIds, ElementsAre("old"));
  EXPECT_THAT(upgrade.WithTags({"new"}).Build()->_tagConsumerData._targetTagIds, ElementsAre("new"));
}

TEST_F(BuildersTest, DurationsAndRandomValuesFollowTheirRules) {
  const auto balance = A::CollectorBalanceData().WithInitialDurationInMilliseconds(2500).Build();
  EXPECT_EQ(balance->initialDuration(), 2000);
  EXPECT_EQ(balance->baseDuration(), 1);

  const auto boost = A::TimedBoostData().WithRandomDurations().Build();
  // Stops the test on zero, by which the next check would otherwise divide.
  ASSERT_GE(boost->_duration, 1);
  EXPECT_EQ(boost->_maxDuration % boost->_duration, 0);

  const auto amounts = A::ModifierData().WithRandomAmounts(3).Build()._amounts;
  // The first amount is random, so the others are measured against it: 5 would have to be followed
  // by 10 and 15.
  EXPECT_THAT(amounts, ElementsAre(testing::_, 2 * amounts.at(0), 3 * amounts.at(0)));
}

TEST_F(BuildersTest, RecordsReportValuesThatCannotWork) {
  EXPECT_THROW(A::MakeAnyTradeGoalData().WithAmount(0).Build(), InvalidGoalDataException);
  EXPECT_THROW(A::GetGeneratorUnitsForGeneratorsGoalData().WithGeneratorAmount(0).Build(), InvalidGoalDataException);
  EXPECT_THROW(A::CurrencyRewardData().WithMinMax(2, 1).Build(), DataException);
  EXPECT_THROW(A::RandomTagsCurrencyRewardData().WithMinMax(-1, 1).Build(), DataException);
}

}  // namespace
}  // namespace qf::cranwork
