/*
 * Hands five engine callbacks on as signals, each behind an `isForwarding` test made at the moment
 * of the call. A pause that arrives while that is false is therefore not repeated once forwarding
 * begins.
 */
#include "cranwork/host/engine_listener.h"

#include "engine/application.h"

namespace qf::cranwork {

void VessaEventListener::OnFrame() {
  if (isForwarding()) _onUpdate.Emit(app().time().deltaTime(), app().time().unscaledDeltaTime());
}

void VessaEventListener::OnFixedStep() {
  if (isForwarding()) _onFixedStep.Emit(FrameTime::kFixedStep);
}

void VessaEventListener::OnLateFrame() {
  if (isForwarding()) _onLateFrame.Emit(app().time().deltaTime(), app().time().unscaledDeltaTime());
}

void VessaEventListener::OnPause(bool paused) {
  if (isForwarding()) _onApplicationPaused.Emit(paused);
}

void VessaEventListener::OnQuit() {
  if (isForwarding()) _onApplicationTerminated.Emit();
}

}  // namespace qf::cranwork
