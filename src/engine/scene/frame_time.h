#pragma once

#include <cstdint>

#include "base/time.h"

namespace qf {

/// The time of the current frame, in seconds.
class FrameTime {
 public:
  static constexpr float kFixedStep = 0.02f;
  /// A stall counts as this long at most, so that motion resumes instead of jumping.
  static constexpr float kMaxDelta = 1.0f / 3;

  explicit FrameTime(const Clock& clock) : m_clock(clock), m_frameStart(clock.RealSeconds()) {}

  /// Game time follows the time scale; unscaled time does not.
  [[nodiscard]] float deltaTime() const { return m_deltaTime; }
  [[nodiscard]] float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
  [[nodiscard]] double gameTime() const { return m_gameTime; }
  [[nodiscard]] double unscaledTime() const { return m_unscaledTime; }
  /// Since the application started. It keeps running while minimised or suspended.
  [[nodiscard]] double realTime() const { return m_clock.RealSeconds(); }
  [[nodiscard]] std::int64_t frameCount() const { return m_frameCount; }

  [[nodiscard]] float timeScale() const { return m_timeScale; }
  /// Takes effect from the next frame; 0 stops game time.
  void SetTimeScale(float scale) { m_timeScale = scale; }

  void BeginFrame();
  /// Takes one fixed step from the game time that has gathered, if there is enough.
  [[nodiscard]] bool TakeFixedStep();

 private:
  const Clock& m_clock;
  double m_frameStart;
  double m_gameTime = 0;
  double m_unscaledTime = 0;
  float m_deltaTime = 0;
  float m_unscaledDeltaTime = 0;
  float m_timeScale = 1;
  float m_unstepped = 0;
  std::int64_t m_frameCount = 0;
};

}  // namespace qf
