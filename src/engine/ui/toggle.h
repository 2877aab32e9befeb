#pragma once

#include "base/signal.h"
#include "engine/motion/tween.h"
#include "engine/ui/control.h"

namespace qf {

class Graphic;

/// A switch or a check box.
class Toggle : public Control {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] bool isOn() const { return m_on; }
  void SetOn(bool on);
  void SetOnWithoutNotify(bool on);
  [[nodiscard]] const Signal<bool>& onValueChanged() const { return m_onValueChanged; }

  void OnPointerClick(const Pointer& pointer) override;

 protected:
  void OnEnabled() override;

 private:
  void Show(float onness);

  bool m_on = false;
  /// Fades in when it is on.
  Handle<Graphic> m_mark;
  /// Slides from its parent's left edge to its right.
  Handle<Node> m_knob;
  float m_shown = 0;
  Tween m_slide;
  Signal<bool> m_onValueChanged;
};

}  // namespace qf
