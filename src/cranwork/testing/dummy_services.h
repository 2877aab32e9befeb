#pragma once

#include <map>

#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/serializer.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/runtime/vessa_event_listener.h"

// What stands in for the engine and the device when the framework runs without them.
namespace qf::cranwork {

/// Keeps the records themselves, in memory, from the moment they are saved: nothing is ever waiting.
class DummySerializer final : public ISerializer {
 public:
  [[nodiscard]] std::vector<std::shared_ptr<ISavedData>> dirtyData() const override { return {}; }
  void MarkDirty(const std::string& savedId, ISavedData& record) override { Serialize(savedId, record); }
  void SerializeDirty() override {}
  void Serialize(const std::string& savedId, ISavedData& record) override;
  /// Logs an error and answers false when the stored record is of another class.
  bool Deserialize(const std::string& savedId, ISavedData& record) override;
  void Delete(const std::string& savedId) override { _dummyStorage.erase(savedId); }

  /// The very object that was stored, or none.
  [[nodiscard]] std::shared_ptr<ISavedData> Stored(const std::string& savedId) const;

 private:
  std::map<std::string, std::shared_ptr<ISavedData>> _dummyStorage;
};

/// Throws what the framework reports, out of the call that reported it.
class DummyLogger final : public NullLogger {
 public:
  void LogException(const std::exception_ptr& exception) override { std::rethrow_exception(exception); }
};

/// A clock that frames and pauses never move.
class TestTimerService final : public TimerService {
 public:
  explicit TestTimerService(const Clock& clock) : TimerService(clock) {}

  void IncrementTime(Millis milliseconds) { SetTime(SaturatingAdd(timestamp(), milliseconds)); }
};

/// The engine's callbacks, raised by hand.
class DummyVessaEventListener final : public IVessaEventListener {
 public:
  static constexpr float kFrameTime = 1.0f / 60;
  static constexpr float kFixedStepTime = 0.02f;

  void SendApplicationPaused(bool pause) { _onApplicationPaused.Emit(pause); }
  void SendApplicationQuit() { _onApplicationTerminated.Emit(); }
  void SendUpdate() { _onUpdate.Emit(kFrameTime, kFrameTime); }
  void SendFixedStep() { _onFixedStep.Emit(kFixedStepTime); }
  void SendLateFrame() { _onLateFrame.Emit(kFrameTime, kFrameTime); }
};

/// Keeps what the clock last told it.
struct DummyTimerListener final : ITimerListener {
  std::optional<TimerSubscription> subscription;
  bool timerEnded = false;
  float progression = 0;
  std::int64_t count = 0;

  DummyTimerListener() = default;
  explicit DummyTimerListener(TimerSubscription period) : subscription(period) {}

  TimerSubscription* timerSubscription() override { return subscription ? &*subscription : nullptr; }
  void UpdateProgression(float fraction) override { progression = fraction; }
  void OnTimerEnded(std::int64_t periods) override {
    count = periods;
    timerEnded = true;
  }
};

}  // namespace qf::cranwork
