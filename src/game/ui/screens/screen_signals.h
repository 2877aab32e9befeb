#pragma once

#include "game/ui/screens/ui_screen.h"

namespace qf::game {

struct ScreenSignal {
  UIScreen& screen;

  template <class T>
  [[nodiscard]] bool Is() const {
    return dynamic_cast<const T*>(&screen) != nullptr;
  }
};

/// The manager stacks the screen within this one.
/// Sent by `UIScreen`.
struct OnScreenBeforeShowSignal : ScreenSignal {};
/// Sent by `UIScreen`.
struct OnScreenAfterShowSignal : ScreenSignal {};
/// Sent by `UIScreen`.
struct OnScreenRefreshedSignal : ScreenSignal {};
/// Sent by `UIScreen`.
struct OnScreenBeforeHideSignal : ScreenSignal {};
/// The manager unstacks the screen within this one.
/// Sent by `UIScreen`.
struct OnScreenAfterHideSignal : ScreenSignal {};

}  // namespace qf::game
