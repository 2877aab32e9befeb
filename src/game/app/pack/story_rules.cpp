/*
 * Checks that each story scene is complete and that the stages of the game can come to an end.
 * Scenes are first checked one by one for frames, actions, costumes and expressions. Then the
 * stages that have an ending are gathered, from the closing scenes that the game data ties to them
 * and from the live events, and each stage that is not among them is a fault. Records refer to
 * each other by id, so each link is followed by a search for that id and the expected type.
 */
#include "game/app/pack/story_rules.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "base/text.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/stage.h"
#include "game/story/story_actions.h"
#include "game/story/story_data.h"

namespace qf::game {
namespace {

using Faults = std::vector<std::string>;

// A record must match in both type and id, so one of another type with the same id is passed over,
// as is a null entry. The answer points into `records`, or is null when nothing matches.
template <class T, class Records>
const T* Find(const Records& records, std::string_view id) {
  for (const auto& record : records) {
    if (const auto* typed = dynamic_cast<const T*>(record.get()); typed && typed->id() == id) return typed;
  }
  return nullptr;
}

void CheckScene(const std::string& id, const PlotPoints& scene, const PlotPointApprovedActors& approved,
                Faults& faults) {
  // Takes an optional cause, so that the answers of the approval checks can be passed straight in;
  // an empty one adds nothing.
  const auto fault = [&](const std::optional<std::string>& cause) {
    if (cause) faults.push_back(Format("story/{0}.json: {1}", id, *cause));
  };
  const auto* sequence = Find<cranwork::PlotPointSequenceData>(scene.sequences, id);
  if (!sequence || sequence->_frameIds.empty()) return fault("no sequence with frames has the file's name");

  for (const std::string& frameId : sequence->_frameIds) {
    // A scene of the framework's own records, as its editor writes them, is for the framework's player.
    const auto* anyFrame = Find<cranwork::IPlotPointFrameData>(scene.frames, frameId);
    // A missing frame ends the check of the scene, while a missing action is noted and the search
    // goes on.
    if (!anyFrame) return fault("there is no frame " + frameId);
    for (const std::string& actionId : anyFrame->_actionIds) {
      if (!Find<cranwork::IPlotPointActionData>(scene.actions, actionId)) fault("there is no action " + actionId);
    }
    const auto* frame = dynamic_cast<const OrvikPlotPointFrameData*>(anyFrame);
    if (!frame) continue;
    for (const auto& actor : frame->_imageActorData) {
      // Empty places, nameless actors and the narrator have no looks to approve.
      if (!actor || actor->_name.empty() || actor->isNarrator()) continue;
      // Only the part before the first dot is checked: "coat.red" is looked up as "coat", and a
      // name without a dot as a whole.
      fault(approved.CheckCostume(actor->_name, actor->_costume.substr(0, actor->_costume.find('.')), id));
      fault(approved.CheckExpression(actor->_name, actor->_animation, id));
    }
  }
}

/// The fight on a frame before the last, and the next stage on the last.
bool EndsStage(const std::string& id, const PlotPoints& scene) {
  const auto* sequence = Find<cranwork::PlotPointSequenceData>(scene.sequences, id);
  if (!sequence) return false;
  bool fights = false;
  bool goesOn = false;
  for (const std::string& frameId : sequence->_frameIds) {
    const auto* frame = Find<OrvikPlotPointFrameData>(scene.frames, frameId);
    // One frame that is missing, or is not of the game's own type, rules the whole scene out as an
    // ending.
    if (!frame) return false;
    for (const std::string& actionId : frame->_actionIds) {
      // Compares places in the list and not the ids, so that a frame shown twice is the last one
      // only where it really stands last. A fight on the last frame does not count, nor does a
      // next stage on an earlier one.
      if (&frameId == &sequence->_frameIds.back()) {
        goesOn = goesOn || Find<OrvikNextStagePlotPointActionData>(scene.actions, actionId);
      } else if (IsBossFightActionId(actionId)) {
        fights = fights || Find<OrvikBossFightPlotPointActionData>(scene.actions, actionId);
      }
    }
  }
  return fights && goesOn;
}

/// The last stage of the main game has no fight: its story ends with the warning that comes with the second goal
/// claimed beyond those required, so it needs that many goals.
void CheckLastStage(std::span<const std::shared_ptr<Record>> gameData, Faults& faults) {
  for (const auto& record : gameData) {
    const auto* content = dynamic_cast<const cranwork::ContentData*>(record.get());
    // The content of live events is passed over, since those end on their clock.
    if (!content || dynamic_cast<const cranwork::EventContentData*>(content) || content->_stageIds.empty()) continue;
    const auto* stage = Find<cranwork::StageData>(gameData, content->_stageIds.back());
    if (!stage) continue;
    std::size_t goals = 0;
    // The goals of all sequences count together, however they are divided.
    for (const auto& sequence : stage->_goalDataSequences) goals += sequence._goalIds.size();
    // With 10 goals required, 12 are enough and 11 are a fault. `cmp_less` compares correctly even
    // if one side is signed.
    if (std::cmp_less(goals, stage->_numberOfGoalsRequired + 2)) {
      faults.push_back(Format("{0}: the last stage needs two goals beyond the {1} required, for its story to end",
                              stage->id(), stage->_numberOfGoalsRequired));
    }
  }
}

}  // namespace

Faults CheckStory(const AuthoredStory& story, std::span<const std::shared_ptr<Record>> gameData) {
  Faults faults;
  for (const auto& [id, scene] : story.scenes) CheckScene(id, scene, story.approved, faults);

  // May hold a stage more than once; the check below just asks whether it is there.
  std::vector<std::string> stagesThatEnd;
  for (const auto& record : gameData) {
    const auto* collection = dynamic_cast<const cranwork::PlotPointSequenceCollectionData*>(record.get());
    if (!collection) continue;
    for (const auto& [conditionId, sceneId] : collection->_activators) {
      const auto scene = story.scenes.find(sceneId);
      if (scene == story.scenes.end()) {
        // A scene that does not exist is a fault whatever its condition, but only one that starts
        // on the confirmed ascension can close its stage.
        faults.push_back(Format("{0}: there is no story/{1}.json", collection->id(), sceneId));
      } else if (Find<OrvikAscensionConfirmedActivationConditionData>(gameData, conditionId) &&
                 EndsStage(sceneId, scene->second)) {
        stagesThatEnd.push_back(collection->_associatedStageId);
      }
    }
  }
  // A live event has no boss: it ends on its clock.
  for (const auto& record : gameData) {
    if (const auto* event = dynamic_cast<const cranwork::EventContentData*>(record.get())) {
      stagesThatEnd.insert(stagesThatEnd.end(), event->_stageIds.begin(), event->_stageIds.end());
    }
  }
  // A pass of its own, after all endings are gathered, because a stage may stand before the
  // records that end it.
  for (const auto& record : gameData) {
    const auto* stage = dynamic_cast<const cranwork::StageData*>(record.get());
    if (stage && std::ranges::count(stagesThatEnd, stage->id()) == 0) {
      faults.push_back(stage->id() + ": no closing scene has the boss fight and, on its last frame, the next stage");
    }
  }
  CheckLastStage(gameData, faults);
  return faults;
}

}  // namespace qf::game
