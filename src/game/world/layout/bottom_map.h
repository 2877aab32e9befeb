#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace qf::game {

/// The plaza below the first block, with the anchors on which other things are stood.
class BottomMap final : public Component {
 public:
  void Describe(Fields& f) override;

  /// These two leave the panel where it is when no anchor is free.
  void AddCollector(Node& panel);
  void AddVipCollector(Node& panel);

  /// These two do nothing for none.
  void SetBonusVideoAd(Node* view);
  void SetTradeView(Node* view);

 private:
  Handle<Node> m_bonusVideoAdDummy;
  Handle<Node> m_tradeViewDummy;
  Handle<Node> m_vipCollectorDummy;
  std::vector<Handle<Node>> m_collectorDummies;
};

}  // namespace qf::game
