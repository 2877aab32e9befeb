#pragma once

#include "base/signal.h"
#include "engine/motion/tween.h"
#include "engine/ui/control.h"

namespace qf {

/// Anything that is tapped. It needs a raycast target on its node or below.
class Button : public Control {
 public:
  void Describe(Fields& f) override;

  /// Listeners run in the order in which they were added.
  [[nodiscard]] const Signal<>& onClick() const { return m_onClick; }
  /// As a tap does: nothing happens unless the button is running and interactable.
  void Click();
  [[nodiscard]] bool isPressed() const { return m_pressed; }

  void OnPointerDown(const Pointer& pointer) override;
  void OnPointerUp(const Pointer& pointer) override;
  void OnPointerClick(const Pointer& /*pointer*/) override { Click(); }

 protected:
  void OnDisabled() override;

 private:
  /// How far it shrinks while held; 1 for not at all. The node's scale is left to others.
  float m_pressScale = 0.93f;
  bool m_pressed = false;
  Tween m_squash;
  Signal<> m_onClick;
};

}  // namespace qf
