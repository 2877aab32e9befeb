/*
 * Runs a button's clicks, its squash while held and the colour of its picture. Pointer events set
 * the pressed flag and start the squash tweens, while each frame compares the current state with
 * the one last shown and starts a fade when they differ. Both kinds of tween ignore time scaling
 * and are killed before a successor starts.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <numbers>

#include "engine/application.h"
#include "engine/render/image.h"
#include "engine/ui/input.h"

namespace qf {
namespace {

constexpr float kPressSeconds = 0.06f;
constexpr float kReboundSeconds = 0.18f;

}  // namespace

void ButtonColors::Describe(Fields& f) {
  f("normal", normal);
  f("highlighted", highlighted);
  f("pressed", pressed);
  f("selected", selected);
  f("disabled", disabled);
  f("multiplier", multiplier);
  f("fadeSeconds", fadeSeconds);
}

Color ButtonColors::For(ButtonState state) const {
  const auto scaled = [this](Color color) {
    // Each channel is capped at 1, alpha included: 0.78 times 2 gives 1.
    const float most = 1;
    return Color{std::min(color.r * multiplier, most), std::min(color.g * multiplier, most),
                 std::min(color.b * multiplier, most), std::min(color.a * multiplier, most)};
  };
  switch (state) {
    case ButtonState::Disabled: return scaled(disabled);
    case ButtonState::Pressed: return scaled(pressed);
    case ButtonState::Selected: return scaled(selected);
    case ButtonState::Highlighted: return scaled(highlighted);
    case ButtonState::Normal: break;
  }
  return scaled(normal);
}

void Button::Describe(Fields& f) {
  Control::Describe(f);
  f("pressScale", m_pressScale);
  f("colors", m_colors);
}

ButtonState Button::state() const {
  if (!IsInteractable()) return ButtonState::Disabled;
  if (m_pressed) return ButtonState::Pressed;
  const Input& input = app().input();
  if (input.selected() == &node()) return ButtonState::Selected;
  if (input.hovered() == &node()) return ButtonState::Highlighted;
  return ButtonState::Normal;
}

void Button::SetColors(ButtonColors colors) {
  m_colors = colors;
  // Shown at once in its state's new colour.
  if (isRunning()) FadeTo(state(), true);
}

void Button::OnFrame() {
  if (!m_colors) return;
  const ButtonState now = state();
  // With no state shown yet, the first colour is set without a fade.
  if (m_shownState != now) FadeTo(now, !m_shownState);
}

void Button::FadeTo(ButtonState state, bool instantly) {
  // Noted even when there is no picture, so `OnFrame` does not call again until the state changes.
  m_shownState = state;
  m_fade.Kill();
  Image* picture = image();
  if (!picture || !m_colors) return;
  const Color to = m_colors->For(state);
  if (instantly || m_colors->fadeSeconds <= 0) return picture->SetColor(to);
  m_fade = app().tweens().To(
      whileEnabled(), [picture] { return picture->color(); }, [picture](Color color) { picture->SetColor(color); }, to,
      m_colors->fadeSeconds);
  m_fade.SetUnscaled();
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
  // At the default scale of 0.93, halfway through gives 0.965.
  const auto squash = [this](float t) { node().SetSquash(Lerp(1.0f, m_pressScale, t)); };
  m_squash = app().tweens().Progress(whileEnabled(), kPressSeconds, squash).SetUnscaled();
}

// It is back at full size at once, so that a release near its edge still lands on it.
void Button::OnPointerUp(const Pointer&) {
  // A release without a press that counted does nothing.
  if (!std::exchange(m_pressed, false)) return;
  m_squash.Kill();
  node().SetSquash(1);
  const auto rebound = [this](float t) {
    // Half a sine wave above full size: at 0.93 it peaks at 1.035 midway. The end is set to
    // exactly 1, free of rounding.
    node().SetSquash(t < 1 ? 1 + (1 - m_pressScale) * std::sin(t * std::numbers::pi_v<float>) / 2 : 1);
  };
  m_squash = app().tweens().Progress(whileEnabled(), kReboundSeconds, rebound).SetUnscaled();
}

void Button::OnDisabled() {
  // No release may follow, so the press and its squash are undone here.
  m_pressed = false;
  node().SetSquash(1);
  // Shown again in its state at once.
  m_shownState.reset();
}

}  // namespace qf
