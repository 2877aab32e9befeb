#include "engine/ui/button.h"

#include <numbers>

#include "engine/application.h"

namespace qf {
namespace {

constexpr float kPressSeconds = 0.06f;
constexpr float kReboundSeconds = 0.18f;

}  // namespace

void Button::Describe(Fields& f) {
  Control::Describe(f);
  f("pressScale", m_pressScale);
}

void Button::Click() {
  if (!isRunning() || !IsInteractable()) return;
  PlaySound();
  m_onClick.Emit();
}

void Button::OnPointerDown(const Pointer&) {
  if (!IsInteractable()) return;
  m_pressed = true;
  m_squash.Kill();
  const auto squash = [this](float t) { node().SetSquash(Lerp(1.0f, m_pressScale, t)); };
  m_squash = app().tweens().Progress(whileEnabled(), kPressSeconds, squash).SetUnscaled();
}

// It is back at full size at once, so that a release near its edge still lands on it.
void Button::OnPointerUp(const Pointer&) {
  if (!std::exchange(m_pressed, false)) return;
  m_squash.Kill();
  node().SetSquash(1);
  const auto rebound = [this](float t) {
    node().SetSquash(t < 1 ? 1 + (1 - m_pressScale) * std::sin(t * std::numbers::pi_v<float>) / 2 : 1);
  };
  m_squash = app().tweens().Progress(whileEnabled(), kReboundSeconds, rebound).SetUnscaled();
}

void Button::OnDisabled() {
  m_pressed = false;
  node().SetSquash(1);
}

}  // namespace qf
