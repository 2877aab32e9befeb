/*
 * Ties each condition record to the events that can meet it: Describe lists the record's fields,
 * and Watch hands the condition predicates that return true when their event meets it. What must
 * be remembered from one event to the next lives in shared state captured by the predicates, since
 * Watch's locals are gone when an event arrives. Predicates that compare ids also capture the
 * record by its address, so the record must outlive them.
 */
#include "game/tutorials/activation_conditions.h"

#include "cranwork/economy/generator.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/stage_events.h"
#include "game/ui/dialogs/ascend_button_events.h"

namespace qf::game {

void OrvikBossFightReadyActivationConditionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_stageId", _stageId);
}

void OrvikBossFightReadyActivationConditionData::Watch(cranwork::PlotPointActivationCondition& condition) const {
  struct State {
    std::shared_ptr<cranwork::Stage> stage;
    bool isFire = false;
  };
  // Both predicates share this state: a report by either one silences the ascend button's
  // predicate from then on.
  const auto state = std::make_shared<State>(State{.stage = condition.stage()});
  condition.MetWhen<AscendButtonDispatchEvent>([state](const auto&) {
    if (!state->stage || !state->stage->CanAscend() || state->isFire) return false;
    return state->isFire = true;
  });
  condition.MetWhen<cranwork::StageInitializedEvent>([this, state](const cranwork::StageInitializedEvent& event) {
    const auto stage = event.stage();
    if (!stage || stage->staticDataId() != _stageId) return false;
    // Kept even if the stage cannot be left yet, so that a later press of the ascend button is
    // judged against it.
    state->stage = stage;
    if (!stage->CanAscend()) return false;
    return state->isFire = true;
  });
}

void OrvikCreatedGoalActivationConditionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_goalId", _goalId);
}

void OrvikCreatedGoalActivationConditionData::Watch(cranwork::PlotPointActivationCondition& condition) const {
  condition.MetWhen<cranwork::CreateGoalPlayerEvent>(
      [this](const auto& event) { return event.goal && event.goal->goalData().id() == _goalId; });
}

void OrvikGeneratorReadyToCollectActivationConditionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_generatorId", _generatorId);
}

void OrvikGeneratorReadyToCollectActivationConditionData::Watch(
    cranwork::PlotPointActivationCondition& condition) const {
  // The first generator made from the record to be initialized is the one watched.
  const auto watched = std::make_shared<std::shared_ptr<cranwork::GeneratorEntity>>();
  condition.MetWhen<cranwork::GeneratorInitializedEvent>([this, watched](const auto& event) {
    const auto generator = event.generatorEntity();
    if (*watched || !generator || generator->generatorData().id() != _generatorId) return false;
    *watched = generator;
    // A generator that cannot collect yet is still watched, and the predicate below reports it
    // later.
    return generator->CanCollect();
  });
  condition.MetWhen<cranwork::GeneratorStateChangedEvent>([watched](const auto& event) {
    return *watched && event.currentState == cranwork::GeneratorStateType::WaitToCollect && (*watched)->CanCollect();
  });
}

}  // namespace qf::game
