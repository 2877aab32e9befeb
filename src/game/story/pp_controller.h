#pragma once

#include "cranwork/story/base_plot_point_controller.h"
#include "engine/motion/tween.h"
#include "game/story/story_data.h"

namespace qf::game {

class AssetService;
class AudioManager;
class MementoController;
class OrvikPlotPointBackground;
class OrvikPlotPointImageActor;
class OverlayController;

/// The game's story player. It fades between backgrounds; over the town, figures slide in and out instead.
class PPController final : public cranwork::BasePlotPointController {
 public:
  /// The seconds of the fade into and out of a scene.
  static constexpr float kFadeSeconds = 0.4f;

  void Describe(Fields& f) override;

  void Cleanup() override;
  /// Ignored while a frame's actions run, except on the last frame.
  void HandleContinueButtonClick() override;
  /// For actions that show screens of their own.
  void SetInteractableContinueButton(bool interactable);

  /// Puts the scene behind the screens, for an action that plays out on several of them.
  void SetCovered(bool covered);
  /// Once no scene is left to play: the view fades back to the town, whose ambience plays again unless muted.
  void FadeBackToTown();

  /// Throws for a frame that is not the game's kind.
  [[nodiscard]] const OrvikPlotPointFrameData& currentFrame() const { return gameFrame(currentFrameIndex()); }
  [[nodiscard]] OrvikPlotPointBackground* background() const { return m_background.get(); }
  /// The pan position that centres the view on that pan point, or else on "Center".
  [[nodiscard]] Vec2 PanPositionFor(std::string_view key) const;

  /// The back key is ignored meanwhile.
  bool IsTransitioning = false;

 private:
  void OnCreated() override;
  void OnFrame() override;
  void ShowFrame() override;
  void OnActionExecuted(const cranwork::BasePlotPointAction& action) override;
  void ReleaseActors() override;

  [[nodiscard]] const OrvikPlotPointFrameData& gameFrame(int index) const;
  void SetFrameElements(const TemplateRef& scenery);
  void SlideIn(OrvikPlotPointImageActor& figure);
  [[nodiscard]] Tween SlideOut(OrvikPlotPointImageActor& figure) const;
  void SlideEverybodyOut();

  TemplateRef m_imageActor;
  TemplateRef m_speechBubbleActor;
  std::string m_defaultScenery;
  Handle<Node> m_blackSafeBackground;
  float m_slideAnimDuration = 0.8f;
  float m_slideInAnimDistance = 100;
  Ease m_slideInAnimEase = Ease::OutQuart;
  float m_slideOutAnimDistance = 250;
  Ease m_slideOutAnimaEase = Ease::InQuart;
  float m_transitionDuration = 0.8f;

  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<OverlayController> m_overlay{this};
  Injected<MementoController> m_mementoController{this};

  Handle<OrvikPlotPointBackground> m_background;
  std::string m_currentScenery;
  /// A press of the back key that has closed a dialog, and so freed the button, does not count a second time.
  std::int64_t m_frameButtonChanged = -1;
  /// Owns the transitions and slides of the frame, so that none outlives it.
  Lifetime m_whileOnFrame;
};

}  // namespace qf::game
