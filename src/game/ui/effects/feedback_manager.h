#pragma once

#include <deque>
#include <functional>

#include "engine/inject/injected.h"

namespace qf::game {

class DevicePrefsUtility;
class SettingsManager;

/// Plays reward screens, celebrations and the like one at a time, in the order in which they were asked for.
///
///     m_feedback->DoFeedback([this] { m_screens->Open<GiftScreen>({}, {.onAfterHide = m_feedback->Finisher()}); });
class FeedbackManager final : public Injectable {
 public:
  static constexpr std::string_view FEEDBACK_SPEED_KEY = "feedback_speed";

  using Injectable::Injectable;

  /// Runs inside this call when nothing is playing. The action must lead to exactly one `FinishedFeedback`, or the
  /// queue stands still for the rest of the scene; one that throws counts as finished.
  void DoFeedback(std::function<void()> feedback);
  /// Starts the next action inside this call.
  void FinishedFeedback();
  /// `FinishedFeedback` as a callback.
  [[nodiscard]] std::function<void()> Finisher();
  [[nodiscard]] bool IsPlaying() const { return m_isPlaying; }

  /// Celebrations and camera moves divide their durations by this.
  [[nodiscard]] float GetSpeedMultiplier() const;

 private:
  void Execute();

  Injected<SettingsManager> m_settingsReader{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  std::deque<std::function<void()>> m_feedbacksQueue;
  bool m_isPlaying = false;
  Lifetime m_lifetime;
};

}  // namespace qf::game
