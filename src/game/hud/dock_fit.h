#pragma once

#include "engine/scene/component.h"

namespace qf::game {

/// Closes the dock up when more shows than its view holds: the store balloon's slot, as wide as the tab under it,
/// gives way down to the balloon's own width. What still does not fit scrolls in the view, as wide as this node.
class DockFit final : public Component {
 public:
  void Describe(Fields& f) override;

 private:
  void OnLateFrame() override;

  Handle<Node> m_row;
  Handle<Node> m_slot;
  float m_slotWidth = 0;
  float m_leastSlotWidth = 0;
};

}  // namespace qf::game
