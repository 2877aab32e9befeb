#include "game/services/server_clock.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/numeric.h"
#include "engine/device/preferences.h"
#include "game/services/device_prefs.h"

namespace qf::game {

ServerClock::ServerClock(const Clock& deviceClock, Preferences& preferences)
    : m_deviceClock(deviceClock),
      m_preferences(preferences),
      m_debugAdditionalTime(
          DevicePrefsUtility(preferences).GetFloatIn(DEBUG_ADDITIONAL_TIME, 0, 0, kMostDebugAdditionalTime)) {}

Millis ServerClock::CurrentServerTime() const {
  // Single precision: after a day's run the time moves in steps of about 8 ms, though never backwards.
  const float seconds = static_cast<float>(m_deviceClock.RealSeconds()) - m_startupDelta + m_debugAdditionalTime;
  const auto elapsed = ClampCast<Millis>(std::round(static_cast<double>(seconds) * kSecond));
  return std::clamp(SaturatingAdd(m_serverInitialTime, elapsed), kMinDate, kMaxDate);
}

void ServerClock::SetServerTime(Millis serverTime) {
  m_serverInitialTime = serverTime;
  m_startupDelta = static_cast<float>(m_deviceClock.RealSeconds());
}

void ServerClock::AddDebugTime(float seconds) {
  // Within what the next start reads back, or that start would send the clock back and run the timers again.
  m_debugAdditionalTime = std::clamp(m_debugAdditionalTime + seconds, 0.0f, kMostDebugAdditionalTime);
  m_preferences.SetFloat(DEBUG_ADDITIONAL_TIME, m_debugAdditionalTime);
  LogInfo("[OrvikTimerService]: Debug Additional Time updated to {0} seconds", m_debugAdditionalTime);
}

OrvikTimerService::OrvikTimerService(const ServerClock& serverClock, cranwork::IVessaEventListener& engine)
    : TimerService(serverClock.deviceClock(), &engine), m_serverClock(serverClock) {
  SetTime(serverClock.CurrentServerTime());
}

}  // namespace qf::game
