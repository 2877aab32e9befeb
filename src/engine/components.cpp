#include "engine/components.h"

#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"

namespace qf {

void AddEngineComponents(ComponentRegistry& types) {
  types.Add<Camera, Canvas, CanvasGroup, Image, Mask, Particles, SortingGroup, SpriteRenderer, Text>();
  types.AddAs<SpriteRenderer>("Sprite");
}

}  // namespace qf
