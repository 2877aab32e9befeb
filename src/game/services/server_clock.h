#pragma once

#include <optional>

#include "base/time.h"
#include "cranwork/runtime/timer_service.h"

namespace qf {
class Preferences;
}

namespace qf::game {

/// The time by which everything pays out: the back end's, as heard while loading, plus the real time since.
/// The device's date has no say in it.
class ServerClock {
 public:
  static constexpr const char* DEBUG_ADDITIONAL_TIME = "debug_additional_time";
  /// The debug tools only ever move the clock on, and a year is more than any test of theirs needs.
  static constexpr float kMostDebugAdditionalTime = 366.0f * 86400;

  ServerClock(const Clock& deviceClock, Preferences& preferences);

  /// Runs from `kMinDate` until the back end has been heard.
  [[nodiscard]] Millis CurrentServerTime() const;

  /// How far the back end's time may run ahead of the device's own since the last start, for drift and corrections.
  static constexpr Millis kMostDrift = 10 * kMinute;

  /// The last write of the save as each clock told it: the back end's time that it was stamped with, and the device's
  /// time at which its file was written.
  struct LastSave {
    Millis serverTime = 0;
    Millis deviceTime = 0;
  };

  /// Takes the back end's answer as the present, unless it has moved on by more than the device's own clock saw pass
  /// since the last start, and `kMostDrift` besides: then the device's count holds, and that is logged. A time years
  /// ahead would otherwise pay years for an absence. A device that has no note of its last start, as at its first start
  /// with this rule, counts from `lastSave` instead.
  void SetServerTime(Millis serverTime, std::optional<LastSave> lastSave = std::nullopt);
  [[nodiscard]] Millis ServerInitialTime() const { return m_serverInitialTime; }

  /// The debug tools' offset in seconds. It survives a restart.
  [[nodiscard]] float DebugAdditionalTime() const { return m_debugAdditionalTime; }
  void AddDebugTime(float seconds);

  [[nodiscard]] const Clock& deviceClock() const { return m_deviceClock; }

 private:
  const Clock& m_deviceClock;
  Preferences& m_preferences;
  Millis m_serverInitialTime = kMinDate;
  float m_startupDelta = 0;
  float m_debugAdditionalTime;
};

/// The framework's clock on server time. The offline catch-up asks it for the present, and so follows suit.
class OrvikTimerService final : public cranwork::TimerService {
 public:
  OrvikTimerService(const ServerClock& serverClock, cranwork::IVessaEventListener& engine);

  [[nodiscard]] Millis CurrentTime() const override { return m_serverClock.CurrentServerTime(); }

 private:
  const ServerClock& m_serverClock;
};

}  // namespace qf::game
