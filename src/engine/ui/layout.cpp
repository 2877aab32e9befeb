/*
 * Decides how large nodes are and walks the tree to apply it. `MeasureWidth` and `MeasureHeight`
 * ask a node's `Layout`, picture or other graphic for its natural size, apply the `LayoutItem`
 * limits and keep the result in the node's memo. `LayOut` works downwards: a node's `Layout`
 * arranges its items, other children are fitted to their content, and then each child is entered
 * in turn. Branches that kept their size and are not marked are skipped, so a setter that affects
 * layout has to call `InvalidateLayout`.
 */
#include "engine/ui/layout.h"

#include "engine/render/image.h"
#include "engine/render/text.h"

namespace qf {

bool IsLayoutItem(const Node& node) {
  const Placement centred;
  return node.activeSelf() && !node.isDestroyed() && node.placement().anchorMin == centred.anchorMin &&
         node.placement().anchorMax == centred.anchorMax && !LayoutSettingsOf(node).floating;
}

namespace {

template <class T>
T* GetEnabled(const Node& node) {
  T* component = node.Get<T>();
  return component && component->enabled() ? component : nullptr;
}

bool IsAnchoredApart(const Node& node, float Vec2::*axis) {
  return node.placement().anchorMin.*axis != node.placement().anchorMax.*axis;
}

/// The size of a picture that must keep its shape, scaled to the width or height that its node has of its own.
std::optional<Vec2> PictureSize(const Node& node) {
  const Image* image = node.Get<Image>();
  if (!image || !image->sprite() || node.Get<Layout>()) return std::nullopt;
  const bool plain = image->fit() == ImageFit::Auto && !image->sprite()->hasBorder();
  if (!plain && image->fit() != ImageFit::Contain) return std::nullopt;
  const Vec2 size = image->PreferredSize();
  for (const auto axis : {&Vec2::x, &Vec2::y}) {
    // A picture of 200 by 100 on a node with its own width of 50 becomes 50 by 25. The width is
    // tried first and decides when both are set.
    if (const float own = OwnLength(node, axis); own > 0 && size.*axis > 0) return size * (own / size.*axis);
  }
  return size;
}

/// A text can wrap or shrink, and so has no least size.
Extent GraphicExtent(const Graphic& graphic, float length) {
  return {dynamic_cast<const Text*>(&graphic) ? 0 : length, length};
}

Extent Limited(Extent extent, float min, float max) {
  // The least length is applied last and so wins a conflict: a preferred 80 with maximum 30 and
  // minimum 50 ends at 50.
  if (max > 0) extent = {std::min(extent.min, max), std::min(extent.preferred, max)};
  return {std::max(extent.min, min), std::max(extent.preferred, min)};
}

Extent NaturalWidth(const Node& node) {
  if (const Layout* layout = node.Get<Layout>()) return layout->ContentWidth();
  if (const auto picture = PictureSize(node)) return {picture->x, picture->x};
  const Graphic* graphic = node.Get<Graphic>();
  return graphic ? GraphicExtent(*graphic, graphic->PreferredSize().x) : Extent();
}

Extent NaturalHeight(const Node& node, float width) {
  if (const Layout* layout = node.Get<Layout>()) return layout->ContentHeight(width);
  if (const auto picture = PictureSize(node)) return {picture->y, picture->y};
  const Graphic* graphic = node.Get<Graphic>();
  return graphic ? GraphicExtent(*graphic, graphic->PreferredHeight(width)) : Extent();
}

/// Sizes a node that no layout places, on the axes that nothing else decides.
void FitToContent(Node& node) {
  const bool fitsWidth = !IsAnchoredApart(node, &Vec2::x) && node.ownSize().x == 0;
  const bool fitsHeight = !IsAnchoredApart(node, &Vec2::y) && node.ownSize().y == 0;
  Vec2 size = node.ownSize();
  if (fitsWidth) size.x = MeasureWidth(node).preferred;
  // The height needs the final width, since text may wrap. Between spread anchors that is the
  // node's actual width, not its own size.
  if (fitsHeight) size.y = MeasureHeight(node, IsAnchoredApart(node, &Vec2::x) ? node.size().x : size.x).preferred;
  node.SetLaidOutSize(size);
}

int LayOut(Node& node) {
  // The exchange stores the present size even when the call returns early, so the next pass
  // compares against it.
  const bool resized = std::exchange(node.layoutMemo().arrangedSize, node.size()) != node.size();
  if (!resized && !node.needsLayout()) return 0;
  node.MarkLaidOut();
  Layout* layout = GetEnabled<Layout>(node);
  if (layout) RunContained([&] { layout->Arrange(); });

  int count = 1;
  for (Node* child : node.children()) {
    // A layout may have just resized its items, and a resized node may affect anchored children,
    // so in both cases the active children are all visited. Otherwise only marked ones are.
    if (!child->activeSelf() || (!layout && !resized && !child->needsLayout())) continue;
    // Items already got their size from `Arrange`. Without an enabled layout every visited child
    // is fitted here.
    if (!layout || !IsLayoutItem(*child)) RunContained([&] { FitToContent(*child); });
    count += LayOut(*child);
  }
  return count;
}

}  // namespace

void LayoutItem::Settings::Describe(Fields& f) {
  f("grow", grow);
  f("minWidth", minWidth);
  f("minHeight", minHeight);
  f("maxWidth", maxWidth);
  f("maxHeight", maxHeight);
  f("alignSelf", alignSelf);
  f("stretch", stretch);
  f("floating", floating);
}

void LayoutItem::SetSettings(const Settings& settings) {
  m_settings = settings;
  node().InvalidateLayout();
}

std::vector<Node*> Layout::Items() const {
  std::vector<Node*> items;
  for (Node* child : node().children()) {
    if (IsLayoutItem(*child)) items.push_back(child);
  }
  return items;
}

void Layout::Place(Node& child, Vec2 corner, Vec2 size) const {
  const Vec2 room = node().size();
  // Turns a corner measured down from the top left into a position measured up from the centre. In
  // a room of 100 by 40, a child of 20 by 10 at corner (10, 5) has its lower left at (-40, 5);
  // with a central pivot its position is (-30, 10).
  const Vec2 lowerLeft{corner.x - room.x / 2, room.y / 2 - corner.y - size.y};
  child.SetLaidOutSize(size);
  child.SetPosition(lowerLeft + size * child.placement().pivot);
}

const LayoutItem::Settings& LayoutSettingsOf(const Node& node) {
  static constexpr LayoutItem::Settings kDefaults;
  const LayoutItem* item = GetEnabled<LayoutItem>(node);
  return item ? item->settings() : kDefaults;
}

float OwnLength(const Node& node, float Vec2::*axis) { return IsAnchoredApart(node, axis) ? 0 : node.ownSize().*axis; }

bool CanStretch(const Node& node, float Vec2::*axis) {
  // A picture that keeps its shape is refused on both axes, as stretching one would distort it.
  return OwnLength(node, axis) <= 0 && LayoutSettingsOf(node).stretch && !PictureSize(node);
}

Extent MeasureWidth(const Node& node) {
  if (const float own = OwnLength(node, &Vec2::x); own > 0) return {own, own};
  LayoutMemo& memo = node.layoutMemo();
  if (!memo.width) {
    const LayoutItem::Settings& settings = LayoutSettingsOf(node);
    memo.width = Limited(NaturalWidth(node), settings.minWidth, settings.maxWidth);
  }
  return *memo.width;
}

Extent MeasureHeight(const Node& node, float width) {
  if (const float own = OwnLength(node, &Vec2::y); own > 0) return {own, own};
  LayoutMemo& memo = node.layoutMemo();
  // The memo holds the height for one width only; asking with another width measures again and
  // replaces it.
  if (!memo.height || memo.forWidth != width) {
    const LayoutItem::Settings& settings = LayoutSettingsOf(node);
    memo.height = Limited(NaturalHeight(node, width), settings.minHeight, settings.maxHeight);
    memo.forWidth = width;
  }
  return *memo.height;
}

// The pass from the root stops at whatever is switched off, so it is taken up again there.
void RebuildLayout(Node& node) {
  // Ancestors go first, as a node's size can depend on its parent's. An active node is then
  // already covered by the pass that started above it.
  if (node.parent()) RebuildLayout(*node.parent());
  if (node.parent() && node.activeSelf()) return;
  FitToContent(node);
  LayOut(node);
}

int UpdateLayout(Node& root) { return LayOut(root); }

}  // namespace qf
