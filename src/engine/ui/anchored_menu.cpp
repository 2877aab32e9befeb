/*
 * Sets a menu against a corner of its anchor's screen rectangle.
 */
#include "engine/ui/anchored_menu.h"

#include "engine/render/canvas.h"
#include "engine/render/screen_space.h"

namespace qf {

void PlaceBesideAnchor(Node& menu, const Node& anchor, const MenuPlacement& placement) {
  const Canvas* canvas = menu.FindInParents<Canvas>();
  const float margin = placement.margin * (canvas ? canvas->scaleFactor() : 1.0f);
  const Rect around = ScreenRect(anchor);
  Placement moved = menu.placement();
  Vec2 point;
  const bool left = placement.horizontal == MenuSide::Start;
  const bool down = placement.vertical == MenuSide::Start;
  moved.pivot = {left ? 1.0f : 0.0f, down ? 1.0f : 0.0f};
  // With an anchor from x 100 to 200 and a scaled margin of 5, Start gives 205 and End 95.
  point.x = left ? around.max.x + margin : around.min.x - margin;
  point.y = down ? around.min.y - margin : around.max.y + margin;
  // The pivot changes first, since the screen point is set for the menu with its new pivot.
  menu.SetPlacement(moved);
  SetScreenPoint(menu, point);
}

}  // namespace qf
