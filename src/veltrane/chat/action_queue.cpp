/*
 * Collects actions under a mutex and runs them in batches outside it, so that an action may
 * enqueue more without deadlock.
 */
#include "veltrane/chat/action_queue.h"

#include <mutex>
#include <vector>

#include "base/log.h"

namespace qf::veltrane {

struct ActionQueue::State {
  std::mutex mutex;
  std::vector<std::function<void()>> actions;

  std::vector<std::function<void()>> TakeAll() {
    const std::scoped_lock lock(mutex);
    return std::exchange(actions, {});
  }
};

ActionQueue::ActionQueue() : m_state(std::make_shared<State>()) {}

void ActionQueue::EnqueueAction(std::function<void()> action) {
  const std::scoped_lock lock(m_state->mutex);
  m_state->actions.push_back(std::move(action));
}

void ActionQueue::Drain() {
  // Shares ownership of the state, which the loop still needs after an action has destroyed the
  // queue.
  const auto state = m_state;
  // Asks again after each batch, to catch what its actions enqueued.
  for (auto batch = state->TakeAll(); !batch.empty(); batch = state->TakeAll()) {
    for (const auto& action : batch) {
      try {
        action();
      } catch (const std::exception& exception) {
        LogInfo(exception.what());
      }
    }
  }
}

}  // namespace qf::veltrane
