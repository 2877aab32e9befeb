#pragma once

#include <optional>

#include "base/signal.h"
#include "engine/motion/tween.h"
#include "engine/ui/control.h"

namespace qf {

/// What a button looks like in each of its states; the first that holds of these, in this order, is its state.
enum class ButtonState {
  /// It cannot be tapped.
  Disabled,
  /// A pointer holds it.
  Pressed,
  /// It was the last control that a pointer went down on.
  Selected,
  /// The mouse rests over it.
  Highlighted,
  Normal
};

/// A colour for each state of a button. Its picture takes the colour of its state times `multiplier`, moving to it
/// over `fadeSeconds`.
struct ButtonColors {
  Color normal;
  Color highlighted{0.96f, 0.96f, 0.96f};
  Color pressed{0.78f, 0.78f, 0.78f};
  Color selected{0.96f, 0.96f, 0.96f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float multiplier = 1;
  float fadeSeconds = 0.1f;

  void Describe(Fields& f);
  [[nodiscard]] Color For(ButtonState state) const;
};

/// Anything that is tapped. It needs a raycast target on its node or below.
class Button : public Control {
 public:
  void Describe(Fields& f) override;

  /// Listeners run in the order in which they were added.
  [[nodiscard]] const Signal<>& onClick() const { return m_onClick; }
  /// Every listener goes, whoever added it.
  void RemoveAllListeners() { m_onClick.Clear(); }

  [[nodiscard]] ButtonState state() const;
  /// None by default: its picture keeps its own colour. With colours, the picture's colour is theirs.
  [[nodiscard]] const std::optional<ButtonColors>& colors() const { return m_colors; }
  void SetColors(ButtonColors colors);
  /// As a tap does: nothing happens unless the button is running and interactable.
  void Click();
  [[nodiscard]] bool isPressed() const { return m_pressed; }

  void OnPointerDown(const Pointer& pointer) override;
  void OnPointerUp(const Pointer& pointer) override;
  void OnPointerClick(const Pointer& /*pointer*/) override { Click(); }

 protected:
  void OnDisabled() override;

 private:
  void OnFrame() override;
  void FadeTo(ButtonState state, bool instantly);

  /// How far it shrinks while held; 1 for not at all. The node's scale is left to others.
  float m_pressScale = 0.93f;
  bool m_pressed = false;
  Tween m_squash;
  Signal<> m_onClick;
  std::optional<ButtonColors> m_colors;
  /// The state whose colour the picture shows or moves to; none before the first frame with colours.
  std::optional<ButtonState> m_shownState;
  Tween m_fade;
};

}  // namespace qf
