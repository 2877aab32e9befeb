#include "game/services/server_clock.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "engine/device/preferences.h"
#include "game/services/device_prefs.h"

namespace qf::game {
namespace {

/// The back end's time and the device's at the last start, by which the next start checks the back end's.
constexpr std::string_view kLastServerTimeKey = "last_start_server_time";
constexpr std::string_view kLastDeviceTimeKey = "last_start_device_time";

}  // namespace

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

void ServerClock::SetServerTime(Millis serverTime, std::optional<LastSave> lastSave) {
  const Millis deviceTime = m_deviceClock.UtcNow();
  auto serverThen = ParseNumber<Millis>(m_preferences.GetString(kLastServerTimeKey));
  auto deviceThen = ParseNumber<Millis>(m_preferences.GetString(kLastDeviceTimeKey));
  const bool sinceTheSave = !(serverThen && deviceThen) && lastSave;
  if (sinceTheSave) {
    serverThen = lastSave->serverTime;
    deviceThen = lastSave->deviceTime;
  }
  // A device clock that went back cannot tell how long it was away, and leaves the back end's word standing.
  if (serverThen && deviceThen && deviceTime >= *deviceThen) {
    const Millis deviceSaw = deviceTime - *deviceThen;
    const Millis serverSaw = SaturatingSubtract(serverTime, *serverThen);
    if (serverSaw > SaturatingAdd(deviceSaw, kMostDrift)) {
      LogWarning(
          "[ServerClock]: The back end's time moved on {0} s since the last {1}, the device's {2} s: the device's "
          "count holds",
          serverSaw / kSecond, sinceTheSave ? "save" : "start", deviceSaw / kSecond);
      serverTime = SaturatingAdd(*serverThen, deviceSaw);
    }
  }
  m_serverInitialTime = serverTime;
  m_startupDelta = static_cast<float>(m_deviceClock.RealSeconds());
  m_preferences.SetString(kLastServerTimeKey, ToText(serverTime));
  m_preferences.SetString(kLastDeviceTimeKey, ToText(deviceTime));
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
