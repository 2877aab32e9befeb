#pragma once

#include "base/lifetime.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "engine/scene/handle.h"
#include "game/ui/celebration.h"

namespace qf {
class Node;
}

namespace qf::game {

class BossFightScreen;
class ScreenManager;

/// Answers the ascend button with the confirmation, and the story with the fight, whose screen it makes on first use.
class BossFightService final : public Injectable, public IInitializable {
 public:
  using Injectable::Injectable;

  void Initialize() override;

  /// A debug fight is endless, shows the tuning sliders, and is left by its exit button.
  void StartFight(StartBossFightSignal fight, bool isDebug = false);
  void ForceFinish();
  /// None unless it is showing.
  [[nodiscard]] BossFightScreen* shownScreen() const;

 private:
  Injected<ScreenManager> m_screens{this};
  Injected<Node> m_screensCanvas{this, "canvasRoot"};
  Handle<BossFightScreen> m_screen;
  Lifetime m_lifetime;
};

}  // namespace qf::game
