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

/// The cues at the ends of a sideways list: each shows while more of the list lies beyond its end, and a tap on it
/// brings half a view's width more into sight, so that nothing that the list holds is out of sight without a word.
class ScrollCues final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Whether more lies beyond the list's left end, or its right, as the cues show it.
  [[nodiscard]] bool MoreBefore() const;
  [[nodiscard]] bool MoreAfter() const;

 private:
  void OnStart() override;
  void OnLateFrame() override;
  void Page(float direction);

  Handle<ScrollView> m_list;
  Handle<Button> m_before;
  Handle<Button> m_after;
};

}  // namespace qf::game
