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

  /// With a new id, and nothing in it.
  [[nodiscard]] static std::shared_ptr<PlotPointFrameData> Create();
  /// With a new id, and a copy of each of the actors of `other`.
  [[nodiscard]] static std::shared_ptr<PlotPointFrameData> CopyOf(const PlotPointFrameData& other);

  /// Pictures, then texts, then bubbles.
  [[nodiscard]] ActorRecords actors() const override;
  [[nodiscard]] ActorRecords CombineActors() const { return actors(); }
  void Describe(Fields& f) override;

  void SetScenery(TemplateRef scenery) { _sceneryTemplate = std::move(scenery); }
  void SetPanPosition(Vec2 position) { _panPosition = position; }
  /// To the list of its kind; a record of another kind is ignored.
  void AddActor(const std::shared_ptr<const IPlotPointActorData>& actor);
  /// The first time it is in the list of its kind.
  void DeleteActor(const std::shared_ptr<const IPlotPointActorData>& actor);
  void ClearActors();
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
