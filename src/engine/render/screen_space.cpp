/*
 * Converts between a node's own space, the world and screen pixels by joining the node's world
 * transform to a step from world to screen, with the inverse functions undoing those same
 * transforms.
 */
#include "engine/render/screen_space.h"

#include "engine/application.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"

namespace qf {
namespace {

// Below a screen-space root canvas, world positions already count as screen positions, so the step
// is the identity. Elsewhere, also without a canvas, the renderer's view applies.
Transform WorldToScreen(const Node& node) {
  const Canvas* canvas = Canvas::RootOf(node);
  return canvas && canvas->isScreenSpace() ? Transform() : node.app().renderer().worldToScreen();
}

}  // namespace

Transform ScreenTransform(const Node& node) { return WorldToScreen(node) * node.worldTransform(); }
Vec2 ScreenPoint(const Node& node) { return ScreenTransform(node).origin; }
Rect ScreenRect(const Node& node) { return ScreenTransform(node).Apply(node.rect()); }

Vec2 ScreenToLocal(const Node& node, Vec2 screenPoint) { return ScreenTransform(node).Inverse().Apply(screenPoint); }
Vec2 ScreenToWorld(const Node& node, Vec2 screenPoint) { return WorldToScreen(node).Inverse().Apply(screenPoint); }
void SetScreenPoint(Node& node, Vec2 screenPoint) { node.SetWorldPosition(ScreenToWorld(node, screenPoint)); }

}  // namespace qf
