#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cranwork/economy/modifier.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/timer_subscription.h"

namespace qf::cranwork {

class IEventManager;

struct BoostData : StaticData, IEntityData, ISavedDataProvider {
  std::vector<ModifierData> _modifierDatas;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

struct TimedBoostData : BoostData {
  Millis _duration = 0;
  /// Caps the time remaining after an extension, but not after a first activation.
  Millis _maxDuration = 0;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

/// An inactive boost has no file.
class BoostSavedData final : public BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  [[nodiscard]] bool isActive() const { return _isActive; }
  void Activate() { SetAndSave(_isActive, true); }
  void Deactivate();

  void Describe(Fields& f) override;
  void Reset() override { SetAndSave(_isActive, false); }

 private:
  bool _isActive = false;
};

class TimedBoostSavedData final : public BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  /// 0 while it is not running.
  [[nodiscard]] Millis timeCompleted() const { return _timeCompleted; }
  void SetEndTime(Millis newEndTimestamp) { SetAndSave(_timeCompleted, newEndTimestamp); }
  void Deactivate();

  void Describe(Fields& f) override;
  void Reset() override { SetEndTime(0); }

 private:
  Millis _timeCompleted = 0;
};

/// A modifier that is switched on and off.
class Boost : public EntityController, public IModifier {
 public:
  Boost(const std::shared_ptr<const BoostData>& data, DependencyContainer& container);

  [[nodiscard]] const BoostData& boostData() const { return *_boostData; }
  /// None for a timed boost.
  [[nodiscard]] BoostSavedData* boostSavedData() const { return dynamic_cast<BoostSavedData*>(_savedData.get()); }

  [[nodiscard]] virtual bool isActive() const { return boostSavedData()->isActive(); }
  virtual void Activate();
  virtual void Deactivate();

  [[nodiscard]] bool canBeApplied() const override { return isActive(); }
  [[nodiscard]] int modifierDataIndex() const override { return 0; }
  [[nodiscard]] const std::vector<ModifierData>& modifierDatas() const override { return _boostData->_modifierDatas; }

 protected:
  Boost(std::shared_ptr<const BoostData> data, std::shared_ptr<ISavedData> savedData, DependencyContainer& container);

  std::shared_ptr<const BoostData> _boostData;
  std::shared_ptr<ISavedData> _savedData;
  IEventManager& _eventManager;
};

/// A boost that ends by itself. Activating it while it runs extends it.
class TimedBoost : public Boost, public ITimerListener {
 public:
  TimedBoost(const std::shared_ptr<const TimedBoostData>& data, DependencyContainer& container);

  [[nodiscard]] const TimedBoostData& timedBoostData() const { return static_cast<const TimedBoostData&>(*_boostData); }
  [[nodiscard]] TimedBoostSavedData& timedBoostSavedData() const {
    return static_cast<TimedBoostSavedData&>(*_savedData);
  }
  /// Never negative.
  [[nodiscard]] Millis timeRemaining() const;

  /// Resumes the timer of a boost that was running when the game was last closed, or that its record says runs; stops
  /// the timer of one whose record says it has ended.
  void Initialize();

  [[nodiscard]] bool isActive() const override { return timeRemaining() > 0; }
  void Activate() override;
  void Deactivate() override;
  void Cleanup(IEntityCache& entityCache) override;

  [[nodiscard]] TimerSubscription* timerSubscription() override { return _subscription ? &*_subscription : nullptr; }
  void OnTimerEnded(std::int64_t /*count*/) override { Deactivate(); }

 private:
  void StartTimer();
  void StopTimer();

  ITimerService& _timerService;
  std::optional<TimerSubscription> _subscription;
};

}  // namespace qf::cranwork
