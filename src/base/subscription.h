#pragma once

#include <functional>
#include <utility>

#include "base/error.h"

namespace qf {

/// Keeps something going (a handler, a tap, a mount) until it is reset or destroyed. It may outlive its source.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> end) : m_end(std::move(end)) {}
  Subscription(Subscription&& other) noexcept : m_end(std::exchange(other.m_end, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    const Subscription previous(std::exchange(m_end, std::exchange(other.m_end, nullptr)));
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() { CallOnce(m_end); }
  explicit operator bool() const { return static_cast<bool>(m_end); }

 private:
  std::function<void()> m_end;
};

}  // namespace qf
