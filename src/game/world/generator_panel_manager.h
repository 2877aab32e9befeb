#pragma once

#include <string>

#include "base/ordered_map.h"
#include "engine/scene/handle.h"

namespace qf::game {

class CollectorPanel;
class GeneratorPanel;
class UIGeneratorPanel;

/// Where each producer stands in the town, by the id of its `GeneratorData` or `CollectorData`, in the order of
/// placing. Of two objects with one id, the first stays.
struct GeneratorPanelManager {
  OrderedMap<std::string, Handle<GeneratorPanel>> GeneratorPanels;
  OrderedMap<std::string, Handle<UIGeneratorPanel>> UIGeneratorPanels;
  OrderedMap<std::string, Handle<CollectorPanel>> CollectorPanels;
};

}  // namespace qf::game
