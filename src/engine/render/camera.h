#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace qf {

/// An upright orthographic view of the world, centred on its node. Screen canvases need no camera.
class Camera : public Component {
 public:
  /// Shows art at its own size on the reference screen.
  static constexpr float kDefaultSize = 9.6f;
  static constexpr Color kDefaultBackground{0.141f, 0.102f, 0.361f};

  /// From the world to the screen, for a camera at `center`.
  [[nodiscard]] static Transform View(Vec2 center, float orthographicSize, Vec2 screenSize);

  void Describe(Fields& f) override;

  /// Half the height of the view, in world units.
  [[nodiscard]] float orthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }
  [[nodiscard]] Color background() const { return m_background; }
  void SetBackground(Color color) { m_background = color; }
  /// Whether it may be the one through which the screen shows the world.
  [[nodiscard]] bool isMain() const { return m_main; }

  /// With a `Sprite::RenderTarget`, it draws the world there instead of on the screen, keeping the screen's aspect.
  [[nodiscard]] const SpriteRef& target() const { return m_target; }
  void SetTarget(SpriteRef target) { m_target = std::move(target); }

  /// The screen's width over its height.
  [[nodiscard]] float aspect() const;
  /// The part of the world in view.
  [[nodiscard]] Rect viewRect() const;
  [[nodiscard]] Transform worldToScreen() const;

  [[nodiscard]] Vec2 WorldToScreen(Vec2 point) const { return worldToScreen().Apply(point); }
  [[nodiscard]] Vec2 ScreenToWorld(Vec2 point) const { return worldToScreen().Inverse().Apply(point); }
  /// The viewport runs from (0, 0) at the lower left to (1, 1).
  [[nodiscard]] Vec2 WorldToViewport(Vec2 point) const;
  [[nodiscard]] Vec2 ViewportToWorld(Vec2 point) const;

 protected:
  void OnEnabled() override;

 private:
  float m_orthographicSize = kDefaultSize;
  Color m_background = kDefaultBackground;
  bool m_main = true;
  SpriteRef m_target;
};

}  // namespace qf
