#pragma once

#include "engine/render/graphic.h"

namespace qf {

/// A sprite in the world: at its own size, with its pivot on the node, about which it is also flipped.
class SpriteRenderer : public SpriteGraphic {
 public:
  [[nodiscard]] Rect localBounds() const override;
  void Draw(Painter& painter) const override;

 private:
  [[nodiscard]] Rect MirroredRect() const;
};

}  // namespace qf
