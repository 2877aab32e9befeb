#pragma once

#include <string>
#include <string_view>

#include "engine/device/preferences.h"

namespace qf::game {

/// What stays on the device and does not travel with the save. Ints, floats and texts under a feature's own keys
/// go straight to `app().preferences()`.
class DevicePrefsUtility {
 public:
  explicit DevicePrefsUtility(Preferences& store) : m_store(store) {}

  /// A flag is an int, and true only when that is exactly 1.
  [[nodiscard]] bool GetBool(std::string_view key, bool fallback = false) const {
    return m_store.GetInt(key, fallback ? 1 : 0) == 1;
  }
  void SetBool(std::string_view key, bool value) { m_store.SetInt(key, value ? 1 : 0); }

  // Only a damaged file holds a number outside its range: it is brought to the nearest bound, and one that is not
  // finite gives the fallback.
  [[nodiscard]] int GetIntIn(std::string_view key, int fallback, int min, int max) const;
  [[nodiscard]] float GetFloatIn(std::string_view key, float fallback, float min, float max) const;

  /// A double is a text of 17 digits. One that cannot be read gives the fallback.
  [[nodiscard]] double GetDouble(std::string_view key, double fallback = 0) const;
  void SetDouble(std::string_view key, double value);

  /// Whether one kind of notification is scheduled.
  [[nodiscard]] bool GetNotificationEnabledState(std::string_view uniqueId) const;
  void SetNotificationEnabledState(std::string_view uniqueId, bool enabled);

  /// The live event's milestone that was last shown as active, never below 0. Asking for one that is not there stores
  /// the fallback.
  int GetLastActiveMilestoneIndex(std::string_view contentId, int fallback);
  void SetLastActiveMilestoneIndex(std::string_view contentId, int index);
  [[nodiscard]] bool HasLastActiveMilestoneIndex(std::string_view contentId) const;
  void DeleteLastActiveMilestoneIndex(std::string_view contentId);

  /// Offline profit that has not been collected.
  [[nodiscard]] double GetLostOfflineProfit(std::string_view contentId) const;
  void SetLostOfflineProfit(double value, std::string_view contentId);

  /// In lower case and trimmed.
  [[nodiscard]] std::string GetUserISOCurrencyCode(std::string_view fallback) const;
  /// Writes the preferences at once.
  void SetUserISOCurrencyCode(std::string_view code);

  /// The back end's id of the player.
  [[nodiscard]] std::string GetPlayerUniqueIdentifier(std::string_view fallback = {}) const {
    return m_store.GetString(kPlayerId, fallback);
  }
  void SetPlayerUniqueIdentifier(std::string_view id) { m_store.SetString(kPlayerId, id); }

  // The debug tools' overrides: a switch, and the value that it puts in place of the remote one.
  [[nodiscard]] bool GetOverrideFeedbackSpeed() const { return GetBool(kOverrideFeedbackSpeed); }
  void SetOverrideFeedbackSpeed(bool on) { SetBool(kOverrideFeedbackSpeed, on); }
  [[nodiscard]] float GetFeedbackSpeed() const { return GetFloatIn(kFeedbackSpeed, 1, kLeastFactor, kMostFactor); }
  void SetFeedbackSpeed(float speed) { m_store.SetFloat(kFeedbackSpeed, speed); }

  [[nodiscard]] bool GetOverrideStarterEventDuration() const { return GetBool(kOverrideEventDuration); }
  void SetOverrideStarterEventDuration(bool on) { SetBool(kOverrideEventDuration, on); }
  [[nodiscard]] float GetOverridedEventDuration() const {
    return GetFloatIn(kEventDuration, 1, kLeastFactor, kMostFactor);
  }
  void SetOverridedEventDuration(float duration) { m_store.SetFloat(kEventDuration, duration); }

  [[nodiscard]] bool GetOverrideBossFightDuration() const { return GetBool(kOverrideBossFightDuration); }
  void SetOverrideBossFightDuration(bool on) { SetBool(kOverrideBossFightDuration, on); }
  [[nodiscard]] float GetOverridedBossFightDuration() const {
    return GetFloatIn(kBossFightDuration, 1, kLeastFactor, kMostFactor);
  }
  void SetOverridedBossFightDuration(float duration) { m_store.SetFloat(kBossFightDuration, duration); }

  [[nodiscard]] bool GetSkipCardFeedback() const { return GetBool(kSkipCardFeedback); }
  void SetSkipCardFeedback(bool skip) { SetBool(kSkipCardFeedback, skip); }

 private:
  // The debug tools' speeds and durations.
  static constexpr float kLeastFactor = 0.01f;
  static constexpr float kMostFactor = 1000;
  static constexpr std::string_view kPlayerId = "player_unique_identifier";
  static constexpr std::string_view kOverrideFeedbackSpeed = "override_feedback_speed";
  static constexpr std::string_view kFeedbackSpeed = "feedback_speed";
  static constexpr std::string_view kOverrideEventDuration = "override_starter_event_duration";
  static constexpr std::string_view kOverrideBossFightDuration = "override_boss_fight_duration";
  static constexpr std::string_view kSkipCardFeedback = "override_new_card_feedback";
  // Devices hold these two as they are spelt.
  static constexpr std::string_view kEventDuration = "overrided_starter_event_duration";
  static constexpr std::string_view kBossFightDuration = "overrided_boss_fight_duration";

  Preferences& m_store;
};

}  // namespace qf::game
