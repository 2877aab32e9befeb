#pragma once

#include <memory>
#include <string>

#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/event.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"
#include "cranwork/runtime/timer_subscription.h"

namespace qf::cranwork {

class IEventManager;

struct TimerTrunkData : StaticData, IEntityData, ISavedDataProvider {
  std::string _rewardId;
  float _durationInSeconds = 0;
  /// The countdown until the trunk is opened for the first time.
  float _initialDurationInSeconds = 0;

  TimerTrunkData() { _isContentSpecific = true; }

  [[nodiscard]] Millis duration() const { return TimerUtil::SecondsToMilliseconds(_durationInSeconds); }
  [[nodiscard]] Millis initialDuration() const { return TimerUtil::SecondsToMilliseconds(_initialDurationInSeconds); }

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

class TimerTrunkSavedData : public BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  /// The start of the current countdown; 0 before the first.
  [[nodiscard]] Millis timeStarted() const { return _timeStarted; }
  [[nodiscard]] bool neverClaimed() const { return _neverClaimed; }

  void Restart(Millis time) { SetAndSave(_timeStarted, time); }
  void Claim() { SetAndSave(_neverClaimed, false); }

  void Describe(Fields& f) override;
  void Reset() override;

 private:
  Millis _timeStarted = 0;
  bool _neverClaimed = true;
};

/// A chest that can be opened a fixed time after it was started, and then starts counting again.
class TimerTrunk : public EntityController, public ITimerListener {
 public:
  TimerTrunk(std::shared_ptr<const TimerTrunkData> data, DependencyContainer& container);

  [[nodiscard]] const TimerTrunkData& timedRewardData() const { return *_data; }
  [[nodiscard]] TimerTrunkSavedData& timedRewardSavedData() const { return *_savedData; }
  /// The length of the running countdown.
  [[nodiscard]] Millis targetDuration() const { return _targetDuration; }
  /// Keeps falling below 0 while the trunk waits to be opened.
  [[nodiscard]] Millis durationRemaining() const;
  [[nodiscard]] float progressPercentage() const;
  [[nodiscard]] bool CanClaim() const { return durationRemaining() <= 0; }

  /// Resumes the saved countdown, or starts the first.
  void Initialize();
  /// Opens it when its event allows, which asks `CanBeOpened`: grants the reward and starts a regular countdown,
  /// whatever time is left. Answers the refusal, and then does nothing.
  Refused Claim();
  /// Whether `Claim` would open it now: this trunk, once its countdown has run out.
  [[nodiscard]] virtual bool CanBeOpened() const { return !_cleanedUp && CanClaim(); }

  [[nodiscard]] TimerSubscription* timerSubscription() override { return &_timerSubscription; }
  void OnTimerEnded(std::int64_t count) override;
  void Cleanup(IEntityCache& entityCache) override;

 protected:
  [[nodiscard]] bool cleanedUp() const { return _cleanedUp; }

 private:
  void Start(Millis duration);
  void Restart(Millis duration);

  IEventManager& _eventManager;
  ITimerService& _timerService;
  std::shared_ptr<const TimerTrunkData> _data;
  std::shared_ptr<TimerTrunkSavedData> _savedData;
  TimerSubscription _timerSubscription;
  Millis _targetDuration = 0;
  bool _cleanedUp = false;
};

}  // namespace qf::cranwork
