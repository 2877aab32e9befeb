#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace qf {

/// Puts the children of its node in an order that its owner decides, as a list that sorts its rows does. The
/// layout on the node then shows them in that order.
class ChildOrder : public Component {
 public:
  /// Whether `a` comes before `b`.
  using Before = std::function<bool(const Node& a, const Node& b)>;

  /// Moves the children so that none comes before one that `before` puts ahead of it; children that neither puts
  /// ahead keep their order. Only those out of place are moved. Says whether any was.
  bool Sort(const Before& before);
};

}  // namespace qf
