#pragma once

#include "cranwork/story/base_plot_point_controller.h"
#include "cranwork/story/basic_actors.h"

namespace qf::cranwork {

/// A frame of the framework's own player.
struct PlotPointFrameData final : IPlotPointFrameData {
  /// None shows no scenery.
  TemplateRef _sceneryTemplate;
  Vec2 _panPosition;
  std::vector<std::shared_ptr<const PlotPointImageActorData>> _imageActorData;
  std::vector<std::shared_ptr<const PlotPointTextActorData>> _textActorData;
  std::vector<std::shared_ptr<const PlotPointSpeechBubbleActorData>> _speechBubbleActorData;

  [[nodiscard]] ActorRecords actors() const override;
};

/// The plainest player, for tools and for a game without one of its own: it cuts from frame to frame.
class PlotPointController : public BasePlotPointController {
 public:
  void Describe(Fields& f) override;

  /// Starts on the current frame's actions.
  void Play() override;
  /// Skips the actions that are running, or else moves on. On the last frame, every click announces the end.
  void HandleContinueButtonClick() override;

 protected:
  void ShowFrame() override;

 private:
  TemplateRef _imageActor;
  TemplateRef _textActor;
  TemplateRef _speechBubbleActor;
};

}  // namespace qf::cranwork
