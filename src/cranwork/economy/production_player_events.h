#pragma once

#include <memory>

#include "cranwork/economy/collector.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/grant_reward_event.h"

// The state changes of the production loop, each sent for its entity.
namespace qf::cranwork {

/// A player event about a collector or a generator.
class BaseCollectorPlayerEvent : public IPlayerStateEvent {
 public:
  BaseCollectorPlayerEvent(CurrencyManager& currencyManager, const ITimerService& timerService)
      : _currencyManager(currencyManager), _timerService(timerService) {}

  void Initialize(std::shared_ptr<BaseCollectorEntity> entity) { _baseCollectorEntity = std::move(entity); }
  void OnReturnToPool() override { _baseCollectorEntity = nullptr; }

  [[nodiscard]] const std::shared_ptr<BaseCollectorEntity>& baseCollectorEntity() const { return _baseCollectorEntity; }
  /// None when it is about the other kind.
  [[nodiscard]] std::shared_ptr<CollectorEntity> collectorEntity() const {
    return std::dynamic_pointer_cast<CollectorEntity>(_baseCollectorEntity);
  }
  [[nodiscard]] std::shared_ptr<GeneratorEntity> generatorEntity() const {
    return std::dynamic_pointer_cast<GeneratorEntity>(_baseCollectorEntity);
  }

 protected:
  CurrencyManager& _currencyManager;
  const ITimerService& _timerService;
  std::shared_ptr<BaseCollectorEntity> _baseCollectorEntity;
};

/// Pays, marks the entity bought and starts its first cycle. Refused unless its state and its cards allow it, and
/// the price is held.
class BuyBaseCollectorPlayerEvent : public BaseCollectorPlayerEvent {
 public:
  using BaseCollectorPlayerEvent::BaseCollectorPlayerEvent;

 protected:
  [[nodiscard]] Refused Check() const override;
  void Apply() override;
};

class BuyCollectorPlayerEvent final : public BuyBaseCollectorPlayerEvent {
 public:
  using BuyBaseCollectorPlayerEvent::BuyBaseCollectorPlayerEvent;

  EventTypes dispatchAs() const override { return kDispatchAs<BuyCollectorPlayerEvent, BuyBaseCollectorPlayerEvent>; }
};

/// A unit target that the first unit reaches counts as reached, but its reward is not granted.
class BuyGeneratorPlayerEvent : public BuyBaseCollectorPlayerEvent {
 public:
  int startingUnitTargetIndex = 0;
  int finalUnitTargetIndex = 0;

  using BuyBaseCollectorPlayerEvent::BuyBaseCollectorPlayerEvent;

  EventTypes dispatchAs() const override { return kDispatchAs<BuyGeneratorPlayerEvent, BuyBaseCollectorPlayerEvent>; }
  void OnReturnToPool() override;

 protected:
  void Apply() override;
};

/// Pays `count` cycles and starts the next. Refused unless the entity's state allows it; a `count` below 1 is
/// reported.
class CollectFromBaseCollectorPlayerEvent : public BaseCollectorPlayerEvent {
 public:
  std::int64_t count = 0;

  using BaseCollectorPlayerEvent::BaseCollectorPlayerEvent;

  void Initialize(std::shared_ptr<BaseCollectorEntity> entity, std::int64_t payouts);

  EventTypes dispatchAs() const override { return kDispatchAs<CollectFromBaseCollectorPlayerEvent>; }
  void OnReturnToPool() override;

 protected:
  [[nodiscard]] Refused Check() const override;
  void Apply() override;
  /// When the next cycle counts as started.
  [[nodiscard]] virtual Millis CalculateProductionTimestamp() const;
};

class CollectFromCollectorPlayerEvent : public CollectFromBaseCollectorPlayerEvent {
 public:
  using CollectFromBaseCollectorPlayerEvent::CollectFromBaseCollectorPlayerEvent;

  EventTypes dispatchAs() const override {
    return kDispatchAs<CollectFromCollectorPlayerEvent, CollectFromBaseCollectorPlayerEvent>;
  }

 protected:
  void Apply() override;
};

/// An automatic cycle keeps its phase.
class CollectFromGeneratorPlayerEvent : public CollectFromBaseCollectorPlayerEvent {
 public:
  using CollectFromBaseCollectorPlayerEvent::CollectFromBaseCollectorPlayerEvent;

  EventTypes dispatchAs() const override {
    return kDispatchAs<CollectFromGeneratorPlayerEvent, CollectFromBaseCollectorPlayerEvent>;
  }

 protected:
  [[nodiscard]] Millis CalculateProductionTimestamp() const override;
};

/// Pays for `value` more units, and grants the rewards of the targets that they reach. Refused while the generator
/// is not bought, or the price is more than is held; a `value` below 1 is reported.
class IncrementGeneratorUnitPlayerEvent final : public GrantRewardPlayerEvent {
 public:
  int value = 0;
  int startingUnitTargetIndex = 0;
  int finalUnitTargetIndex = 0;

  IncrementGeneratorUnitPlayerEvent(CurrencyManager& currencyManager, const Economy& economy,
                                    RewardManager& rewardManager, IEventManager& eventManager)
      : GrantRewardPlayerEvent(rewardManager, currencyManager, eventManager), _economy(economy) {}

  void Initialize(std::shared_ptr<GeneratorEntity> generator, int units);
  [[nodiscard]] const std::shared_ptr<GeneratorEntity>& generatorEntity() const { return _generatorEntity; }

  EventTypes dispatchAs() const override { return kDispatchAs<IncrementGeneratorUnitPlayerEvent>; }
  void OnReturnToPool() override;

 private:
  [[nodiscard]] Refused Check() const override;
  void Apply() override;

  const Economy& _economy;
  std::shared_ptr<GeneratorEntity> _generatorEntity;
};

/// Pays for the generator's automation, after giving `granted` of its currency, as a free automation does. Refused
/// unless its state and its cards allow it, and the price is held with what is given; a grant that is below nothing
/// or not finite is reported.
class AutomateGeneratorPlayerEvent final : public IPlayerStateEvent {
 public:
  double granted = 0;

  explicit AutomateGeneratorPlayerEvent(CurrencyManager& currencyManager) : _currencyManager(currencyManager) {}

  void Initialize(std::shared_ptr<GeneratorEntity> generator, double grant = 0) {
    _generatorEntity = std::move(generator);
    granted = grant;
  }
  [[nodiscard]] const std::shared_ptr<GeneratorEntity>& generatorEntity() const { return _generatorEntity; }

  EventTypes dispatchAs() const override { return kDispatchAs<AutomateGeneratorPlayerEvent>; }
  void OnReturnToPool() override {
    _generatorEntity = nullptr;
    granted = 0;
  }

 private:
  [[nodiscard]] Refused Check() const override;
  void Apply() override;

  CurrencyManager& _currencyManager;
  std::shared_ptr<GeneratorEntity> _generatorEntity;
};

}  // namespace qf::cranwork
