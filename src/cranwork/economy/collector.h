/*
 * Declares the records and the entity of a producer whose first cycle can have a length of its
 * own. The entity data names a collector record and a balance record by id, and its `Create` joins
 * them with the saved record into the entity. The saved flag `_hasCollected` decides which
 * duration applies.
 */
#pragma once

#include <memory>
#include <string>

#include "cranwork/economy/base_collector.h"

namespace qf::cranwork {

struct CollectorBalanceData : BaseCollectorBalanceData {
  /// Of the first cycle after it is bought.
  float _initialDurationInSeconds = 0.001f;

  // Applies until the first collection. `Economy::GetDuration` still raises it to the shortest
  // duration allowed.
  [[nodiscard]] Millis initialDuration() const { return TimerUtil::SecondsToMilliseconds(_initialDurationInSeconds); }

  void Describe(Fields& f) override;
};

// Adds no field, but gives the record lookup in `Create` a type of its own to ask for.
struct CollectorData : BaseCollectorData {};

struct CollectorEntityData : BaseCollectorEntityData {
  std::string _collectorDataId;
  std::string _collectorBalanceId;

  [[nodiscard]] const std::string& baseCollectorDataId() const override { return _collectorDataId; }
  [[nodiscard]] const std::string& balanceDataId() const override { return _collectorBalanceId; }

  void Describe(Fields& f) override;
  /// Reports a record that it names and that is missing, and then gives none.
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  // An override must still return a `CollectorEntitySavedData` or a class derived from it, because
  // the entity casts to that type without a check.
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;

 protected:
  /// Where a game makes its own class of collector.
  [[nodiscard]] virtual std::shared_ptr<IEntityController> MakeEntity(BaseCollectorEntityParameters parameters,
                                                                      DependencyContainer& container) const;
};

class CollectorEntitySavedData : public BaseCollectorEntitySavedData {
 public:
  using BaseCollectorEntitySavedData::BaseCollectorEntitySavedData;

  [[nodiscard]] bool hasCollected() const { return _hasCollected; }
  // Moves the flag one way, to true; `Reset` is what clears it.
  void Collect() { SetAndSave(_hasCollected, true); }

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  bool _hasCollected = false;
};

/// A content's producer: one fixed payout a cycle, which waits for as long as nobody collects it.
class CollectorEntity : public BaseCollectorEntity {
 public:
  // The parameters must hold the collector versions of the data, balance and saved records, as
  // `CollectorEntityData::Create` supplies them. The typed accessors below use `static_cast`, so
  // another type would be undefined behavior and not a null.
  CollectorEntity(BaseCollectorEntityParameters parameters, DependencyContainer& container)
      : BaseCollectorEntity(std::move(parameters), container) {}

  [[nodiscard]] const CollectorEntityData& collectorEntityData() const {
    return static_cast<const CollectorEntityData&>(baseCollectorEntityData());
  }
  [[nodiscard]] const CollectorData& collectorData() const {
    return static_cast<const CollectorData&>(baseCollectorData());
  }
  [[nodiscard]] const CollectorBalanceData& collectorBalanceData() const {
    return static_cast<const CollectorBalanceData&>(baseCollectorBalanceData());
  }
  [[nodiscard]] CollectorEntitySavedData& collectorEntitySavedData() const {
    return static_cast<CollectorEntitySavedData&>(baseCollectorEntitySavedData());
  }
  [[nodiscard]] ModifiableKind modifiableKind() const override { return ModifiableKind::Collector; }

  void Initialize() override;
  [[nodiscard]] bool CanBuy() const override;
  bool Buy() override;
  bool Collect(std::int64_t count) override;

 protected:
  void SendStateChangedEvent(GeneratorStateType previous, GeneratorStateType next) override;
  // Hands the refusal back to the caller, unlike the other three, which return nothing.
  Refused SendCollectionEvent(std::int64_t count) override;
  void SendPayoutChangedEvent(double previousPayout) override;
  void SendSpeedChangedEvent(Millis previousDuration) override;
};

}  // namespace qf::cranwork
