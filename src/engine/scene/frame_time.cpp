/*
 * Measures each frame, caps and scales it, and gathers game time to spend in fixed steps.
 */
#include "engine/scene/frame_time.h"

#include <algorithm>
#include <utility>

namespace qf {

void FrameTime::BeginFrame() {
  const double now = m_clock.RealSeconds();
  m_unscaledDeltaTime = std::min(static_cast<float>(now - std::exchange(m_frameStart, now)), kMaxDelta);
  m_deltaTime = m_unscaledDeltaTime * m_timeScale;
  m_unscaledTime += m_unscaledDeltaTime;
  m_gameTime += m_deltaTime;
  m_unstepped += m_deltaTime;
  ++m_frameCount;
}

bool FrameTime::TakeFixedStep() {
  // With 0.05 gathered, two calls succeed and 0.01 is kept for later frames.
  if (m_unstepped < kFixedStep) return false;
  m_unstepped -= kFixedStep;
  return true;
}

}  // namespace qf
