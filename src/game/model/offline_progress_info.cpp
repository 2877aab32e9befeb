/*
 * Adds up what automated generators earn after an absence, by listening for the first collection
 * of each one. The offline event starts a new count, and the collections that follow it fill in
 * the total.
 */
#include "game/model/offline_progress_info.h"

#include "cranwork/economy/production_player_events.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/runtime_events.h"

namespace qf::game {

void OfflineProgressInfo::SetOfflineProgressEvent(const cranwork::OfflineProgressEvent& event) {
  m_quantity = 0;
  m_offlineTimestamp = event.timeOffline;
  // Dropping the old subscriptions first keeps a generator that did not collect last time from
  // being counted twice.
  m_collections.clear();
  for (const cranwork::TimerListenerHandle& listener : event.timerListeners) {
    const auto* state = dynamic_cast<const cranwork::AutoCollectState*>(listener.get());
    if (!state) continue;
    // The index is read before the push, so it names the slot that this subscription is about to
    // take. It stays right when the vector grows and moves its elements, as a pointer to the slot
    // would not.
    m_collections.push_back(m_eventManager.Subscribe<cranwork::CollectFromGeneratorPlayerEvent>(
        [this, index = m_collections.size()](const auto& collection) {
          // A payout of 5 with a count of 3 adds 15.
          m_quantity += collection.generatorEntity()->payout() * static_cast<double>(collection.count);
          // Ends the listening after one collection, so later ones in normal play are not counted.
          // The empty slot stays in the vector, because erasing it would shift the indexes that
          // the other handlers hold.
          m_collections[index].Reset();
        },
        &state->generatorEntity()));
  }
  // True as soon as one automated generator is listened to, while the quantity is still 0.
  showProfitScreen = !m_collections.empty();
}

}  // namespace qf::game
