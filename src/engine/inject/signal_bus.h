#pragma once

#include <concepts>
#include <typeindex>
#include <unordered_map>

#include "base/signal.h"

namespace qf {

/// Notices between modules that do not know each other. A signal is any struct, and needs no registering; its
/// declaration names, in one line, who sends it. Every subscriber has run when `Fire` returns, and a subscriber's
/// throw ends that subscriber alone and is logged, as for every `Signal`.
class SignalBus {
 public:
  /// The handler takes the signal, or nothing.
  template <class T, class Handler>
  Subscription Subscribe(Handler handler) {
    return m_signals[typeid(T)].Subscribe([handler = std::move(handler)](const void* signal) mutable {
      if constexpr (std::invocable<Handler&, const T&>) {
        handler(*static_cast<const T*>(signal));
      } else {
        handler();
      }
    });
  }

  template <class T>
  void Fire(const T& signal = {}) {
    if (const auto found = m_signals.find(typeid(T)); found != m_signals.end()) found->second.Emit(&signal);
  }

 private:
  std::unordered_map<std::type_index, Signal<const void*>> m_signals;
};

}  // namespace qf
