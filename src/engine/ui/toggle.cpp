/*
 * Shows the state as one number from 0 to 1, which sets the mark's alpha and the knob's anchors
 * together. A tap flips the state, tells the listeners and starts a slide.
 */
#include "engine/ui/toggle.h"

#include "engine/application.h"
#include "engine/render/graphic.h"

namespace qf {
namespace {

constexpr float kSlideSeconds = 0.12f;

}  // namespace

void Toggle::Describe(Fields& f) {
  Control::Describe(f);
  f("on", m_on);
  f("mark", m_mark);
  f("knob", m_knob);
}

void Toggle::SetOn(bool on) {
  if (on == m_on) return;
  SetOnWithoutNotify(on);
  m_onValueChanged.Emit(on);
}

void Toggle::SetOnWithoutNotify(bool on) {
  // The state is kept even when the toggle is not running; `OnEnabled` then draws it without a
  // slide.
  if (std::exchange(m_on, on) == on || !isRunning()) return;
  m_slide.Kill();
  const auto show = [this](float onness) { Show(onness); };
  // Starts from `m_shown`, so a flip in mid-slide turns back from where the knob is.
  m_slide = app().tweens().Between(whileEnabled(), m_shown, on ? 1.0f : 0.0f, kSlideSeconds, show).SetUnscaled();
}

void Toggle::OnPointerClick(const Pointer&) {
  if (!IsInteractable()) return;
  PlaySound();
  SetOn(!m_on);
}

void Toggle::OnEnabled() {
  Control::OnEnabled();
  Show(m_on ? 1 : 0);
}

void Toggle::Show(float onness) {
  m_shown = onness;
  if (m_mark) m_mark->SetAlpha(onness);
  if (!m_knob) return;
  Placement placement = m_knob->placement();
  placement.anchorMin.x = placement.anchorMax.x = onness;
  m_knob->SetPlacement(placement);
}

}  // namespace qf
