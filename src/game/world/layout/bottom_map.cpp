/*
 * Stands objects on the plaza's anchor nodes by making each a child of its anchor, at the anchor's
 * origin. A collector's panel takes an anchor only while that has no children, so what is occupied
 * is read from the scene tree and recorded nowhere else.
 */
#include "game/world/layout/bottom_map.h"

#include <algorithm>

namespace qf::game {
namespace {

bool IsFree(const Handle<Node>& anchor) { return anchor && anchor->children().empty(); }

void StandOn(Node& anchor, Node& object) {
  object.SetParent(anchor);
  object.SetPosition({});
}

}  // namespace

void BottomMap::Describe(Fields& f) {
  f("m_bonusVideoAdDummy", m_bonusVideoAdDummy);
  f("m_tradeViewDummy", m_tradeViewDummy);
  f("m_vipCollectorDummy", m_vipCollectorDummy);
  f("m_collectorDummies", m_collectorDummies);
}

void BottomMap::AddCollector(Node& panel) {
  // The first free anchor in list order is taken; an unset handle counts as occupied.
  const auto anchor = std::ranges::find_if(m_collectorDummies, IsFree);
  if (anchor != m_collectorDummies.end()) StandOn(**anchor, panel);
}

void BottomMap::AddVipCollector(Node& panel) {
  if (IsFree(m_vipCollectorDummy)) StandOn(*m_vipCollectorDummy, panel);
}

void BottomMap::SetBonusVideoAd(Node* view) {
  if (view) StandOn(*m_bonusVideoAdDummy, *view);
}

void BottomMap::SetTradeView(Node* view) {
  if (view) StandOn(*m_tradeViewDummy, *view);
}

}  // namespace qf::game
