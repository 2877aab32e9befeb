/*
 * Resolves the sorting layer that a component is in and keeps its own layer and order. A layer is
 * held as an index into the table, which runs from back to front, and is turned into a name only
 * for callers and for stored fields. The setters report a change of place only when the value
 * really differs.
 */
#include "engine/render/sorting.h"

#include <algorithm>

#include "base/format.h"
#include "engine/application.h"
#include "engine/render/canvas.h"
#include "engine/scene/scenes.h"

namespace qf {

int SortingLayerIndex(std::string_view name) {
  const auto* found = std::ranges::find(kSortingLayers, name);
  if (found == std::end(kSortingLayers)) throw JsonError(Format("unknown sorting layer '{0}'", name));
  return static_cast<int>(found - kSortingLayers);
}

// One pass serves reading and writing: the present name is offered, and whatever name is there
// afterwards is turned back into an index.
void Sorted::Describe(Fields& f) {
  std::string layer(m_layer ? kSortingLayers[*m_layer] : "");
  f("layer", layer);
  m_layer = layer.empty() ? std::nullopt : std::optional(SortingLayerIndex(layer));
  f("order", m_order);
}

// The search starts at this very node and goes up until something names a layer. A canvas counts
// only if it overrides sorting or is a root, and goes before a group on the same node.
std::string Sorted::sortingLayer() const {
  std::optional<int> layer = m_layer;
  for (const Node* above = &node(); above && !layer; above = above->parent()) {
    const auto* canvas = above->Get<Canvas>();
    if (canvas && (canvas->overrideSorting() || canvas->isRoot())) layer = canvas->ownLayer();
    if (const auto* group = above->Get<SortingGroup>(); group && !layer) layer = group->ownLayer();
  }
  if (layer) return std::string(kSortingLayers[*layer]);
  const Canvas* root = Canvas::RootOf(node());
  return std::string(root && root->isScreenSpace() ? kDefaultScreenLayer : kDefaultWorldLayer);
}

void Sorted::SetSortingLayer(std::string_view name) {
  const auto layer = name.empty() ? std::nullopt : std::optional(SortingLayerIndex(name));
  if (std::exchange(m_layer, layer) != layer) NoteOrderChange();
}

void Sorted::SetSortingOrder(int order) {
  if (std::exchange(m_order, order) != order) NoteOrderChange();
}

void Sorted::NoteOrderChange() const {
  if (isRunning()) app().scenes().NoteStructureChange();
}

}  // namespace qf
