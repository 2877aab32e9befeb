#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cranwork/economy/character.h"
#include "cranwork/economy/generator_states.h"
#include "cranwork/economy/modifier.h"
#include "cranwork/runtime/event.h"
#include "cranwork/runtime/value_records.h"

// What collectors and generators share: bought once, they run cycles, and each finished cycle pays.
namespace qf::cranwork {

class CurrencyManager;
class Economy;
class IEventManager;

/// A producer's numbers.
struct BaseCollectorBalanceData : StaticData {
  static constexpr Millis MIN_DURATION = 1;

  double _costToBuy = 0;
  std::string _buyCurrencyId;
  std::vector<UpgradeableCurrencyRequirement> _upgradeableCurrencyBuyRequirements;
  double _basePayout = 0;
  float _baseDurationInSeconds = 0.001f;
  std::string _payoutCurrencyId;

  [[nodiscard]] Millis baseDuration() const { return TimerUtil::SecondsToMilliseconds(_baseDurationInSeconds); }

  void Describe(Fields& f) override;
};

/// Who a producer is, from stage to stage. Modifiers aim at this record's id.
struct BaseCollectorData : StaticData {
  std::vector<std::string> _associatedCharacterIds;
  /// Its cards.
  std::vector<std::string> _associatedCurrencyIds;

  BaseCollectorData() { _isContentSpecific = true; }

  void Describe(Fields& f) override;
};

/// One producer in one place: it joins a `BaseCollectorData` and a balance record.
struct BaseCollectorEntityData : StaticData, IEntityData, ISavedDataProvider {
  BaseCollectorEntityData() { _isContentSpecific = true; }

  [[nodiscard]] virtual const std::string& baseCollectorDataId() const = 0;
  [[nodiscard]] virtual const std::string& balanceDataId() const = 0;

  void Describe(Fields& f) override;
};

class BaseCollectorEntitySavedData : public BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  [[nodiscard]] virtual bool isPurchased() const { return _isPurchased; }
  virtual void Buy(int /*units*/) { SetAndSave(_isPurchased, true); }

  /// The start of the current cycle, from which its progress is worked out after a restart.
  [[nodiscard]] Millis timeStarted() const { return _timeStarted; }
  void BeginProduction(Millis timestamp) { SetAndSave(_timeStarted, timestamp); }

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  bool _isPurchased = false;
  Millis _timeStarted = 0;
};

/// The records that a producer is made of, each of the kind that the entity's class expects.
struct BaseCollectorEntityParameters {
  std::shared_ptr<const BaseCollectorEntityData> entityData;
  std::shared_ptr<const BaseCollectorData> data;
  std::shared_ptr<const BaseCollectorBalanceData> balanceData;
  std::shared_ptr<BaseCollectorEntitySavedData> savedData;
};

/// Works from `Initialize` to `Cleanup`. Outside that it has no state, and what needs one reports so and fails.
class BaseCollectorEntity : public EntityController, public IModifiable {
 public:
  [[nodiscard]] const BaseCollectorEntityData& baseCollectorEntityData() const { return *_records.entityData; }
  [[nodiscard]] const BaseCollectorData& baseCollectorData() const { return *_records.data; }
  [[nodiscard]] const BaseCollectorBalanceData& baseCollectorBalanceData() const { return *_records.balanceData; }
  [[nodiscard]] BaseCollectorEntitySavedData& baseCollectorEntitySavedData() const { return *_records.savedData; }
  [[nodiscard]] const std::vector<std::shared_ptr<Character>>& characters() const { return _characters; }

  [[nodiscard]] const std::string& modifiableId() const override { return _records.data->id(); }
  [[nodiscard]] ModifierKind payoutModifierKind() const;
  [[nodiscard]] ModifierKind speedModifierKind() const;

  [[nodiscard]] IGeneratorState* generatorState() const { return _generatorState; }
  /// Whether it has a state, which it has from `Initialize` to `Cleanup`; reports when it has none.
  [[nodiscard]] bool HasState() const;
  [[nodiscard]] GeneratorStateType generatorStateType() const { return _generatorStateType; }

  /// Of one cycle, with modifiers.
  [[nodiscard]] Millis duration() const { return _durationCache; }
  [[nodiscard]] double payout() const { return _payoutCache; }
  [[nodiscard]] double payoutCurrencyPerMillisecond() const {
    return _payoutCache / static_cast<double>(_durationCache);
  }
  [[nodiscard]] double costToBuy() const { return _records.balanceData->_costToBuy; }

  /// Takes up the state that the saved record implies, without announcing it as a change.
  virtual void Initialize();
  /// Stops production, but stays in the cache.
  void Cleanup();
  void Cleanup(IEntityCache& entityCache) override;

  [[nodiscard]] bool IsBought() const { return _records.savedData->isPurchased(); }
  /// What the event that buys it answers.
  [[nodiscard]] virtual bool CanBuy() const = 0;
  /// Both are false once it is bought.
  [[nodiscard]] bool MeetsBuyCosts() const;
  [[nodiscard]] bool MeetsBuyUnlockRequirements() const;
  /// Says whether it was bought: it does nothing when the event refuses.
  virtual bool Buy() = 0;

  [[nodiscard]] bool CanCollect() const;
  /// Pays `count` cycles when its event allows, which asks `CanCollect`, and says whether it did.
  virtual bool Collect(std::int64_t count);

  void ChangeState(GeneratorStateType type);

 protected:
  BaseCollectorEntity(BaseCollectorEntityParameters parameters, DependencyContainer& container);

  [[nodiscard]] virtual GeneratorStateType GetInitialState() const;
  [[nodiscard]] virtual IGeneratorState& StateOf(GeneratorStateType type);
  /// Whether each card is obtained and at its level. One that does not exist is reported, and is not.
  [[nodiscard]] bool MeetsRequirements(std::span<const UpgradeableCurrencyRequirement> requirements) const;

  void RefreshCache();
  void RefreshPayout();
  /// A running cycle keeps its start, and so may end at once.
  void RefreshSpeed();

  virtual void SendStateChangedEvent(GeneratorStateType previous, GeneratorStateType next) = 0;
  virtual Refused SendCollectionEvent(std::int64_t count) = 0;
  virtual void SendPayoutChangedEvent(double previousPayout) = 0;
  virtual void SendSpeedChangedEvent(Millis previousDuration) = 0;

  IEventManager& _eventManager;
  CurrencyManager& _currencyManager;
  const Economy& _economy;
  ITimerService& _timerService;
  Millis _durationCache = 0;
  double _payoutCache = 0;

 private:
  void OnModifierIndexChanged(const IModifier& modifier);

  BaseCollectorEntityParameters _records;
  std::vector<std::shared_ptr<Character>> _characters;
  WaitToBuyState _waitToBuyState;
  ProduceState _produceState;
  WaitToCollectState _waitToCollectState;
  IGeneratorState* _generatorState = nullptr;
  GeneratorStateType _generatorStateType = GeneratorStateType::WaitToBuy;
};

}  // namespace qf::cranwork
