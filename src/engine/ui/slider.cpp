/*
 * Keeps a number within a range and shows it by a filled image, a handle or both. Presses and
 * drags turn the pointer's place along the track into a value for `SetValue`. Rounding, clamping
 * and drawing happen in `SetValueWithoutNotify`, and a signal follows only if the stored value has
 * changed.
 */
#include "engine/ui/slider.h"

#include "engine/application.h"
#include "engine/render/image.h"
#include "engine/render/screen_space.h"

namespace qf {

void Slider::Describe(Fields& f) {
  Control::Describe(f);
  f("value", m_value);
  f("min", m_min);
  f("max", m_max);
  f("wholeNumbers", m_wholeNumbers);
  f("vertical", m_vertical);
  f("fill", m_fill);
  f("handle", m_handle);
}

void Slider::SetValue(float value) {
  const float before = m_value;
  SetValueWithoutNotify(value);
  if (m_value != before) m_onValueChanged.Emit(m_value);
}

void Slider::SetValueWithoutNotify(float value) {
  // The order of the arguments matters: `std::min` and `std::max` return the first one when a
  // comparison with not-a-number fails, which leads to `m_min`. Rounding precedes the clamp, so
  // with a maximum of 2.5, 2.6 becomes 3 and then 2.5.
  m_value = std::max(m_min, std::min(m_wholeNumbers ? std::nearbyint(value) : value, m_max));
  Show();
}

Tween Slider::TweenValue(float to, float seconds) {
  const auto get = [this] { return m_value; };
  const auto set = [this](float value) { SetValue(value); };
  return app().tweens().To(node().lifetime(), get, set, to, seconds).SetOwner(lifetime());
}

float Slider::normalizedValue() const { return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0; }

void Slider::SetRange(float min, float max) {
  m_min = min;
  m_max = max;
  // Redraws even if the value stays: 8 stands at 0.8 in 0 to 10 and at 0.4 in 0 to 20, without a
  // signal.
  SetValue(m_value);
}

Image* Slider::fill() const { return m_fill.get(); }

void Slider::OnPointerDown(const Pointer& pointer) {
  if (IsInteractable()) PlaySound();
  OnDrag(pointer);
}

void Slider::OnDrag(const Pointer& pointer) {
  const Node& track = m_handle ? *m_handle->parent() : node();
  const float length = track.size().*axis();
  if (!IsInteractable() || length <= 0) return;
  const Vec2 along = ScreenToLocal(track, pointer.position) - track.rect().min;
  SetValue(Lerp(m_min, m_max, along.*axis() / length));
}

void Slider::OnEnabled() {
  Control::OnEnabled();
  SetValueWithoutNotify(m_value);
}

void Slider::Show() {
  if (m_fill) {
    m_fill->SetFill(m_vertical ? ImageFill::Vertical : ImageFill::Horizontal);
    m_fill->SetFillAmount(normalizedValue());
  }
  if (!m_handle) return;
  Placement placement = m_handle->placement();
  placement.anchorMin.*axis() = placement.anchorMax.*axis() = normalizedValue();
  m_handle->SetPlacement(placement);
}

}  // namespace qf
