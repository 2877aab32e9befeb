#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

namespace qf {

/// What a player can see and reach at one moment.
class Sight {
 public:
  struct Item {
    Node* node = nullptr;
    /// The screen's part that shows the node, or else all below it.
    Rect rect;
    bool isControl = false;
  };

  explicit Sight(Application& app);

  /// Every node that shows something, back to front.
  [[nodiscard]] const std::vector<Item>& items() const { return m_items; }
  [[nodiscard]] const Item* Find(const Node& node) const;
  /// Of the nodes whose paths end so: the frontmost that can be reached, or else the frontmost.
  [[nodiscard]] const Item* Find(std::string_view pathEnd) const;

  /// A point where a tap reaches the item's control: its own, or the one that it is a part of.
  [[nodiscard]] std::optional<Vec2> ReachablePoint(const Item& item) const;
  /// Whether a tap there would also be answered.
  [[nodiscard]] bool IsTappable(const Item& item) const;

 private:
  Application& m_app;
  std::vector<Item> m_items;
};

}  // namespace qf
