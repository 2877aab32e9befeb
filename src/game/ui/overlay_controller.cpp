/*
 * Fades a canvas group between clear and covered with one tween for each direction, and blocks
 * input from the start of a fade in to the end of a fade out. The public calls test
 * m_isDoingTransition first and finish the opposite fade before starting their own. The inner
 * calls skip that test, which lets a transition chain its two halves through them.
 */
#include "game/ui/overlay_controller.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/render/canvas.h"

namespace qf::game {
namespace {

/// A callback that fails must not leave the game covered.
void Call(const OverlayController::Callback& callback) {
  if (callback) RunContained(callback);
}

}  // namespace

void OverlayController::DoFadeIn(float duration, Callback completeCallback) {
  if (m_isDoingTransition) {
    LogWarning("[OverlayController]: Trying to do fade in during a transition!");
    return Call(completeCallback);
  }
  // Finishing the old fade out switches blocking off, so it has to come before InnerFadeIn
  // switches blocking on.
  TryStopFadeOut();
  InnerFadeIn(duration, std::move(completeCallback));
}

void OverlayController::DoFadeOut(float duration, Callback completeCallback) {
  if (m_isDoingTransition) {
    LogWarning("[OverlayController]: Trying to do fade out during a transition!");
    return Call(completeCallback);
  }
  TryStopFadeIn();
  InnerFadeOut(duration, std::move(completeCallback));
}

void OverlayController::DoTransition(float duration, Callback action, Callback onComplete) {
  if (m_isDoingTransition) {
    LogWarning("[OverlayController]: Trying to do transition during a transition!");
    Call(action);
    return Call(onComplete);
  }
  StopTransition();
  m_isDoingTransition = true;
  InnerFadeIn(duration / 2, [this, duration, action, onComplete] {
    // The fade out starts before the action runs, so an action that calls StopTransition() finds
    // it in m_fadeOut and completes it.
    InnerFadeOut(duration / 2, [this, onComplete] {
      Call(onComplete);
      // Cleared after onComplete, so a fade asked for inside that callback is still refused.
      m_isDoingTransition = false;
    });
    Call(action);
  });
}

void OverlayController::StopTransition() {
  TryStopFadeIn();
  TryStopFadeOut();
}

void OverlayController::InnerFadeIn(float duration, Callback completeCallback) {
  SetBlocking(true);
  if (group().alpha() >= 1) return Call(completeCallback);
  // The time shrinks with the way left: from alpha 0.25 with a duration of 2, the tween lasts 0.75
  // * 2 = 1.5.
  m_fadeIn =
      TweenAlpha(group(), 1, (1 - group().alpha()) * duration).SetEase(Ease::InOutQuad).OnComplete([completeCallback] {
        Call(completeCallback);
      });
}

void OverlayController::InnerFadeOut(float duration, Callback completeCallback) {
  const auto finish = [this, completeCallback] {
    Call(completeCallback);
    SetBlocking(false);
  };
  if (group().alpha() <= 0) return finish();
  m_fadeOut = TweenAlpha(group(), 0, group().alpha() * duration).SetEase(Ease::InOutQuad).OnComplete(finish);
}

void OverlayController::SetBlocking(bool blocking) {
  group().SetInteractable(blocking);
  group().SetBlocksRaycasts(blocking);
}

CanvasGroup& OverlayController::group() const { return node().GetOrAdd<CanvasGroup>(); }

}  // namespace qf::game
