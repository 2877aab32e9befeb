/*
 * Runs collectors, which produce for a set time and then wait to be collected, against the test
 * clock. One test follows a full collector through its first cycles and a reload, and another
 * counts the notifications of a bare test collector. The last checks what a character's saved data
 * holds after loading. Results are read from the coins, the counters, the noted events and the
 * keys of the saved records.
 */
#include "cranwork/economy/economy_fixture.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/testing/counting_collector.h"

namespace qf::cranwork {
namespace {

using testing::ElementsAre;

using enum GeneratorStateType;
using CollectorTest = EconomyFixture;

TEST_F(CollectorTest, RunsItsFirstCycleOnTheInitialDurationAndWaitsToBeCollected) {
  Add<CharacterData>("aunt");
  Add<CollectorData>("pier_data")._associatedCharacterIds = {"aunt"};
  auto& balance = Add<CollectorBalanceData>("pier_balance");
  balance._buyCurrencyId = balance._payoutCurrencyId = "coins";
  balance._basePayout = 2.5;
  // The first cycle takes this 1 s and later ones the base 60 s, which is why the speed goes from
  // 0 to 1000 and then to 60000 milliseconds.
  balance._initialDurationInSeconds = 1;
  balance._baseDurationInSeconds = 60;
  auto& data = Add<CollectorEntityData>("pier");
  data._collectorDataId = "pier_data";
  data._collectorBalanceId = "pier_balance";
  On<CollectorSpeedChangedEvent>(
      [&](const auto& e) { heard.push_back(Format("{0}>{1}", e.previousSpeed, e.currentSpeed)); });

  auto pier = Load<CollectorEntity>("pier");
  pier->Initialize();
  pier->Buy();
  EXPECT_THAT(IdsOf(pier->characters()), ElementsAre("aunt"));
  EXPECT_FALSE(pier->Collect(1));
  clock.IncrementTime(kSecond);
  // The count multiplies the payout: 3 times 2.5 is 7.5.
  EXPECT_TRUE(pier->Collect(3));
  EXPECT_EQ(coins->Get(), 7.5);
  // One millisecond short of the second cycle's 60 s, so nothing can be collected yet.
  clock.IncrementTime(kMinute - 1);
  EXPECT_FALSE(pier->CanCollect());
  EXPECT_THAT(heard, ElementsAre("0>1000", "1000>60000"));

  pier->Cleanup(cache);
  // A day covers many cycles of a minute, but an unattended collector finishes one and waits.
  // Reloading it therefore pays nothing by itself.
  clock.IncrementTime(kDay);
  pier = Load<CollectorEntity>("pier");
  pier->Initialize();
  EXPECT_EQ(pier->generatorStateType(), WaitToCollect);
  EXPECT_EQ(coins->Get(), 7.5);
  EXPECT_THAT(KeysOf(pier->collectorEntitySavedData()),
              ElementsAre("_timeCreated", "_timeModified", "_isPurchased", "_timeStarted", "_hasCollected"));
}

TEST_F(CollectorTest, TheBaseNotifiesOnlyOfRealChanges) {
  const auto balance = std::make_shared<TestBaseCollectorBalanceData>(context.random);
  balance->_baseDurationInSeconds = 4;
  const auto data = std::make_shared<TestBaseCollectorEntityData>(
      std::make_shared<TestBaseCollectorData>(context.random), balance, context.random);
  context.Resolve<IStaticDataManager>().AddData(data);
  const auto collector = Load<TestBaseCollectorEntity>(data->id());
  const auto counts = [&] {
    return std::array{collector->stateChangedEventCounter(), collector->collectionPlayerEventCounter(),
                      collector->payoutChangedEventCounter(), collector->speedChangedEventCounter()};
  };

  // None of these four calls may raise a counter: the duration set is the balance's own 4 s in
  // milliseconds, and the collector has not been initialized when it is set.
  collector->Buy();
  collector->SetDuration(4000);
  collector->Initialize();
  collector->ChangeState(Produce);
  EXPECT_THAT(counts(), ElementsAre(0, 0, 0, 0));

  collector->SetPayout(1);
  Add<CollectorSpeedModifierCategoryData>("haste")._operation = "*";
  // The payout category belongs to generators, so only haste acts on the collector, halving 4000
  // ms to 2000. That is the single speed change counted.
  ActiveBoost("boost", {ForAll("haste", {2}), ForAll("payout", {2})});
  EXPECT_THAT(counts(), ElementsAre(0, 0, 0, 1));

  collector->RefreshCache();
  clock.IncrementTime(2000);
  EXPECT_TRUE(collector->Collect(1));
  // This bare collector stays in its waiting state after a collection instead of starting the next
  // cycle.
  EXPECT_EQ(collector->generatorState(), &collector->StateOf(WaitToCollect));
  EXPECT_THAT(counts(), ElementsAre(1, 1, 1, 1));
}

TEST_F(CollectorTest, ACharactersFileIsNeverReadBack) {
  // The reference outlives the pointer that Load returns, so it relies on the entity being held
  // elsewhere.
  CharacterSavedData& stored = Load<Character>(Add<CharacterData>("aunt").id())->characterSavedData();
  stored.Save();
  // The minute makes a time read back from the stored record differ from one set by a fresh start.
  clock.IncrementTime(kMinute);

  const auto fresh = std::make_shared<CharacterSavedData>(stored.savedId(), context.dependencyContainer());
  fresh->Load();
  EXPECT_EQ(fresh->timeCreated(), clock.timestamp());
  EXPECT_EQ(fresh->timeModified(), 0);
}

}  // namespace
}  // namespace qf::cranwork
