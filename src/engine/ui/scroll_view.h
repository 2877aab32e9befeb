#pragma once

#include "base/signal.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer.h"

namespace qf {

class Graphic;

/// Moves its content within the content's parent, by drag or wheel, with inertia and elastic ends. Disabling the
/// component freezes it. A drag across its axis goes to the scroll view around it, if there is one, or with
/// `passAcross` to whatever lies behind, as a sideways strip over a view that drags upright does.
/// Without a size of its own it is as large as its content, as far as there is room.
class ScrollView : public Layout, public IDragHandler, public IWheelHandler {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] Node& content() const { return *m_content; }
  [[nodiscard]] Node& viewport() const { return *m_content->parent(); }
  [[nodiscard]] bool horizontal() const { return m_horizontal; }
  [[nodiscard]] bool vertical() const { return m_vertical; }
  void SetAxes(bool horizontal, bool vertical);

  /// 1 is the top and 0 the bottom; it goes beyond them while an end is stretched. Content that fits is at the top.
  [[nodiscard]] float verticalNormalizedPosition() const { return NormalizedPosition(&Vec2::y); }
  /// 0 is the left.
  [[nodiscard]] float horizontalNormalizedPosition() const { return NormalizedPosition(&Vec2::x); }
  /// These lay the content out first, and end any glide.
  void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(&Vec2::y, position); }
  void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(&Vec2::x, position); }
  /// The normalised position, from 0 to 1, that brings a node of the content nearest to the middle of the view.
  [[nodiscard]] Vec2 PositionCentering(const Node& target) const;

  [[nodiscard]] bool isDragging() const { return m_drag.has_value(); }
  [[nodiscard]] Vec2 velocity() const { return m_velocity; }
  void StopMovement() { m_velocity = {}; }
  /// Tells the normalised position, in each frame in which the content has moved.
  [[nodiscard]] const Signal<Vec2>& onValueChanged() const { return m_onValueChanged; }

  void OnPotentialDrag(const Pointer& /*pointer*/) override { StopMovement(); }
  [[nodiscard]] bool WantsDrag(const Pointer& pointer) const override;
  void OnBeginDrag(const Pointer& pointer) override;
  void OnDrag(const Pointer& pointer) override;
  void OnEndDrag(const Pointer& /*pointer*/) override { m_drag.reset(); }
  bool OnWheel(Vec2 notches) override;

  [[nodiscard]] Extent ContentWidth() const override;
  [[nodiscard]] Extent ContentHeight(float width) const override;
  void Arrange() override {}

 protected:
  void OnDisabled() override;

 private:
  using Axis = float Vec2::*;

  /// The content's positions at the normalised positions 1 and 0; the first is never the greater.
  struct Travel {
    float atOne = 0;
    float atZero = 0;

    [[nodiscard]] float length() const { return atZero - atOne; }
    [[nodiscard]] float Clamp(float position) const { return std::clamp(position, atOne, atZero); }
  };

  struct Drag {
    Vec2 pointerStart;
    Vec2 contentStart;
  };

  void OnLateFrame() override;
  void Glide(Axis axis, float seconds);
  void ShowThumb(float seconds);
  void MoveContent(Axis axis, float position);
  void SetNormalizedPosition(Axis axis, float position);
  [[nodiscard]] float NormalizedPosition(Axis axis) const;
  [[nodiscard]] Travel TravelOn(Axis axis) const;
  [[nodiscard]] bool Scrolls(Axis axis) const { return axis == &Vec2::x ? m_horizontal : m_vertical; }

  Handle<Node> m_content;
  /// Shows the place in a vertical list while it moves; anchored to the top of its parent.
  Handle<Graphic> m_thumb;
  bool m_horizontal = false;
  bool m_vertical = true;
  bool m_elastic = true;
  bool m_inertia = true;
  bool m_passAcross = false;
  std::optional<Drag> m_drag;
  Vec2 m_velocity;
  Vec2 m_lastPosition;
  Signal<Vec2> m_onValueChanged;
};

}  // namespace qf
