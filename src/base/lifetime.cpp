/*
 * Turns watches dead before dropping subscriptions, and makes a fresh flag on demand.
 */
#include "base/lifetime.h"

namespace qf {

void Lifetime::End() {
  if (const auto alive = std::exchange(m_alive, nullptr)) *alive = false;
  // The list is taken out first, so additions made meanwhile do not disturb the loop.
  for (auto ending = std::exchange(m_subscriptions, {}); !ending.empty();) ending.pop_back();
}

Watch Lifetime::watch() const {
  if (!m_alive) m_alive = std::make_shared<bool>(true);
  return Watch(m_alive);
}

}  // namespace qf
