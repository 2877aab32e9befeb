#pragma once

#include <cmath>

#include "base/time.h"

namespace qf::game {

/// A countdown in whole seconds of real time, for polling once a frame.
class ValidationData {
 public:
  ValidationData(const Clock& clock, float seconds) : m_clock(clock), m_validationTime(seconds) { Reset(); }

  void Reset() {
    m_timeRemaining = m_validationTime;
    m_previousStartupTime = now();
    m_isValidating = false;
  }

  /// True once when it has run out, and then not again before `Reset`. Each step drops its fraction of a second.
  [[nodiscard]] bool CanValidate() {
    const float time = now();
    if (m_isValidating || time < m_previousStartupTime + 1) return false;
    m_timeRemaining -= std::fmax(std::trunc(time - m_previousStartupTime), 1.0f);
    m_previousStartupTime = time;
    m_isValidating = m_timeRemaining <= 0;
    return m_isValidating;
  }

 private:
  [[nodiscard]] float now() const { return static_cast<float>(m_clock.RealSeconds()); }

  const Clock& m_clock;
  float m_validationTime;
  float m_timeRemaining = 0;
  float m_previousStartupTime = 0;
  bool m_isValidating = false;
};

}  // namespace qf::game
