/*
 * Scales root screen canvases to the window and finds, by walking up the parent chain, which
 * canvas or group governs a node. The outermost canvas decides: scaleFactor() defers to it, and
 * FitToScreen() leaves a canvas inside another alone. The fit runs on enabling, on a resize and on
 * a change of match.
 */
#include "engine/render/canvas.h"

#include "engine/application.h"
#include "engine/render/renderer.h"

namespace qf {

void Canvas::Describe(Fields& f) {
  Sorted::Describe(f);
  f("world", m_world);
  f("overrideSorting", m_overrideSorting);
  f("referenceSize", m_referenceSize);
  f("match", m_match);
  f("leastAspect", m_leastAspect);
}

Canvas* Canvas::RootOf(const Node& node) {
  Canvas* root = nullptr;
  for (const Node* above = &node; above; above = above->parent()) {
    if (auto* canvas = above->Get<Canvas>()) root = canvas;
  }
  return root;
}

bool Canvas::isScreenSpace() const {
  const Canvas* root = RootOf(node());
  return root && !root->m_world;
}

void Canvas::SetOverrideSorting(bool overrides) {
  if (std::exchange(m_overrideSorting, overrides) != overrides) NoteOrderChange();
}

void Canvas::SetMatch(std::optional<float> match) {
  if (std::exchange(m_match, match) != match) FitToScreen();
}

float Canvas::scaleFactor() const {
  const Canvas* root = RootOf(node());
  if (root && root != this) return root->scaleFactor();
  const Vec2 screen = app().renderer().screenSize();
  const float byWidth = screen.x / m_referenceSize.x;
  const float byHeight = screen.y / m_referenceSize.y;
  // The exponent blends the two ratios geometrically: ratios 1 and 1.25 at match 0.5 give about
  // 1.118.
  if (m_match) return byWidth * std::pow(byHeight / byWidth, *m_match);
  // With the default sizes, a 1080 by 2400 screen gets min(1.25, 1.31) and shows 864 reference
  // units across; the width takes over below about 823.
  return std::min(byHeight, screen.x / (m_referenceSize.y * std::max(m_leastAspect, 0.01f)));
}

void Canvas::OnEnabled() {
  FitToScreen();
  whileEnabled() += app().renderer().resized().Subscribe([this] { FitToScreen(); });
}

void Canvas::FitToScreen() {
  if (m_world || !isRoot()) return;
  const Vec2 screen = app().renderer().screenSize();
  const float scale = scaleFactor();
  // Size times scale comes back to the screen's own pixels. The depth is passed on, or it would
  // fall back to its default.
  node().SetPlacement({.sizeDelta = screen / scale, .scale = {scale, scale}, .z = node().placement().z});
  node().SetWorldPosition(screen / 2);
}

void CanvasGroup::Describe(Fields& f) {
  f("alpha", m_alpha);
  f("interactable", m_interactable);
  f("blocksRaycasts", m_blocksRaycasts);
  f("ignoreParentGroups", m_ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const Node& node) {
  for (const Node* above = &node; above; above = above->parent()) {
    const auto* group = above->Get<CanvasGroup>();
    if (!group || !group->enabled()) continue;
    // The nearest refusal ends the walk, and so does a group that ignores its parents, whose own
    // flag is then the answer.
    if (!group->m_interactable || group->m_ignoreParentGroups) return group->m_interactable;
  }
  return true;
}

void Mask::Describe(Fields& f) {
  f("showGraphic", m_showGraphic);
  f("padding", m_padding);
  f("clipsCanvases", m_clipsCanvases);
}

Rect Mask::clipRect() const {
  const Rect rect = node().rect();
  return {rect.min + Vec2{m_padding.left, m_padding.bottom}, rect.max - Vec2{m_padding.right, m_padding.top}};
}

}  // namespace qf
