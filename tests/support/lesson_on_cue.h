#pragma once

#include <memory>

#include "base/lifetime.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/activation_condition.h"
#include "cranwork/story/plot_point_data_provider.h"
#include "engine/inject/signal_bus.h"
#include "game/model/game_host.h"
#include "game/model/game_signals.h"
#include "game/tutorials/tutorial.h"
#include "support/test_game.h"

namespace qf::game {

/// Meets the condition of a lesson started by `StartWithLessonOnCue`.
struct Cue {};

/// Met by a `Cue`.
struct CueConditionData final : cranwork::IPlotPointActivationConditionData {
  SignalBus* signals = nullptr;
  mutable Subscription listening;

  void Watch(cranwork::PlotPointActivationCondition& condition) const override {
    listening = signals->Subscribe<Cue>([&condition] { condition.Met(); });
  }
};

/// Opens the game anew with the lesson of that kind, and no other kind, run once on a `Cue`. Its id is "on_cue".
template <class Kind>
void StartWithLessonOnCue(TestGame& game, std::shared_ptr<typename Kind::Data> lesson) {
  game.Launch();
  game.app().container().Resolve<TutorialKinds>().Add<Kind>();
  cranwork::DependencyContainer* framework = nullptr;
  Lifetime hooks;
  hooks += game.app().signalBus().Subscribe<OnFrameworkBoundSignal>(
      [&](const OnFrameworkBoundSignal& bound) { framework = &bound.container; });
  hooks += game.app().signalBus().Subscribe<OnMainInitializingSignal>([&](const OnMainInitializingSignal& step) {
    if (step.operation != "LoadGameData" || step.action != step.END_ACTION_EVENT_NAME) return;
    const auto condition = std::make_shared<CueConditionData>();
    condition->_id = "on_cue";
    condition->signals = &game.app().signalBus();
    framework->Resolve<cranwork::PlotPointDataProvider>().AddData(condition);
    lesson->_id = lesson->_activationConditionId = "on_cue";
    lesson->_amount = 1;
    framework->Resolve<cranwork::IStaticDataManager>().AddDataCollection({lesson});
  });
  game.Start();
}

}  // namespace qf::game
