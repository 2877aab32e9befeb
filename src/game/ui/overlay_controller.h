#pragma once

#include <functional>

#include "engine/motion/tween.h"
#include "engine/scene/component.h"

namespace qf {
class CanvasGroup;
}

namespace qf::game {

/// The one fader over the whole game, bound in the "Game" scene. "In" is towards covered.
/// Nothing queues: whatever is asked during a transition has its callbacks run at once.
class OverlayController final : public Component {
 public:
  using Callback = std::function<void()>;

  /// A screen that is part of the way there takes only the rest of the duration.
  void DoFadeIn(float duration, Callback completeCallback = nullptr);
  void DoFadeOut(float duration, Callback completeCallback = nullptr);
  /// Covers the screen, runs the action unseen, and uncovers it.
  void DoTransition(float duration, Callback action, Callback onComplete = nullptr);

  /// Its fades are then its own, and others are refused.
  [[nodiscard]] bool isDoingTransition() const { return m_isDoingTransition; }

  // Stopping jumps to the end, callbacks included.
  void StopTransition();
  void TryStopFadeIn() { std::exchange(m_fadeIn, {}).Complete(); }
  void TryStopFadeOut() { std::exchange(m_fadeOut, {}).Complete(); }

 private:
  void InnerFadeIn(float duration, Callback completeCallback);
  void InnerFadeOut(float duration, Callback completeCallback);
  void SetBlocking(bool blocking);
  [[nodiscard]] CanvasGroup& group() const;

  bool m_isDoingTransition = false;
  Tween m_fadeIn;
  Tween m_fadeOut;
};

}  // namespace qf::game
