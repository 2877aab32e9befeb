/*
 * Extends scroll views with nested dragging, arrows that call back, and cues for content beyond
 * the view. A nested view picks who scrolls when a drag begins and keeps to it until the next one.
 * The target arrows bounce without end and report clicks to a replaceable callback. The cues are
 * measured anew every late frame, and clicking one moves the list by half a view.
 */
#include "game/ui/widgets/scrolling.h"

#include <algorithm>

#include "base/log.h"
#include "engine/render/screen_space.h"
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
  // A missing parent is logged but does no harm to dragging: the view then takes every drag
  // itself.
  if (parent) return;
  LogError("[NestedScrollRect].[Start] SceneObject [{0}] is missing Parent ScrollRect on [NestedScrollRect].",
           node().name());
}

void NestedScrollRect::OnPotentialDrag(const Pointer& pointer) {
  // Both views are told, since the direction that decides between them is not known until the drag
  // begins.
  if (m_parentScrollRect) m_parentScrollRect->OnPotentialDrag(pointer);
  ScrollView::OnPotentialDrag(pointer);
}

void NestedScrollRect::OnBeginDrag(const Pointer& pointer) {
  const Vec2 moved = pointer.position - pointer.pressPosition;
  // True when the drag runs mainly along an axis this view cannot scroll. In a vertical list, a
  // move of (30, 10) goes to the parent and one of (10, 30) stays here, as does an exact diagonal.
  const bool across = (!horizontal() && std::abs(moved.x) > std::abs(moved.y)) ||
                      (!vertical() && std::abs(moved.y) > std::abs(moved.x));
  m_scrollParent = across ? m_parentScrollRect : nullptr;
  // Fixed for the whole drag, so that the views which get the begin also get the moves and the
  // end, even if the finger changes direction.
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
  // Worked out once, from the down arrow, for both. At a height of 200 with a strength of 3 it is
  // 2 + 3 = 5, so the up arrow is punched by 5 and the down arrow by -5.
  const float amplitude = m_scrollDownButton->node().worldPosition().y / kPixelsPerUnit + m_punchStrength;
  SetUpArrow(*m_scrollUpButton, amplitude);
  SetUpArrow(*m_scrollDownButton, -amplitude);
  HideArrows();
}

void ScrollToTarget::SetUpArrow(Button& arrow, float amplitude) {
  PunchPosition(arrow.node(), {0, amplitude}, {m_punchDuration, m_punchVibrato}).SetLoops(Tween::kForever);
  lifetime() += arrow.onClick().Subscribe([this] {
    m_audioManager->PostEvent(m_notificationEventSound);
    // Called through a copy, because the callback may set a new one through
    // `SetCallbackAndTargetPos` while it runs.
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

void ScrollCues::Describe(Fields& f) {
  f("m_list", m_list);
  f("m_before", m_before);
  f("m_after", m_after);
}

// Reads back the button's own state, so the answer is as old as the last `OnLateFrame`, and false
// when there is no button.
bool ScrollCues::MoreBefore() const { return m_before && m_before->node().activeSelf(); }
bool ScrollCues::MoreAfter() const { return m_after && m_after->node().activeSelf(); }

void ScrollCues::OnStart() {
  if (m_before) lifetime() += m_before->onClick().Subscribe([this] { Page(-1); });
  if (m_after) lifetime() += m_after->onClick().Subscribe([this] { Page(1); });
}

// Measured on the screen, where the list's content and its view are both laid out.
void ScrollCues::OnLateFrame() {
  if (!m_list) return;
  // Less than this beyond an end is an outline, or the list's own padding.
  constexpr float kSlackPixels = 4;
  const Rect view = ScreenRect(m_list->viewport());
  const Rect content = ScreenRect(m_list->content());
  // For a view from 0 to 300, content from -50 to 400 shows both cues. Content from 0 to 303
  // counts as fitting and shows none.
  const bool fits = content.size().x <= view.size().x + kSlackPixels;
  if (m_before) m_before->node().SetActive(!fits && content.min.x < view.min.x - kSlackPixels);
  if (m_after) m_after->node().SetActive(!fits && content.max.x > view.max.x + kSlackPixels);
}

void ScrollCues::Page(float direction) {
  const float view = ScreenRect(m_list->viewport()).size().x;
  const float travel = ScreenRect(m_list->content()).size().x - view;
  // Content no wider than the view has nowhere to go, and the division below needs a positive
  // travel.
  if (travel <= 0) return;
  // Half the view: what stood cut at its edge comes wholly into it, however the items fall.
  constexpr float kPage = 0.5f;
  // The list's position runs from 0 to 1 over the travel, so pixels are divided by it. With a view
  // of 300 and content of 900 the travel is 600, and half a view of 150 makes a step of 0.25.
  const float step = direction * kPage * view / travel;
  // Clamped so that a step near an end stops there instead of going past the content.
  m_list->SetHorizontalNormalizedPosition(std::clamp(m_list->horizontalNormalizedPosition() + step, 0.0f, 1.0f));
}

}  // namespace qf::game
