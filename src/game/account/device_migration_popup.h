#pragma once

#include <array>

#include "engine/motion/tween.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace qf {
class Button;
}

namespace qf::game {

class SelectableSavedGameItem;

/// Holds the chosen card up and asks once more. It only moves things: the screen answers its buttons, and keeps taps
/// away until the tween that each operation gives has ended.
class DeviceMigrationConfirmationPopup final : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] const Handle<Button>& confirmButton() const { return m_confirmButton; }
  [[nodiscard]] const Handle<Button>& cancelButton() const { return m_cancelButton; }

  /// Hides it at once.
  void Setup();
  Tween Show(SelectableSavedGameItem& card);
  /// `onHidden` must take the card back; it then returns to where it lay.
  Tween Cancel(std::function<void()> onHidden);
  /// Shrinks all that it shows, and `Reappear` undoes that.
  Tween Vanish();
  Tween Reappear();

 private:
  [[nodiscard]] Tween Sequence() const;
  /// Of the title and both buttons together.
  [[nodiscard]] Tween ScaleControls(float to, float seconds, Ease ease) const;
  [[nodiscard]] std::array<Node*, 3> controls() const;

  Handle<Node> m_title;
  Handle<Node> m_cardPlaceholder;
  Handle<Button> m_confirmButton;
  Handle<Button> m_cancelButton;
  Handle<SelectableSavedGameItem> m_card;
  Placement m_cardHome;
  Lifetime m_motion;
};

}  // namespace qf::game
