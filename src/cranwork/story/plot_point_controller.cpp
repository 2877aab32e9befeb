/*
 * Builds and edits frame records, and plays them by cutting from one to the next. Showing a frame
 * sets the scenery and the pan position, releases the actors of the frame before, and then places
 * one for each record in turn. A click on the continue button skips running actions or moves on by
 * one frame, and on the last frame it finishes the sequence instead.
 */
#include "cranwork/story/plot_point_controller.h"

#include "cranwork/story/plot_point_action.h"

namespace qf::cranwork {
std::shared_ptr<PlotPointFrameData> PlotPointFrameData::Create() {
  auto frame = std::make_shared<PlotPointFrameData>();
  frame->_id = NewPlotPointId();
  return frame;
}

std::shared_ptr<PlotPointFrameData> PlotPointFrameData::CopyOf(const PlotPointFrameData& other) {
  // `Create` gives the copy an id of its own. Actions are copied as ids, so both frames name the
  // same action records, while the actor records are cloned.
  auto frame = Create();
  frame->_sceneryTemplate = other._sceneryTemplate;
  frame->_panPosition = other._panPosition;
  frame->_actionIds = other._actionIds;
  frame->_imageActorData = CloneActors(other._imageActorData);
  frame->_textActorData = CloneActors(other._textActorData);
  frame->_speechBubbleActorData = CloneActors(other._speechBubbleActorData);
  return frame;
}

void PlotPointFrameData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_sceneryTemplate", _sceneryTemplate);
  f("_panPosition", _panPosition);
  f("_actionIds", _actionIds);
  f("_imageActorData", _imageActorData);
  f("_textActorData", _textActorData);
  f("_speechBubbleActorData", _speechBubbleActorData);
}

void PlotPointFrameData::AddActor(const std::shared_ptr<const IPlotPointActorData>& actor) {
  AddToListOfKind(actor, _imageActorData, _textActorData, _speechBubbleActorData);
}

void PlotPointFrameData::DeleteActor(const std::shared_ptr<const IPlotPointActorData>& actor) {
  RemoveFromListOfKind(actor, _imageActorData, _textActorData, _speechBubbleActorData);
}

void PlotPointFrameData::ClearActors() {
  _imageActorData.clear();
  _textActorData.clear();
  _speechBubbleActorData.clear();
}

ActorRecords PlotPointFrameData::actors() const {
  ActorRecords all(_imageActorData.begin(), _imageActorData.end());
  all.insert(all.end(), _textActorData.begin(), _textActorData.end());
  all.insert(all.end(), _speechBubbleActorData.begin(), _speechBubbleActorData.end());
  return all;
}

void PlotPointController::Describe(Fields& f) {
  BasePlotPointController::Describe(f);
  f("_imageActor", _imageActor);
  f("_textActor", _textActor);
  f("_speechBubbleActor", _speechBubbleActor);
}

void PlotPointController::Play() {
  // Read before the base call, so that only the change to playing starts action 0. A second `Play`
  // while playing does not start the actions over.
  const bool wasPlaying = isPlaying();
  BasePlotPointController::Play();
  if (isPlaying() && !wasPlaying) ExecuteAction(0);
}

void PlotPointController::ShowFrame() {
  // Casting a reference throws `std::bad_cast` when the frame is of another class.
  const auto& shown = dynamic_cast<const PlotPointFrameData&>(frame(currentFrameIndex()));
  SetScenery(shown._sceneryTemplate);
  SetPanPosition(shown._panPosition);
  ReleaseActors();
  for (const auto& data : shown.actors()) {
    const bool isImage = dynamic_cast<const PlotPointImageActorData*>(data.get()) != nullptr;
    const bool isText = dynamic_cast<const PlotPointTextActorData*>(data.get()) != nullptr;
    PlaceActor(data, isImage ? *_imageActor : isText ? *_textActor : *_speechBubbleActor);
  }
  OnFrameShown();
}

void PlotPointController::HandleContinueButtonClick() {
  if (!sequence()) return;
  // Tested before anything is skipped, so on the last frame a click ends the sequence even while
  // actions are running.
  if (isOnLastFrame()) return FinishSequence();

  const int next = currentFrameIndex() + 1;
  if (isRunningActions()) {
    SkipActions(next);
    // If the list of actions ends with a next-frame action, the same click also moves on.
    // Otherwise it has only skipped the actions, and the next frame takes another click.
    if (!dynamic_cast<const NextFramePlotPointAction*>(currentActions().back().get())) return;
  }
  SetFrameIndex(next);
}

}  // namespace qf::cranwork
