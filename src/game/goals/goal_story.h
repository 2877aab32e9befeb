#pragma once

#include "base/lifetime.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class Content;
class IEventManager;
}  // namespace qf::cranwork

namespace qf::game {

/// What the goals mean for the story: no scene starts while a reward is handed over, and a player who runs out of
/// stages is told so, and told again when an update has brought more.
class GoalStory final : public Injectable, public IInitializable {
 public:
  using Injectable::Injectable;

  void Initialize() override;

  void BeforeClaim();
  /// Once the reward has been shown. Scenes may play again as soon as nothing is being celebrated.
  void AfterReward();

 private:
  void SetPlayback(bool canPlay);
  void WarnOfFinalStage();
  [[nodiscard]] bool IsCelebrating() const;

  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<SignalBus> m_signalBus{this};
  Lifetime m_whileWaiting;
};

}  // namespace qf::game
