/*
 * Drives a slider towards the progress it is given, and empties it when the bar is created or
 * switched off.
 */
#include "game/ui/widgets/goal_progress_bar.h"

#include "engine/render/text.h"
#include "engine/ui/slider.h"

namespace qf::game {
namespace {

constexpr float kFillSeconds = 0.33f;

}  // namespace

void GoalProgressBar::Describe(Fields& f) {
  f("m_slider", m_slider);
  f("m_text", m_text);
}

void GoalProgressBar::SetProgress(float value) { m_slider->TweenValue(value, kFillSeconds).SetOwner(m_whileMoving); }

void GoalProgressBar::SetText(std::string text) { m_text->SetText(std::move(text)); }

void GoalProgressBar::OnCreated() { m_slider->SetValue(0); }

void GoalProgressBar::OnDisabled() {
  // Ended before the reset, or a move still under way could write over the 0.
  m_whileMoving.End();
  m_slider->SetValue(0);
}

}  // namespace qf::game
