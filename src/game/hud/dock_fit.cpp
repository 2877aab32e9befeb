#include "game/hud/dock_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout.h"

namespace qf::game {

void DockFit::Describe(Fields& f) {
  f("m_row", m_row);
  f("m_slot", m_slot);
  f("m_slotWidth", m_slotWidth);
  f("m_leastSlotWidth", m_leastSlotWidth);
}

// The row's width is measured as the slot now stands, and so as it would stand whole.
void DockFit::OnLateFrame() {
  if (!m_row || !m_slot) return;
  const Vec2 slot = m_slot->ownSize();
  const float whole = MeasureWidth(*m_row).preferred - slot.x + m_slotWidth;
  const float excess = whole - node().size().x;
  const float wanted = std::clamp(m_slotWidth - excess, m_leastSlotWidth, m_slotWidth);
  if (std::abs(wanted - slot.x) > 0.5f) m_slot->SetSize({wanted, slot.y});
}

}  // namespace qf::game
