#pragma once

#include "engine/scene/node.h"

// Screen points are pixels from the screen's lower left. These work alike in the world and below a screen canvas.
namespace qf {

/// From the node's own space to the screen.
[[nodiscard]] Transform ScreenTransform(const Node& node);
/// Where its pivot is seen.
[[nodiscard]] Vec2 ScreenPoint(const Node& node);
[[nodiscard]] Rect ScreenRect(const Node& node);

[[nodiscard]] Vec2 ScreenToLocal(const Node& node, Vec2 screenPoint);
/// The world position that the node would need in order to be seen at that point.
[[nodiscard]] Vec2 ScreenToWorld(const Node& node, Vec2 screenPoint);
void SetScreenPoint(Node& node, Vec2 screenPoint);

}  // namespace qf
