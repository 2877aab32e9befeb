/*
 * Puts a node's children in the order of a comparison; equal ones keep their places.
 */
#include "engine/ui/child_order.h"

#include <algorithm>
#include <vector>

#include "engine/scene/node.h"

namespace qf {

bool ChildOrder::Sort(const Before& before) {
  const auto children = node().children();
  std::vector<Node*> sorted(children.begin(), children.end());
  std::ranges::stable_sort(sorted, [&](const Node* a, const Node* b) { return before(*a, *b); });
  bool moved = false;
  for (int i = 0; i < std::ssize(sorted); ++i) {
    if (node().children()[i] == sorted[i]) continue;
    // Places before i are already settled, so this node comes from further back and leaves them
    // alone.
    sorted[i]->SetSiblingIndex(i);
    moved = true;
  }
  return moved;
}

}  // namespace qf
