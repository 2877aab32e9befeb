#pragma once

#include <functional>

#include "engine/ui/scroll_view.h"

namespace qf {
class Button;
}

namespace qf::game {

class AudioManager;

/// A list that passes drags across its own axis to the list that it is given, and may follow them as well.
class NestedScrollRect final : public ScrollView {
 public:
  void Describe(Fields& f) override;

  /// None is logged, and leaves it to scroll alone.
  void SetParentScrollRect(ScrollView* parent);

  void OnPotentialDrag(const Pointer& pointer) override;
  [[nodiscard]] bool WantsDrag(const Pointer& /*pointer*/) const override { return true; }
  void OnBeginDrag(const Pointer& pointer) override;
  void OnDrag(const Pointer& pointer) override;
  void OnEndDrag(const Pointer& pointer) override;

 private:
  Handle<ScrollView> m_parentScrollRect;
  bool m_scrollBoth = false;
  bool m_scrollChild = false;
  /// The parent, while it takes part in the drag.
  Handle<ScrollView> m_scrollParent;
};

/// Two bouncing arrows that lead to a place in a list. Positions are the list's normalised ones.
class ScrollToTarget final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetCallbackAndTargetPos(std::function<void()> onClicked, float targetPos);
  void ShowArrow(float currentPos) { ShowArrows(currentPos < m_targetPos, currentPos >= m_targetPos); }
  void HideArrows() { ShowArrows(false, false); }

 private:
  void OnStart() override;
  void SetUpArrow(Button& arrow, float amplitude);
  void ShowArrows(bool up, bool down);

  Handle<Button> m_scrollUpButton;
  Handle<Button> m_scrollDownButton;
  std::string m_notificationEventSound;
  float m_punchStrength = 50;
  float m_punchDuration = 1;
  int m_punchVibrato = 2;
  Injected<AudioManager> m_audioManager{this};
  std::function<void()> m_onClicked;
  float m_targetPos = 0;
};

}  // namespace qf::game
