#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "base/error.h"
#include "base/subscription.h"

namespace qf {

/// An ordered list of handlers. Its owner emits; others are given a const reference, which can only subscribe.
///
/// A handler may subscribe, unsubscribe, emit again or destroy the signal. One added during an emission waits for
/// the next; one removed is not called any more. An exception ends that handler alone and is logged.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { Clear(); }

  Subscription Subscribe(Handler handler) const {
    if (!m_state) m_state = std::make_shared<State>();
    const auto& slot = m_state->slots.emplace_back(std::make_shared<Slot>(Slot{std::move(handler)}));
    return Subscription([weakState = std::weak_ptr(m_state), weakSlot = std::weak_ptr(slot)] {
      const auto state = weakState.lock();
      const auto ended = weakSlot.lock();
      if (!state || !ended) return;
      ended->live = false;
      state->stale = true;
      state->Sweep();
    });
  }

  void Emit(Args... args) {
    if (!m_state) return;
    const auto state = m_state;
    ++state->emitting;
    for (std::size_t i = 0, count = state->slots.size(); i < count; ++i) {
      Slot& slot = *state->slots[i];
      if (slot.live) RunContained([&] { slot.handler(args...); });
    }
    --state->emitting;
    state->Sweep();
  }

  /// Drops every handler.
  void Clear() {
    if (const auto state = std::exchange(m_state, nullptr)) {
      for (const auto& slot : state->slots) slot->live = false;
    }
  }

  [[nodiscard]] bool empty() const {
    return !m_state || std::ranges::none_of(m_state->slots, [](const auto& slot) { return slot->live; });
  }

 private:
  struct Slot {
    Handler handler;
    bool live = true;
  };

  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    int emitting = 0;
    bool stale = false;

    void Sweep() {
      if (emitting > 0 || !std::exchange(stale, false)) return;
      // The dead handlers go last: what they captured may end further subscriptions.
      for (const auto previous = std::exchange(slots, {}); const auto& slot : previous) {
        if (slot->live) slots.push_back(slot);
      }
    }
  };

  mutable std::shared_ptr<State> m_state;
};

}  // namespace qf
