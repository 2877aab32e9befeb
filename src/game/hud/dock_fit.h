#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace qf {
class LinearLayout;
}  // namespace qf

namespace qf::game {

/// Closes the dock up when more shows than its view holds: first the store balloon's slot, as wide as the tab under
/// it, gives way down to the balloon's own width, then the view, as wide as the tabs, widens about its middle up to
/// the screen's width less `m_margin` on each side, then the gaps of the dock's rows narrow, down to none. What still
/// does not fit scrolls in the view, which is as wide as this node. The order of the items never changes.
class DockFit final : public Component {
 public:
  void Describe(Fields& f) override;

 private:
  void OnStart() override;
  void OnLateFrame() override;

  /// The first of `m_rows` holds the others.
  std::vector<Handle<Node>> m_rows;
  Handle<Node> m_slot;
  float m_slotWidth = 0;
  float m_leastSlotWidth = 0;
  float m_margin = 0;

  /// The view's own width, at which it stands while its items fit.
  float m_width = 0;
  /// Of each row, its gap at its widest.
  std::vector<float> m_gaps;
  /// The share of those gaps that stands now.
  float m_gapShare = 1;
};

}  // namespace qf::game
