#pragma once

#include "engine/render/sorting.h"

namespace qf {

/// The root of a piece of interface, whose graphics are drawn in hierarchy order at the canvas's layer and order.
///
/// A screen canvas covers the screen and scales its node, so that world coordinates below it are screen pixels. A
/// world canvas is placed like any other node, usually with a scale of 0.01. A canvas inside another is in that
/// one's space, and sorts for itself only with `overrideSorting`, which also frees it from the masks above it.
/// Nothing below a disabled canvas is drawn or hit.
class Canvas : public Sorted {
 public:
  void Describe(Fields& f) override;

  /// The outermost canvas at or above the node.
  [[nodiscard]] static Canvas* RootOf(const Node& node);
  [[nodiscard]] bool isRoot() const { return RootOf(node()) == this; }
  /// Whether it is, or lies in, a screen canvas.
  [[nodiscard]] bool isScreenSpace() const;

  [[nodiscard]] bool overrideSorting() const { return m_overrideSorting; }
  void SetOverrideSorting(bool overrides);

  [[nodiscard]] Vec2 referenceSize() const { return m_referenceSize; }
  /// 0 scales with the screen's width and 1 with its height. None keeps the reference height in view, and scales
  /// with the width only on a screen narrower than `leastAspect`: a narrow phone shows less of the reference width
  /// rather than shrinking every text and button below what a finger and an eye can use.
  [[nodiscard]] std::optional<float> match() const { return m_match; }
  void SetMatch(std::optional<float> match);
  /// Screen pixels to one pixel of the reference size.
  [[nodiscard]] float scaleFactor() const;

 protected:
  void OnEnabled() override;

 private:
  void FitToScreen();

  bool m_world = false;
  bool m_overrideSorting = false;
  Vec2 m_referenceSize{1080, 1920};
  std::optional<float> m_match;
  /// Width over height of the narrowest screen that still shows the whole reference height.
  float m_leastAspect = 9.0f / 21;
};

/// Fades, or takes the input from, its node and all below it.
class CanvasGroup : public Component {
 public:
  void Describe(Fields& f) override;

  /// Whether every group that governs the node is interactable.
  [[nodiscard]] static bool AllowsInteraction(const Node& node);

  [[nodiscard]] float alpha() const { return m_alpha; }
  void SetAlpha(float alpha) { m_alpha = alpha; }
  [[nodiscard]] bool interactable() const { return m_interactable; }
  void SetInteractable(bool interactable) { m_interactable = interactable; }
  /// When off, pointers pass through.
  [[nodiscard]] bool blocksRaycasts() const { return m_blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }
  [[nodiscard]] bool ignoreParentGroups() const { return m_ignoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore) { m_ignoreParentGroups = ignore; }

 private:
  float m_alpha = 1;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
  bool m_ignoreParentGroups = false;
};

/// Clips the drawing and the hit tests of all below its node to the upright box around the node's rectangle.
class Mask : public Component {
 public:
  void Describe(Fields& f) override;

  /// Whether the graphic on the mask's own node is drawn. It is hit either way.
  [[nodiscard]] bool showGraphic() const { return m_showGraphic; }
  void SetShowGraphic(bool show) { m_showGraphic = show; }
  /// In the node's space.
  [[nodiscard]] Rect clipRect() const;
  /// Whether it also clips the canvases below it that sort themselves, which otherwise leave every mask behind.
  [[nodiscard]] bool clipsCanvases() const { return m_clipsCanvases; }
  void SetClipsCanvases(bool clips) { m_clipsCanvases = clips; }

 private:
  bool m_showGraphic = true;
  bool m_clipsCanvases = false;
  Insets m_padding;
};

}  // namespace qf
