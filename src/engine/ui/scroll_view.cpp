/*
 * Scrolling is done by setting the position of the content node within its parent, the viewport.
 * Drags, wheel turns and set positions write it at once through `MoveContent`, while `OnLateFrame`
 * carries on the glide and the spring back when nothing is dragged. The bounds come from
 * `TravelOn`, worked out afresh at each use, so a change of size needs no notice. Listeners hear
 * of movement from the late frame alone, which compares the position with that of the frame
 * before.
 */
#include "engine/ui/scroll_view.h"

#include "engine/application.h"
#include "engine/render/graphic.h"
#include "engine/render/screen_space.h"

namespace qf {
namespace {

constexpr std::array kAxes = {&Vec2::x, &Vec2::y};

/// Rates are per second, lengths in the viewport's pixels.
constexpr float kFriction = 2.5f;
constexpr float kFrictionBeyondEnd = 30;
constexpr float kSpringRate = 14;
constexpr float kVelocityTracking = 25;
constexpr float kRestSpeed = 12;
constexpr float kRestDistance = 0.5f;
constexpr float kWheelStep = 140;
constexpr float kStretchResistance = 0.55f;
constexpr float kMinThumbLength = 64;
constexpr float kThumbFadeRate = 1.5f;

/// How far the content follows a finger that has gone `excess` beyond an end: ever less, and never a whole view.
float Stretched(float excess, float view) {
  // In a view of 400, an excess of 400 gives a pull of 220 and moves the content 400 * 220 / 620,
  // about 142. The test for a pull also keeps a view of zero size from dividing zero by zero.
  const float pull = std::abs(excess) * kStretchResistance;
  return pull > 0 ? std::copysign(view * pull / (view + pull), excess) : 0;
}

}  // namespace

void ScrollView::Describe(Fields& f) {
  f("content", m_content);
  f("thumb", m_thumb);
  f("horizontal", m_horizontal);
  f("vertical", m_vertical);
  f("elastic", m_elastic);
  f("inertia", m_inertia);
  f("passAcross", m_passAcross);
}

void ScrollView::SetAxes(bool horizontal, bool vertical) {
  m_horizontal = horizontal;
  m_vertical = vertical;
  StopMovement();
  node().InvalidateLayout();
}

Vec2 ScrollView::PositionCentering(const Node& target) const {
  RebuildLayout(content());
  const Vec2 center = viewport().worldTransform().Inverse().Apply(target.worldRect().center());
  const Vec2 wanted = content().position() + viewport().rect().center() - center;
  Vec2 normalized{0, 1};
  for (const Axis axis : kAxes) {
    if (const Travel travel = TravelOn(axis); travel.length() > 0) {
      normalized.*axis = (travel.atZero - travel.Clamp(wanted.*axis)) / travel.length();
    }
  }
  return normalized;
}

bool ScrollView::WantsDrag(const Pointer& pointer) const {
  const Vec2 moved = pointer.position - pointer.pressPosition;
  const bool along = std::abs(moved.x) > std::abs(moved.y) ? m_horizontal : m_vertical;
  return along || (!m_passAcross && !node().parent()->FindInParents<ScrollView>());
}

void ScrollView::OnBeginDrag(const Pointer& pointer) {
  // Starts from where the pointer was before this event, so that the way it has just gone counts
  // in the next `OnDrag`.
  m_drag = Drag{ScreenToLocal(viewport(), pointer.position - pointer.delta), content().position()};
}

void ScrollView::OnDrag(const Pointer& pointer) {
  if (!m_drag) return;
  // Reckoned from the start of the drag, since the current position may already hold a stretch,
  // which would then be reduced a second time.
  const Vec2 wanted = m_drag->contentStart + ScreenToLocal(viewport(), pointer.position) - m_drag->pointerStart;
  for (const Axis axis : kAxes) {
    if (!Scrolls(axis)) continue;
    const float inside = TravelOn(axis).Clamp(wanted.*axis);
    MoveContent(axis, inside + (m_elastic ? Stretched(wanted.*axis - inside, viewport().size().*axis) : 0));
  }
}

// Most mice have one wheel, so it also moves a sideways list that lies in no other.
bool ScrollView::OnWheel(Vec2 notches) {
  // One notch up becomes -1 sideways, which moves the content to the right, towards its left end.
  if (!m_vertical && notches.x == 0 && !node().parent()->FindInParents<ScrollView>()) notches = {-notches.y, 0};
  bool taken = false;
  for (const Axis axis : kAxes) {
    const Travel travel = TravelOn(axis);
    if (!Scrolls(axis) || notches.*axis == 0 || travel.length() == 0) continue;
    MoveContent(axis, travel.Clamp(content().position().*axis - notches.*axis * kWheelStep));
    StopMovement();
    // A turn at the end of the travel is taken as well, so it does not pass to a view around this
    // one.
    taken = true;
  }
  return taken;
}

Extent ScrollView::ContentWidth() const {
  const Extent width = MeasureWidth(content());
  return {m_horizontal ? 0 : width.min, width.preferred};
}

Extent ScrollView::ContentHeight(float width) const {
  const Extent height = MeasureHeight(content(), m_horizontal ? MeasureWidth(content()).preferred : width);
  return {m_vertical ? 0 : height.min, height.preferred};
}

void ScrollView::OnDisabled() {
  m_drag.reset();
  StopMovement();
  if (m_thumb) m_thumb->SetAlpha(0);
}

void ScrollView::OnLateFrame() {
  const float seconds = app().time().unscaledDeltaTime();
  if (!m_content || seconds <= 0) return;
  if (node().needsLayout()) RebuildLayout(node());
  if (!m_drag) {
    for (const Axis axis : kAxes) Glide(axis, seconds);
  } else if (m_inertia) {
    // At 60 frames a second, each frame closes about a third of the gap to the latest speed, 1 -
    // exp(-25 / 60), so a single uneven frame does not decide the glide.
    const Vec2 speed = (content().position() - m_lastPosition) / seconds;
    m_velocity = Lerp(m_velocity, speed, 1 - std::exp(-kVelocityTracking * seconds));
  }
  // Has to come before the exchange below, as it compares with the old `m_lastPosition` too.
  ShowThumb(seconds);
  if (std::exchange(m_lastPosition, content().position()) != content().position()) {
    m_onValueChanged.Emit({horizontalNormalizedPosition(), verticalNormalizedPosition()});
  }
}

// Works without any speed too, and so brings back content left beyond an end when inertia is off
// or a size has changed. At rest 100 beyond, a sixtieth of a second leaves about 79; under half a
// pixel it snaps to the end.
void ScrollView::Glide(Axis axis, float seconds) {
  if (!Scrolls(axis)) return;
  float& speed = m_velocity.*axis;
  const float position = content().position().*axis + speed * seconds;
  const float inside = TravelOn(axis).Clamp(position);
  speed *= std::exp(-(position == inside ? kFriction : kFrictionBeyondEnd) * seconds);
  if (std::abs(speed) < kRestSpeed) speed = 0;
  const float beyond = m_elastic ? (position - inside) * std::exp(-kSpringRate * seconds) : 0;
  MoveContent(axis, inside + (std::abs(beyond) < kRestDistance ? 0 : beyond));
}

void ScrollView::ShowThumb(float seconds) {
  if (!m_thumb) return;
  const float travel = TravelOn(&Vec2::y).length();
  if (travel == 0 || content().position().y == m_lastPosition.y) {
    return m_thumb->SetAlpha(std::max(m_thumb->alpha() - kThumbFadeRate * seconds, 0.0f));
  }
  Node& thumb = m_thumb->node();
  const float track = thumb.parent()->size().y;
  // A track of 400 with 600 of travel gives 160000 / 1000 = 160. The thumb then goes from 0 at the
  // top to -240 at the bottom.
  const float length = std::max(track * track / (track + travel), kMinThumbLength);
  thumb.SetSize({thumb.size().x, length});
  thumb.SetPosition(
      {thumb.position().x, (std::clamp(verticalNormalizedPosition(), 0.0f, 1.0f) - 1) * (track - length)});
  m_thumb->SetAlpha(1);
}

void ScrollView::MoveContent(Axis axis, float position) {
  Vec2 moved = content().position();
  moved.*axis = position;
  content().SetPosition(moved);
}

void ScrollView::SetNormalizedPosition(Axis axis, float position) {
  RebuildLayout(content());
  const Travel travel = TravelOn(axis);
  MoveContent(axis, position == 1 ? travel.atOne : Lerp(travel.atZero, travel.atOne, position));
  m_velocity.*axis = 0;
}

float ScrollView::NormalizedPosition(Axis axis) const {
  const Travel travel = TravelOn(axis);
  if (travel.length() == 0) return axis == &Vec2::y ? 1 : 0;
  return (travel.atZero - content().position().*axis) / travel.length();
}

// Finds where the left or lower edges of content and viewport meet, then where the opposite ones
// do. With anchors and pivot at the top, a view of 400 and content of 1000 give 600 and 0, so
// position 0 shows the top. Content at most half a pixel too large counts as fitting, which makes
// the length either exactly zero or large enough to divide by.
ScrollView::Travel ScrollView::TravelOn(Axis axis) const {
  const Placement& p = content().placement();
  const Vec2 view = viewport().size();
  const Vec2 size = content().size() * p.scale;
  const float lowEdgesMeet = (size * p.pivot - view * (p.anchorMin + (p.anchorMax - p.anchorMin) * p.pivot)).*axis;
  const float highEdgesMeet = lowEdgesMeet + (view - size).*axis;
  if (highEdgesMeet < lowEdgesMeet - kRestDistance) return {highEdgesMeet, lowEdgesMeet};
  const float rest = axis == &Vec2::y ? highEdgesMeet : lowEdgesMeet;
  return {rest, rest};
}

}  // namespace qf
