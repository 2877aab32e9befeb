#pragma once

#include "engine/scene/node.h"

namespace qf {

/// Which way a menu extends from its anchor on one axis: towards the start (left, down) or the end (right, up).
enum class MenuSide { Start, End };

struct MenuPlacement {
  /// Start: the menu's right edge lies `margin` right of the anchor's, and it extends to the left.
  /// End: its left edge lies `margin` left of the anchor's, and it extends to the right.
  MenuSide horizontal = MenuSide::End;
  /// Start: its top edge lies `margin` below the anchor's lower edge. End: its lower edge lies above the anchor's top.
  MenuSide vertical = MenuSide::Start;
  /// In pixels of the canvas's reference size.
  float margin = 5;
};

/// Opens a menu beside the node it belongs to, wherever that is on screen: sets the menu's pivot to the corner that
/// faces the anchor, then its screen point. Works below a screen canvas and in the world alike.
void PlaceBesideAnchor(Node& menu, const Node& anchor, const MenuPlacement& placement);

}  // namespace qf
