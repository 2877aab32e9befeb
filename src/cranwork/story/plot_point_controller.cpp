#include "cranwork/story/plot_point_controller.h"

#include "cranwork/story/plot_point_action.h"

namespace qf::cranwork {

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
  const bool wasPlaying = isPlaying();
  BasePlotPointController::Play();
  if (isPlaying() && !wasPlaying) ExecuteAction(0);
}

void PlotPointController::ShowFrame() {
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
  if (isOnLastFrame()) return FinishSequence();

  const int next = currentFrameIndex() + 1;
  if (isRunningActions()) {
    SkipActions(next);
    if (!dynamic_cast<const NextFramePlotPointAction*>(currentActions().back().get())) return;
  }
  SetFrameIndex(next);
}

}  // namespace qf::cranwork
