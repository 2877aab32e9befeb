/*
 * Moves the player through stages, goals and event milestones from the debug panel. SetStage
 * rewrites the saved stage and reloads, while the goal and milestone actions work on the running
 * content by sending progress events or adding currency. The two loops that complete everything
 * compare a saved count or index before and after each round, and stop when it has not moved.
 */
#include "cranwork/progression/stage.h"

#include <algorithm>

#include "base/error.h"
#include "base/log.h"
#include "base/random.h"
#include "base/text.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/serializer.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"

namespace qf::game {
namespace {

struct StageOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void SetStage();
  [[nodiscard]] int FindGoalPosition(int nth) const;
  void CompleteNthGoal(int nth, std::string_view missing);
  void CompleteAllGoals();
  /// Inside a live event: the currency that completes the active milestone. False when none is left or it moved none.
  bool CompleteMilestone();

  std::string stageIndex = "1";
};

using Row = OptionRow<StageOptions>;
constexpr Row kRows[] = {
    {.name = "StageIndex", .kind = DebugKind::Integer, .text = &StageOptions::stageIndex},
    {"SetStage", [](StageOptions& g) { g.SetStage(); }},
    {"CompleteFirstGoal", [](StageOptions& g) { g.CompleteNthGoal(0, "No goals found"); }},
    {"CompleteSecondGoal", [](StageOptions& g) { g.CompleteNthGoal(1, "Second goal not found"); }},
    {"CompleteThirdGoal", [](StageOptions& g) { g.CompleteNthGoal(2, "Third goal not found"); }},
    {"CompleteAllGoals", [](StageOptions& g) { g.CompleteAllGoals(); }},
    {"CompleteMilestone", [](StageOptions& g) { g.CompleteMilestone(); }},
    {"CompleteAllMilestones",
     [](StageOptions& g) {
       // Each round must move the track on, or the loop would never end.
       while (g.CompleteMilestone()) {
       }
     }},
};

void StageOptions::SetStage() {
  Container& scene = game.scene();
  const auto number = ParseNumber<int>(Trim(stageIndex));
  // Text that is no stage number throws, whereas a number with no stage behind it is logged
  // further down.
  if (!number || *number < 1) throw Error(Format("[DebugOptions.SetStage] Invalid stage number {0}", stageIndex));
  const std::string id = DebugOptions::StageId(*number);
  LogInfo("[DebugOptions.SetStage] Goingo to {0}", id);
  // The stage is looked up before anything is written, so that an unknown id never reaches the
  // save.
  if (!scene.Resolve<cranwork::IStaticDataManager>().HasData<cranwork::StageData>(id))
    return LogError("[DebugOptions.SetStage] Stage with ID {0} doesn't exist", id);
  scene.Resolve<cranwork::Content>().contentSavedData().SetCurrentStageId(id);
  // The save is written out before the reload, so that the new stage is there to be read when the
  // game starts again.
  scene.Resolve<cranwork::ISerializer>().SerializeDirty();
  game.Reload();
}

// Turns a count of filled slots, starting at 0, into a slot index, or gives -1 without a stage or
// enough goals. With slots {empty, A, B} and nth 1, slot 0 is skipped, A is number 0 and B is
// number 1, so the result is 2.
int StageOptions::FindGoalPosition(int nth) const {
  const auto& stage = game.scene().Resolve<cranwork::Content>().currentStage();
  if (!stage) return -1;
  int seen = 0;
  const auto& goals = stage->activeGoals();
  for (std::size_t slot = 0; slot < goals.size(); ++slot) {
    if (!goals[slot]) continue;
    if (seen++ == nth) return static_cast<int>(slot);
  }
  return -1;
}

void StageOptions::CompleteNthGoal(int nth, std::string_view missing) {
  const int position = FindGoalPosition(nth);
  // Past this line there is a current stage and a filled slot at the position, so the pointers
  // below need no further check.
  if (position < 0) return LogError(missing);
  Container& scene = game.scene();
  const auto& stage = scene.Resolve<cranwork::Content>().currentStage();
  const auto goal = stage->activeGoals().at(static_cast<std::size_t>(position));
  // This brings the goal to its own target but does not claim it, unlike CompleteAllGoals. The
  // claim is left to the player.
  scene.Resolve<cranwork::IEventManager>().SendFor<cranwork::SetGoalProgressPlayerEvent>(
      goal, goal, goal->goalSavedData().targetProgression());
  game.HidePanel();
}

void StageOptions::CompleteAllGoals() {
  Container& scene = game.scene();
  const auto& stage = scene.Resolve<cranwork::Content>().currentStage();
  if (!stage) return LogError("[DebugOptions].[CompleteAllGoals] No goals.");
  // A stage whose first generator has no units yet is given one before the goals are worked
  // through.
  if (const auto& generators = stage->generatorEntities();
      !generators.empty() && generators.front()->generatorEntitySavedData().generatorUnit() == 0)
    generators.front()->IncrementGeneratorUnit(1);
  const int required = stage->stageData()._numberOfGoalsRequired;
  while (stage->stageSavedData().GetNumberOfCompletedGoals() < required) {
    // The list is built anew each round because claiming may change the active goals. It holds
    // shared pointers, so the drawn goal stays alive while it is claimed.
    std::vector<std::shared_ptr<cranwork::Goal>> slots;
    for (const auto& goal : stage->activeGoals()) {
      if (goal) slots.push_back(goal);
    }
    // No slots at all and slots that are all empty are told apart only for the log; both end the
    // loop, as there is nothing to draw from.
    if (stage->activeGoals().empty()) {
      LogError("[DebugOptions].[CompleteAllGoals] No goals.");
      break;
    }
    if (slots.empty()) {
      LogError("[DebugOptions].[CompleteAllGoals] No valid goal.");
      break;
    }
    // With 3 goals, a draw of 0.7 gives 2.1 and so index 2. The min below keeps the index in range
    // should the product ever reach the size.
    const auto pick = static_cast<std::size_t>(game.app().random().NextDouble() * static_cast<double>(slots.size()));
    const auto drawn = slots[std::min(pick, slots.size() - 1)];
    const int before = stage->stageSavedData().GetNumberOfCompletedGoals();
    scene.Resolve<cranwork::IEventManager>().SendFor<cranwork::SetGoalProgressPlayerEvent>(
        drawn, drawn, drawn->goalSavedData().targetProgression());
    // The goal must stand at its target before the claim, so the progress event goes first.
    stage->ClaimGoal(*drawn);
    // A claim that counts nothing would repeat for ever.
    if (stage->stageSavedData().GetNumberOfCompletedGoals() <= before) {
      LogError("[DebugOptions].[CompleteAllGoals] A claimed goal did not count; stopping.");
      break;
    }
  }
  game.HideTutorialPointer();
  game.HidePanel();
}

bool StageOptions::CompleteMilestone() {
  Container& scene = game.scene();
  auto* event = dynamic_cast<cranwork::EventContent*>(&scene.Resolve<cranwork::Content>());
  // Content without milestones gives a quiet false, and so does the end of the track below. That
  // is how CompleteAllMilestones finishes normally without logging an error.
  if (!event) return false;
  const int index = event->eventContentSavedData().milestoneIndex();
  const auto& milestones = event->milestones();
  if (index < 0 || index >= static_cast<int>(milestones.size())) return false;
  const auto& milestone = *milestones[static_cast<std::size_t>(index)];
  // Only the gap is added: with a target of 100 and progress at 30, the player gets 70. When
  // nothing is missing, no currency is given and the index check alone decides.
  const double missing = milestone.targetProgression() - milestone.milestoneSavedData().progress();
  if (missing > 0) {
    scene.Resolve<cranwork::CurrencyManager>().AddCurrencyAmount(milestone.milestoneData()._currencyId, missing);
  }
  // The saved index must have moved by the time AddCurrencyAmount returns; a milestone that
  // completes later would count here as not completed.
  if (event->eventContentSavedData().milestoneIndex() > index) return true;
  LogError("[DebugOptions.CompleteMilestone] Milestone {0} did not complete; stopping", index);
  return false;
}

}  // namespace

const OptionGroupKind& StageGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Stage & Goals");
  return kKind;
}

}  // namespace qf::game
