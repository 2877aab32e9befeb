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
      // The debug tools only ever move the clock on, and a year is more than any test of theirs needs.
      m_debugAdditionalTime(DevicePrefsUtility(preferences).GetFloatIn(DEBUG_ADDITIONAL_TIME, 0, 0, 366.0f * 86400)) {}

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
  m_debugAdditionalTime += seconds;
  m_preferences.SetFloat(DEBUG_ADDITIONAL_TIME, m_debugAdditionalTime);
  LogInfo("[OrvikTimerService]: Debug Additional Time updated to {0} seconds", m_debugAdditionalTime);
}

OrvikTimerService::OrvikTimerService(const ServerClock& serverClock, cranwork::IVessaEventListener& engine)
    : TimerService(serverClock.deviceClock(), &engine), m_serverClock(serverClock) {
  SetTime(serverClock.CurrentServerTime());
}

}  // namespace qf::game
