#pragma once

#include "engine/render/sorting.h"
#include "engine/render/sprite.h"

namespace qf {

class Painter;

/// Anything that is drawn, in the world or below a canvas.
class Graphic : public Sorted {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] Color color() const { return m_color; }
  void SetColor(Color color) { m_color = color; }
  [[nodiscard]] float alpha() const { return m_color.a; }
  void SetAlpha(float alpha) { m_color.a = alpha; }

  /// Whether pointers hit it, however transparent it is. At first only an `Image` is a target.
  [[nodiscard]] bool raycastTarget() const { return m_raycastTarget; }
  void SetRaycastTarget(bool target) { m_raycastTarget = target; }

  /// What it covers and where it is hit, in its node's space.
  [[nodiscard]] virtual Rect localBounds() const { return node().rect(); }
  /// The upright box around it in the world.
  [[nodiscard]] Rect bounds() const { return node().worldTransform().Apply(localBounds()); }

  /// For layout. A change of either invalidates the node's layout.
  [[nodiscard]] virtual Vec2 PreferredSize() const { return {}; }
  [[nodiscard]] virtual float PreferredHeight(float /*width*/) const { return PreferredSize().y; }

  /// The painter is set to the node's space.
  virtual void Draw(Painter& painter) const = 0;

 private:
  Color m_color;
  bool m_raycastTarget = false;
};

/// A graphic that shows a sprite, tinted by its colour.
class SpriteGraphic : public Graphic {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] const SpriteRef& sprite() const { return m_sprite; }
  void SetSprite(SpriteRef sprite);

  [[nodiscard]] bool flipX() const { return m_flipX; }
  [[nodiscard]] bool flipY() const { return m_flipY; }
  void SetFlipX(bool flip) { m_flipX = flip; }
  void SetFlipY(bool flip) { m_flipY = flip; }
  [[nodiscard]] bool grey() const { return m_grey; }
  void SetGrey(bool grey) { m_grey = grey; }
  /// Adds its light to what is behind it, for glows.
  [[nodiscard]] bool additive() const { return m_additive; }
  void SetAdditive(bool additive) { m_additive = additive; }

 protected:
  /// -1 on the axes that are flipped.
  [[nodiscard]] Vec2 mirror() const { return {m_flipX ? -1.0f : 1.0f, m_flipY ? -1.0f : 1.0f}; }
  /// Makes the painter draw with the sprite, one pixel of which is `pixelSize` long in the node's space.
  void UseSprite(Painter& painter, float pixelSize) const;

 private:
  SpriteRef m_sprite;
  bool m_flipX = false;
  bool m_flipY = false;
  bool m_grey = false;
  bool m_additive = false;
};

}  // namespace qf
