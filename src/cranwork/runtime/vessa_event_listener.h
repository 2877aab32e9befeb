#pragma once

#include "base/signal.h"

namespace qf::cranwork {

/// The engine's callbacks, for services, which are not components. Times are in seconds.
class IVessaEventListener {
 public:
  virtual ~IVessaEventListener() = default;

  /// True on going to the background, false on coming back.
  [[nodiscard]] const Signal<bool>& OnApplicationPaused() const { return _onApplicationPaused; }
  /// The frame's time in game time, then in real time.
  [[nodiscard]] const Signal<float, float>& OnUpdate() const { return _onUpdate; }
  [[nodiscard]] const Signal<float, float>& OnLateFrame() const { return _onLateFrame; }
  [[nodiscard]] const Signal<float>& OnFixedStep() const { return _onFixedStep; }
  [[nodiscard]] const Signal<>& OnApplicationTerminated() const { return _onApplicationTerminated; }

 protected:
  IVessaEventListener() = default;

  Signal<bool> _onApplicationPaused;
  Signal<float, float> _onUpdate;
  Signal<float, float> _onLateFrame;
  Signal<float> _onFixedStep;
  Signal<> _onApplicationTerminated;
};

}  // namespace qf::cranwork
