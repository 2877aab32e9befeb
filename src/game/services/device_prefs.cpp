/*
 * Reads and writes small values in the device's preference store, under keys built from a content
 * or notification id. Setters store what they are given; bounds and clean-up are applied on
 * reading, because the stored text or number may be damaged.
 */
#include "game/services/device_prefs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/format.h"
#include "base/text.h"

namespace qf::game {
namespace {

constexpr std::string_view kCurrencyCode = "user_iso_currency_code";

// Installed devices hold values under these formats, so changing one would lose what is stored:
// "daily" gives "daily_enabled".
std::string NotificationKey(std::string_view uniqueId) { return Format("{0}_enabled", uniqueId); }
std::string MilestoneKey(std::string_view contentId) { return Format("{0}.last_active_milestone", contentId); }
std::string ProfitKey(std::string_view contentId) { return Format("uncollected_offline_profit_{0}", contentId); }

}  // namespace

// The fallback is clamped too: 500 with a range of 0 to 100 gives 100. `min` must not exceed
// `max`.
int DevicePrefsUtility::GetIntIn(std::string_view key, int fallback, int min, int max) const {
  return std::clamp(m_store.GetInt(key, fallback), min, max);
}

float DevicePrefsUtility::GetFloatIn(std::string_view key, float fallback, float min, float max) const {
  const float value = m_store.GetFloat(key, fallback);
  // The test comes first because clamping would let a NaN through.
  return std::isfinite(value) ? std::clamp(value, min, max) : fallback;
}

double DevicePrefsUtility::GetDouble(std::string_view key, double fallback) const {
  // Commas are dropped as group separators, so "1,234.5" reads as 1234.5.
  return ParseNumber<double>(ReplaceAll(m_store.GetString(key), ",", "")).value_or(fallback);
}

void DevicePrefsUtility::SetDouble(std::string_view key, double value) {
  std::array<char, 32> text{};
  // 17 significant digits bring back exactly the same finite double: 0.1 is stored as
  // "0.10000000000000001", and 1e20 as "1E+20". The longest such text has 24 characters, so the
  // buffer is large enough.
  char* end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 17).ptr;
  m_store.SetString(key, ToUpper({text.data(), end}));
}

bool DevicePrefsUtility::GetNotificationEnabledState(std::string_view uniqueId) const {
  // A notification counts as enabled until a choice is stored.
  return GetBool(NotificationKey(uniqueId), true);
}

void DevicePrefsUtility::SetNotificationEnabledState(std::string_view uniqueId, bool enabled) {
  SetBool(NotificationKey(uniqueId), enabled);
}

int DevicePrefsUtility::GetLastActiveMilestoneIndex(std::string_view contentId, int fallback) {
  if (!HasLastActiveMilestoneIndex(contentId)) m_store.SetInt(MilestoneKey(contentId), fallback);
  // The stored number is left as it is: a fallback of -1 is saved as -1 but returned as 0.
  return GetIntIn(MilestoneKey(contentId), 0, 0, std::numeric_limits<int>::max());
}

void DevicePrefsUtility::SetLastActiveMilestoneIndex(std::string_view contentId, int index) {
  m_store.SetInt(MilestoneKey(contentId), index);
}

bool DevicePrefsUtility::HasLastActiveMilestoneIndex(std::string_view contentId) const {
  return m_store.HasKey(MilestoneKey(contentId));
}

void DevicePrefsUtility::DeleteLastActiveMilestoneIndex(std::string_view contentId) {
  m_store.DeleteKey(MilestoneKey(contentId));
}

double DevicePrefsUtility::GetLostOfflineProfit(std::string_view contentId) const {
  const double profit = GetDouble(ProfitKey(contentId));
  // NaN and infinity give 0, as does a negative amount. `std::max` alone would return the NaN.
  return std::isfinite(profit) ? std::max(profit, 0.0) : 0;
}

void DevicePrefsUtility::SetLostOfflineProfit(double value, std::string_view contentId) {
  SetDouble(ProfitKey(contentId), value);
}

std::string DevicePrefsUtility::GetUserISOCurrencyCode(std::string_view fallback) const {
  // Applied on reading, since the setter stores the code as given: " USD " comes back as "usd".
  return ToLower(Trim(m_store.GetString(kCurrencyCode, fallback)));
}

void DevicePrefsUtility::SetUserISOCurrencyCode(std::string_view code) {
  m_store.SetString(kCurrencyCode, code);
  m_store.Save();
}

}  // namespace qf::game
