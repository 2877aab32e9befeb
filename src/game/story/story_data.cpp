/*
 * Holds the bodies of the story's records: the figures and speech bubbles of a frame, the frame
 * itself, the tie between a sequence and a stage, and two activation conditions. Each Describe
 * passes its fields by name to the visitor it is given. A frame keeps its actors in two lists by
 * kind; editing goes through those lists, while actors() builds one joined list for readers. The
 * conditions hold no progress themselves: Watch tells the condition it is handed which event to
 * wait for.
 */
#include "game/story/story_data.h"

#include "base/text.h"
#include "cranwork/story/story_events.h"
#include "game/model/game_events.h"

namespace qf::game {

// The size test comes first, as an id without a dot has no second part. "intro.bossfight.1"
// passes; "bossfight" alone and "intro.BossFight" do not.
bool IsBossFightActionId(std::string_view actionId) {
  const auto parts = Split(actionId, '.');
  return parts.size() > 1 && parts[1] == "bossfight";
}

bool OrvikPlotPointImageActorData::isOnStage() const {
  // Case and surrounding spaces do not count, so " None " is off stage just as an empty position
  // is.
  return !_position.empty() && !EqualsIgnoreCase(Trim(_position), "none");
}

void OrvikPlotPointImageActorData::Describe(Fields& f) {
  f("_name", _name);
  f("_costume", _costume);
  f("_animation", _animation);
  f("_position", _position);
  f("_flip", _flip);
}

std::shared_ptr<cranwork::IPlotPointActorData> OrvikPlotPointImageActorData::Clone() const {
  return std::make_shared<OrvikPlotPointImageActorData>(*this);
}

void OrvikPlotPointSpeechBubbleActorData::I18NText::Describe(Fields& f) {
  f("_english", _english);
  f("_portuguese", _portuguese);
}

void OrvikPlotPointSpeechBubbleActorData::Describe(Fields& f) {
  f("_position", _position);
  f("_speechType", _speechType);
  f("_text", _text);
}

std::shared_ptr<cranwork::IPlotPointActorData> OrvikPlotPointSpeechBubbleActorData::Clone() const {
  return std::make_shared<OrvikPlotPointSpeechBubbleActorData>(*this);
}

std::shared_ptr<OrvikPlotPointFrameData> OrvikPlotPointFrameData::Create() {
  auto frame = std::make_shared<OrvikPlotPointFrameData>();
  frame->_id = cranwork::NewPlotPointId();
  return frame;
}

void OrvikPlotPointFrameData::AddActor(const std::shared_ptr<const cranwork::IPlotPointActorData>& actor) {
  AddToListOfKind(actor, _imageActorData, _speechBubbleActorData);
}

void OrvikPlotPointFrameData::DeleteActor(const std::shared_ptr<const cranwork::IPlotPointActorData>& actor) {
  RemoveFromListOfKind(actor, _imageActorData, _speechBubbleActorData);
}

void OrvikPlotPointFrameData::ClearActors() {
  _imageActorData.clear();
  _speechBubbleActorData.clear();
}

// The match is exact and the first one wins. The pointer stays owned by the list, so don't keep it
// past a change to the frame's actors.
const OrvikPlotPointImageActorData* OrvikPlotPointFrameData::GetActor(std::string_view name) const {
  for (const auto& actor : _imageActorData) {
    if (actor && actor->_name == name) return actor.get();
  }
  return nullptr;
}

cranwork::ActorRecords OrvikPlotPointFrameData::actors() const {
  cranwork::ActorRecords all(_imageActorData.begin(), _imageActorData.end());
  all.insert(all.end(), _speechBubbleActorData.begin(), _speechBubbleActorData.end());
  // Works on the joined copy, so empty entries stay in the frame's own lists. Two figures, one of
  // them null, and one bubble give two records.
  std::erase(all, nullptr);
  return all;
}

void OrvikPlotPointFrameData::Describe(Fields& f) {
  // This override replaces the base's, so the base's own fields are only described through this
  // call.
  IPlotPointData::Describe(f);
  f("_sceneryTemplate", _sceneryTemplate);
  f("_panPosition", _panPosition);
  f("_actionIds", _actionIds);
  f("_imageActorData", _imageActorData);
  f("_speechBubbleActorData", _speechBubbleActorData);
}

void OrvikPlotPointStageData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_plotPointSequenceId", _plotPointSequenceId);
  f("_associatedStageId", _associatedStageId);
  f("_playOnMemento", _playOnMemento);
}

void OrvikAscensionConfirmedActivationConditionData::Watch(cranwork::PlotPointActivationCondition& condition) const {
  condition.MetBy<AscensionConfirmedEvent>();
}

void OrvikPlotPointCompletedActivationConditionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_plotPointSequenceId", _plotPointSequenceId);
}

void OrvikPlotPointCompletedActivationConditionData::Watch(cranwork::PlotPointActivationCondition& condition) const {
  // The lambda holds this record by pointer and reads the id when an event comes, so the record
  // must outlive the watching.
  condition.MetWhen<cranwork::PlotPointSequenceEndedEvent>(
      [this](const auto& event) { return event.sequenceData->id() == _plotPointSequenceId; });
}

}  // namespace qf::game
