#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace qf {

/// One order for the world and the interface together, from back to front.
inline constexpr std::string_view kSortingLayers[] = {
    "Background", "Default",    "Foreground",   "UI/World",    "UI/Hud",           "UI/Default",
    "Overlay",    "HeroMoment", "UI/PlotPoint", "UI/Tutorial", "UI/Always on top",
};

inline constexpr std::string_view kDefaultWorldLayer = "Default";
inline constexpr std::string_view kDefaultScreenLayer = "UI/Default";

/// The layer's place in `kSortingLayers`. Throws for a name that is not there.
[[nodiscard]] int SortingLayerIndex(std::string_view name);

/// A component with a place in the order of drawing and hit testing: by layer, then order, then z, then hierarchy.
/// One that names no layer is in that of the canvas or sorting group above it.
class Sorted : public Component {
 public:
  void Describe(Fields& f) override;

  /// The layer that it is in, whether its own or taken from above.
  [[nodiscard]] std::string sortingLayer() const;
  /// An empty name goes back to the layer from above.
  void SetSortingLayer(std::string_view name);
  [[nodiscard]] int sortingOrder() const { return m_order.value_or(0); }
  void SetSortingOrder(int order);

  [[nodiscard]] std::optional<int> ownLayer() const { return m_layer; }
  [[nodiscard]] std::optional<int> ownOrder() const { return m_order; }

 protected:
  void NoteOrderChange() const;

 private:
  std::optional<int> m_layer;
  std::optional<int> m_order;
};

/// Makes a subtree of the world sort as one thing; the layers and orders inside it count only among themselves.
class SortingGroup : public Sorted {};

}  // namespace qf
