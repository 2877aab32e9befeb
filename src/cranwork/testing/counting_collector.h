/*
 * Provides a collector whose notifications end in counters, so that a test can see how often the
 * base class raised each one. The entity data holds the two records and creates the entity and its
 * saved record; the entity leaves the rules to BaseCollectorEntity and overrides the points where
 * something would be sent. Tests read the counters, and can set the cached duration and payout
 * directly.
 */
#pragma once

#include <memory>
#include <string>

#include "base/random.h"
#include "cranwork/economy/base_collector.h"

// The smallest collector there can be. It needs no game data, and counts its notifications instead of sending them.
namespace qf::cranwork {

struct TestBaseCollectorData final : BaseCollectorData {
  // The id comes from the caller's generator, so records made from the same one in turn draw
  // successive ids.
  explicit TestBaseCollectorData(Random& random) { _id = random.NewGuid(); }
};

struct TestBaseCollectorBalanceData final : BaseCollectorBalanceData {
  explicit TestBaseCollectorBalanceData(Random& random);
};

class TestBaseCollectorEntityData final : public BaseCollectorEntityData {
 public:
  // Both records must be non-null: the id getters dereference them without a check.
  TestBaseCollectorEntityData(std::shared_ptr<const TestBaseCollectorData> data,
                              std::shared_ptr<const TestBaseCollectorBalanceData> balanceData, Random& random);

  // The reference points into the record and stays valid while that record lives, which this
  // object ensures for its own lifetime.
  [[nodiscard]] const std::string& baseCollectorDataId() const override { return _data->id(); }
  [[nodiscard]] const std::string& balanceDataId() const override { return _balanceData->id(); }

  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;

 private:
  std::shared_ptr<const TestBaseCollectorData> _data;
  std::shared_ptr<const TestBaseCollectorBalanceData> _balanceData;
};

/// Never reads anything back.
class TestBaseCollectorSavedData final : public BaseCollectorEntitySavedData {
 public:
  using BaseCollectorEntitySavedData::BaseCollectorEntitySavedData;

 private:
  bool Deserialize() override { return false; }
};

class TestBaseCollectorEntity final : public BaseCollectorEntity {
 public:
  // The counters do not see a notification raised inside the base constructor, because the
  // overrides below are not reached until that constructor has finished.
  TestBaseCollectorEntity(BaseCollectorEntityParameters parameters, DependencyContainer& container)
      : BaseCollectorEntity(std::move(parameters), container) {}

  // Nothing here sets a counter back to zero, so a test that looks at one step should compare the
  // value before and after it.
  [[nodiscard]] int stateChangedEventCounter() const { return _stateChanges; }
  [[nodiscard]] int collectionPlayerEventCounter() const { return _collections; }
  [[nodiscard]] int payoutChangedEventCounter() const { return _payoutChanges; }
  [[nodiscard]] int speedChangedEventCounter() const { return _speedChanges; }

  [[nodiscard]] ModifiableKind modifiableKind() const override { return ModifiableKind::Collector; }
  /// Changes only the saved record: it checks and pays nothing, and stays in its state.
  [[nodiscard]] bool CanBuy() const override { return !IsBought(); }
  bool Buy() override;

  /// They set what is cached, and count nothing.
  void SetDuration(Millis duration) { _durationCache = duration; }
  void SetPayout(double payout) { _payoutCache = payout; }

  using BaseCollectorEntity::RefreshCache;
  using BaseCollectorEntity::StateOf;

 private:
  // The states are ignored: a call counts even if both are the same.
  void SendStateChangedEvent(GeneratorStateType, GeneratorStateType) override { ++_stateChanges; }
  /// Refused as the event refuses it, by the state.
  Refused SendCollectionEvent(std::int64_t) override {
    // The check comes before the count, so refused attempts leave no trace. If two calls come
    // while CanCollect is false and a third when it is true, the counter ends at 1.
    if (!CanCollect()) return Refusal::NotNow;
    ++_collections;
    return {};
  }
  void SendPayoutChangedEvent(double) override { ++_payoutChanges; }
  void SendSpeedChangedEvent(Millis) override { ++_speedChanges; }

  int _stateChanges = 0;
  int _collections = 0;
  int _payoutChanges = 0;
  int _speedChanges = 0;
};

}  // namespace qf::cranwork
