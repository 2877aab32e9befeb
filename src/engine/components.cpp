/*
 * Fills the registry it is given with the engine's component types, for drawing, UI, motion and
 * collision. It keeps no state of its own.
 */
#include "engine/components.h"

#include "engine/motion/animator.h"
#include "engine/motion/collider.h"
#include "engine/motion/skeleton_visual.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/child_order.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/filtered_text_input.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_links.h"
#include "engine/ui/toggle.h"

namespace qf {

void AddEngineComponents(ComponentRegistry& types) {
  types.Add<Camera, Canvas, CanvasGroup, Image, Mask, Particles, SortingGroup, SpriteRenderer, Text>();
  // Adds `SpriteRenderer` a second time, under the name "Sprite", beside its entry in the list
  // above. The explicit name is what sets `AddAs` apart from `Add`, which is given types alone.
  types.AddAs<SpriteRenderer>("Sprite");
  types.Add<Button, Column, Dropdown, Grid, LayoutItem, Row, ScrollView, Slider, TextInput, TextLinks, Toggle>();
  types.Add<Animator, Collider, SkeletonVisual>();
  types.Add<ChildOrder, FilteredTextInput>();
}

}  // namespace qf
