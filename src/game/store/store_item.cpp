#include "game/store/store_item.h"

namespace qf::game {

StoreItem::StoreItem(std::string id, StoreItemCategory category, std::unique_ptr<IStoreItemRequirement> requirement,
                     std::unique_ptr<IStoreItemReward> reward)
    : m_id(std::move(id)), m_category(category), m_requirement(std::move(requirement)), m_reward(std::move(reward)) {}

void StoreItem::Consume(std::function<void(bool bought)> onDone) {
  if (m_reward && !m_reward->IsWorthGranting()) {
    if (onDone) onDone(false);
    return;
  }
  // The requirement belongs to this item, so the item is alive whenever it answers.
  m_requirement->Consume([this, onDone = std::move(onDone)](bool paid) {
    const bool bought = paid && m_reward && m_reward->Consume();
    if (onDone) onDone(bought);
  });
}

}  // namespace qf::game
