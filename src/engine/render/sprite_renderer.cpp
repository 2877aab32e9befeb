/*
 * Draws a sprite as a single quad in its node's space, scaled from pixels to units, and skips it
 * when its bounds are out of sight.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/painter.h"

namespace qf {

Rect SpriteRenderer::localBounds() const { return Transform().Apply(MirroredRect()); }

void SpriteRenderer::Draw(Painter& painter) const {
  if (!sprite() || !painter.Sees(localBounds())) return;
  UseSprite(painter, 1 / kPixelsPerUnit);
  painter.Quad(MirroredRect(), kWholeSprite, color());
}

// With a central pivot, 200 by 100 pixels span -1 to 1 across and -0.5 to 0.5 upwards. A negative
// mirror() factor swaps the two corners on that axis.
Rect SpriteRenderer::MirroredRect() const {
  if (!sprite()) return {};
  const Vec2 size = sprite()->size() * mirror() / kPixelsPerUnit;
  const Vec2 corner = -(size * sprite()->pivot());
  return {corner, corner + size};
}

}  // namespace qf
