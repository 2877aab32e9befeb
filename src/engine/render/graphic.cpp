/*
 * Describes the fields of drawable components, and hands a sprite with its grey and additive flags
 * to the painter.
 */
#include "engine/render/graphic.h"

#include "engine/render/painter.h"

namespace qf {

void Graphic::Describe(Fields& f) {
  Sorted::Describe(f);
  f("color", m_color);
  // Comes after the colour, so an alpha given by itself overrides the colour's.
  f("alpha", m_color.a);
  f("raycastTarget", m_raycastTarget);
}

void SpriteGraphic::Describe(Fields& f) {
  Graphic::Describe(f);
  f("sprite", m_sprite);
  f("flipX", m_flipX);
  f("flipY", m_flipY);
  f("grey", m_grey);
  f("additive", m_additive);
}

void SpriteGraphic::SetSprite(SpriteRef sprite) {
  const Vec2 before = PreferredSize();
  m_sprite = std::move(sprite);
  // Swapping sprites of equal size leaves the layout alone.
  if (PreferredSize() != before) node().InvalidateLayout();
}

void SpriteGraphic::UseSprite(Painter& painter, float pixelSize) const {
  painter.UseSprite(m_sprite, pixelSize, {.grey = m_grey, .additive = m_additive});
}

}  // namespace qf
