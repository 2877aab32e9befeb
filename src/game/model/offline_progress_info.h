#pragma once

#include <vector>

#include "base/subscription.h"
#include "base/time.h"

namespace qf::cranwork {
class IEventManager;
struct OfflineProgressEvent;
}  // namespace qf::cranwork

namespace qf::game {

/// What the automated generators earned in the last catch-up. Bound in the container of "Game".
class OfflineProgressInfo {
 public:
  explicit OfflineProgressInfo(cranwork::IEventManager& eventManager) : m_eventManager(eventManager) {}

  /// Starts counting; the generators collect after this event.
  void SetOfflineProgressEvent(const cranwork::OfflineProgressEvent& event);

  /// How long the player was away.
  [[nodiscard]] Millis offlineTimestamp() const { return m_offlineTimestamp; }
  [[nodiscard]] double quantity() const { return m_quantity; }

  /// There is a profit to show. Whoever shows it clears this.
  bool showProfitScreen = false;

 private:
  cranwork::IEventManager& m_eventManager;
  Millis m_offlineTimestamp = 0;
  double m_quantity = 0;
  /// One for each generator, until its first collection.
  std::vector<Subscription> m_collections;
};

}  // namespace qf::game
