#pragma once

#include <functional>
#include <memory>

namespace qf::veltrane {

/// Carries actions from any thread to the one that drains it.
class ActionQueue {
 public:
  ActionQueue();

  void EnqueueAction(std::function<void()> action);
  /// Runs the actions in order until none is left. One that throws is logged, and one may destroy the queue.
  void Drain();

 private:
  struct State;
  std::shared_ptr<State> m_state;
};

}  // namespace qf::veltrane
