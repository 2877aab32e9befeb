/*
 * Runs queued actions one after another. A request joins the back of the queue, and Execute starts
 * the front one unless another is playing; finishing clears that flag and calls Execute again,
 * which carries the queue on.
 */
#include "game/ui/effects/feedback_manager.h"

#include "base/error.h"
#include "base/log.h"
#include "game/services/device_prefs.h"
#include "game/services/settings_manager.h"

namespace qf::game {

void FeedbackManager::DoFeedback(std::function<void()> feedback) {
  if (feedback) {
    m_feedbacksQueue.push_back(std::move(feedback));
  } else {
    LogError("[FeedbackManager].[DoFeedback] Arg feedback cannot be null.");
  }
  Execute();
}

void FeedbackManager::FinishedFeedback() {
  m_isPlaying = false;
  Execute();
}

std::function<void()> FeedbackManager::Finisher() {
  return m_lifetime.Guard([this] { FinishedFeedback(); });
}

float FeedbackManager::GetSpeedMultiplier() const {
  if (m_devicePrefs->GetOverrideFeedbackSpeed()) return m_devicePrefs->GetFeedbackSpeed();
  return m_settingsReader->Get(FEEDBACK_SPEED_KEY, 1.0f);
}

void FeedbackManager::Execute() {
  if (m_isPlaying || m_feedbacksQueue.empty()) return;
  m_isPlaying = true;
  // Moved out and popped before it runs, because the action may finish within this call and so
  // start the next one from the front.
  const auto feedback = std::move(m_feedbacksQueue.front());
  m_feedbacksQueue.pop_front();
  // A feedback that throws never finishes itself; the next one must not wait for it.
  if (!RunContained(feedback)) FinishedFeedback();
}

}  // namespace qf::game
