#pragma once

#include <optional>

#include "cranwork/runtime/timer_subscription.h"

namespace qf::cranwork {

class BaseCollectorEntity;
class GeneratorEntity;
class ITimerService;

enum class GeneratorStateType { WaitToBuy, Produce, WaitToCollect, AutoCollect };

/// A step in the production cycle of a collector or a generator.
class IGeneratorState {
 public:
  virtual ~IGeneratorState() = default;

  [[nodiscard]] virtual bool canBuy() const { return false; }
  [[nodiscard]] virtual bool canIncrementGeneratorUnit() const { return true; }
  [[nodiscard]] virtual bool canCollect() const { return false; }
  [[nodiscard]] virtual bool canAutomate() const { return false; }
  /// Of the current cycle, from 0 to 1.
  [[nodiscard]] virtual float progress() const = 0;

  /// May change the entity's state again before it returns.
  virtual void Enter(std::optional<GeneratorStateType> /*previous*/) {}
  virtual void Exit() {}
  /// Takes up the entity's present duration and saved start time.
  virtual void RefreshTimer() {}
};

class WaitToBuyState final : public IGeneratorState {
 public:
  [[nodiscard]] bool canBuy() const override { return true; }
  [[nodiscard]] bool canIncrementGeneratorUnit() const override { return false; }
  [[nodiscard]] float progress() const override { return 0; }
};

class WaitToCollectState final : public IGeneratorState {
 public:
  [[nodiscard]] bool canCollect() const override { return true; }
  [[nodiscard]] bool canAutomate() const override { return true; }
  [[nodiscard]] float progress() const override { return 1; }
};

/// A state that waits on the clock. Once left it has no subscription, so a pass of the clock that is under way
/// cannot end it any more.
class TimedGeneratorState : public IGeneratorState, public ITimerListener {
 public:
  [[nodiscard]] float progress() const override { return _progress; }
  void Exit() override;

  [[nodiscard]] TimerSubscription* timerSubscription() override { return _running ? &_timerSubscription : nullptr; }

 protected:
  TimedGeneratorState(ITimerService& timerService, bool loop)
      : _timerService(timerService), _timerSubscription(0, loop) {}

  void SubscribeToTimerService(Millis start, Millis duration);

  ITimerService& _timerService;
  float _progress = 0;

 private:
  bool _running = false;
  TimerSubscription _timerSubscription;
};

/// One cycle, from the saved start time.
class ProduceState final : public TimedGeneratorState {
 public:
  ProduceState(BaseCollectorEntity& entity, ITimerService& timerService)
      : TimedGeneratorState(timerService, /*loop=*/false), _baseCollectorEntity(entity) {}

  [[nodiscard]] bool canAutomate() const override { return true; }
  void Enter(std::optional<GeneratorStateType> /*previous*/) override { RefreshTimer(); }
  void RefreshTimer() override;

  void UpdateProgression(float fraction) override { _progress = fraction; }
  void OnTimerEnded(std::int64_t count) override;

 private:
  BaseCollectorEntity& _baseCollectorEntity;
};

/// Collects by itself. Short cycles are paid in batches, and all that passed while the game was away in one go.
class AutoCollectState final : public TimedGeneratorState {
 public:
  AutoCollectState(GeneratorEntity& generator, ITimerService& timerService)
      : TimedGeneratorState(timerService, /*loop=*/true), _generatorEntity(generator) {}

  [[nodiscard]] GeneratorEntity& generatorEntity() const { return _generatorEntity; }
  /// The fewest whole cycles that last at least `MIN_UPDATE_INTERVAL`, and how long they last.
  [[nodiscard]] std::int64_t collectMultiplier() const;
  [[nodiscard]] Millis collectDuration() const;

  /// Only from within its own collection.
  [[nodiscard]] bool canCollect() const override { return _canCollect; }
  void Enter(std::optional<GeneratorStateType> previous) override;
  void RefreshTimer() override;

  void UpdateProgression(float fraction) override;
  void OnTimerEnded(std::int64_t count) override;

 private:
  void StartFrom(Millis start);

  GeneratorEntity& _generatorEntity;
  /// `collectMultiplier` as of the last subscription, so that a frame need not look at the generator.
  float _cyclesPerPeriod = 1;
  bool _canCollect = false;
};

}  // namespace qf::cranwork
