/*
 * In each late frame, works out how far the rows overflow the node's starting width and spends
 * that excess on the slot, the view and the gaps, in that order. The sizes are recomputed from the
 * full ones, so the dock opens up again by the same path when items go away.
 */
#include "game/hud/dock_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout_groups.h"

namespace qf::game {
namespace {

/// What a row places side by side, and so how many gaps it holds.
int PlacedItems(const Node& row) {
  return static_cast<int>(
      std::ranges::count_if(row.children(), [](const Node* child) { return IsLayoutItem(*child); }));
}

}  // namespace

void DockFit::Describe(Fields& f) {
  f("m_rows", m_rows);
  f("m_slot", m_slot);
  f("m_slotWidth", m_slotWidth);
  f("m_leastSlotWidth", m_leastSlotWidth);
  f("m_margin", m_margin);
}

void DockFit::OnStart() {
  m_width = node().ownSize().x;
  for (const Handle<Node>& row : m_rows) {
    const LinearLayout* layout = row ? row->Get<LinearLayout>() : nullptr;
    // A missing row still gets an entry, because m_gaps is read by the index of m_rows.
    m_gaps.push_back(layout ? layout->gap() : 0);
  }
}

// The rows' width is measured as they stand now, and from that, as they would stand whole.
void DockFit::OnLateFrame() {
  const Layout* outer = !m_rows.empty() && m_rows.front() ? m_rows.front()->Get<Layout>() : nullptr;
  if (!outer || !m_slot) return;
  float gaps = 0;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i]) gaps += m_gaps[i] * static_cast<float>(std::max(PlacedItems(*m_rows[i]) - 1, 0));
  }
  const Vec2 slot = m_slot->ownSize();
  // Undoes the narrowing already applied, to the slot and to the gaps. Measured as it stands, a
  // shrunken dock would seem to fit, and would flip between its two sizes.
  const float whole = outer->ContentWidth().preferred - slot.x + m_slotWidth + (1 - m_gapShare) * gaps;
  const float excess = std::max(whole - m_width, 0.0f);

  // For example, with a view of 600, a slot of 200 that may shrink to 120, room for 660 and gaps
  // of 100, an excess of 180 takes 80 from the slot, 60 by widening and 40 from the gaps, whose
  // share becomes 0.6.
  const float slotWidth = std::max(m_slotWidth - excess, m_leastSlotWidth);
  if (std::abs(slotWidth - slot.x) > 0.5f) m_slot->SetSize({slotWidth, slot.y});
  const float beyondSlot = excess - (m_slotWidth - slotWidth);
  const float room = node().parent() ? std::max(node().parent()->size().x - 2 * m_margin, m_width) : m_width;
  const float width = std::min(m_width + beyondSlot, room);
  if (const Vec2 size = node().size(); std::abs(width - size.x) > 0.5f) node().SetSize({width, size.y});
  const float rest = beyondSlot - (width - m_width);
  const float share = gaps > 0 ? std::clamp(1 - rest / gaps, 0.0f, 1.0f) : 1;
  if (std::abs(share - m_gapShare) < 0.001f) return;
  m_gapShare = share;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (auto* layout = m_rows[i] ? m_rows[i]->Get<LinearLayout>() : nullptr) layout->SetGap(m_gaps[i] * share);
  }
}

}  // namespace qf::game
