#pragma once

#include "cranwork/runtime/vessa_event_listener.h"
#include "engine/scene/component.h"

namespace qf::cranwork {

/// Passes the engine's callbacks on to the framework's services.
class VessaEventListener : public Component, public IVessaEventListener {
 protected:
  /// While this is false a callback is dropped, not queued.
  [[nodiscard]] virtual bool isForwarding() const { return true; }

 private:
  void OnFrame() override;
  void OnFixedStep() override;
  void OnLateFrame() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
};

/// Holds every callback back while the game is starting, so that no timer runs and nothing is saved before then.
class OrvikVessaEventListener final : public VessaEventListener {
 public:
  void OnGameInitialized() { m_gameInitialized = true; }

 private:
  [[nodiscard]] bool isForwarding() const override { return m_gameInitialized; }

  bool m_gameInitialized = false;
};

}  // namespace qf::cranwork
