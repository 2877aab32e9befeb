#pragma once

#include "base/signal.h"
#include "engine/motion/tween.h"
#include "engine/ui/control.h"

namespace qf {

/// A value between two ends. One that is not interactable is a progress bar.
class Slider : public Control, public IDragHandler {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] float value() const { return m_value; }
  /// Clamped to the range, and rounded with `wholeNumbers`. Not-a-number counts as the minimum.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  /// Owned by the slider's node.
  Tween TweenValue(float to, float seconds);
  [[nodiscard]] float normalizedValue() const;
  [[nodiscard]] const Signal<float>& onValueChanged() const { return m_onValueChanged; }

  [[nodiscard]] float minValue() const { return m_min; }
  [[nodiscard]] float maxValue() const { return m_max; }
  void SetRange(float min, float max);

  [[nodiscard]] Image* fill() const;
  [[nodiscard]] Node* handle() const { return m_handle.get(); }

  void OnPointerDown(const Pointer& pointer) override;
  [[nodiscard]] bool WantsDrag(const Pointer& /*pointer*/) const override { return IsInteractable(); }
  void OnDrag(const Pointer& pointer) override;

 protected:
  void OnEnabled() override;

 private:
  void Show();
  [[nodiscard]] float Vec2::*axis() const { return m_vertical ? &Vec2::y : &Vec2::x; }

  float m_value = 0;
  float m_min = 0;
  float m_max = 1;
  bool m_wholeNumbers = false;
  bool m_vertical = false;
  Handle<Image> m_fill;
  /// Travels the length of its parent.
  Handle<Node> m_handle;
  Signal<float> m_onValueChanged;
};

}  // namespace qf
