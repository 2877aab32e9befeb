#include "game/ui/widgets/scrolling.h"

#include "base/log.h"
#include "engine/ui/button.h"
#include "game/services/audio_manager.h"

namespace qf::game {

void NestedScrollRect::Describe(Fields& f) {
  ScrollView::Describe(f);
  f("m_parentScrollRect", m_parentScrollRect);
  f("m_scrollBoth", m_scrollBoth);
}

void NestedScrollRect::SetParentScrollRect(ScrollView* parent) {
  m_parentScrollRect = parent;
  if (parent) return;
  LogError("[NestedScrollRect].[Start] SceneObject [{0}] is missing Parent ScrollRect on [NestedScrollRect].",
           node().name());
}

void NestedScrollRect::OnPotentialDrag(const Pointer& pointer) {
  if (m_parentScrollRect) m_parentScrollRect->OnPotentialDrag(pointer);
  ScrollView::OnPotentialDrag(pointer);
}

void NestedScrollRect::OnBeginDrag(const Pointer& pointer) {
  const Vec2 moved = pointer.position - pointer.pressPosition;
  const bool across = (!horizontal() && std::abs(moved.x) > std::abs(moved.y)) ||
                      (!vertical() && std::abs(moved.y) > std::abs(moved.x));
  m_scrollParent = across ? m_parentScrollRect : nullptr;
  m_scrollChild = !m_scrollParent || m_scrollBoth;
  if (m_scrollParent) m_scrollParent->OnBeginDrag(pointer);
  if (m_scrollChild) ScrollView::OnBeginDrag(pointer);
}

void NestedScrollRect::OnDrag(const Pointer& pointer) {
  if (m_scrollParent) m_scrollParent->OnDrag(pointer);
  if (m_scrollChild) ScrollView::OnDrag(pointer);
}

void NestedScrollRect::OnEndDrag(const Pointer& pointer) {
  if (m_scrollParent) m_scrollParent->OnEndDrag(pointer);
  if (m_scrollChild) ScrollView::OnEndDrag(pointer);
}

void ScrollToTarget::Describe(Fields& f) {
  f("m_scrollUpButton", m_scrollUpButton);
  f("m_scrollDownButton", m_scrollDownButton);
  f("m_notificationEventSound", m_notificationEventSound);
  f("m_punchStrength", m_punchStrength);
  f("m_punchDuration", m_punchDuration);
  f("m_punchVibrato", m_punchVibrato);
}

void ScrollToTarget::OnStart() {
  // The arrow's height on the screen adds to the bounce, counted in world units.
  constexpr float kPixelsPerUnit = 100;
  const float amplitude = m_scrollDownButton->node().worldPosition().y / kPixelsPerUnit + m_punchStrength;
  SetUpArrow(*m_scrollUpButton, amplitude);
  SetUpArrow(*m_scrollDownButton, -amplitude);
  HideArrows();
}

void ScrollToTarget::SetUpArrow(Button& arrow, float amplitude) {
  PunchPosition(arrow.node(), {0, amplitude}, {m_punchDuration, m_punchVibrato}).SetLoops(Tween::kForever);
  lifetime() += arrow.onClick().Subscribe([this] {
    m_audioManager->PostEvent(m_notificationEventSound);
    if (const auto onClicked = m_onClicked) onClicked();
  });
}

void ScrollToTarget::SetCallbackAndTargetPos(std::function<void()> onClicked, float targetPos) {
  m_onClicked = std::move(onClicked);
  m_targetPos = targetPos;
}

void ScrollToTarget::ShowArrows(bool up, bool down) {
  m_scrollUpButton->node().SetActive(up);
  m_scrollDownButton->node().SetActive(down);
}

}  // namespace qf::game
