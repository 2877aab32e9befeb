#pragma once

#include <string>

#include "cranwork/runtime/event.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class CanvasGroup;
}

namespace qf::cranwork {
class Content;
class IEventManager;
}  // namespace qf::cranwork

// The cards that open and close a stage.
namespace qf::game {

class AssetService;
class AudioManager;
class ExplosionManager;
class I18N;
class UIMenuButtons;

/// The player has tapped the opening card away.
struct OrvikStageOpeningEndEvent final : cranwork::IEvent {
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<OrvikStageOpeningEndEvent>; }
};

/// Names the current stage.
class SeasonOpeningScreen final : public UIScreen {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeShow() override;
  void OnClickContinue();

  Handle<Text> m_title;
  Handle<Text> m_description;
  Handle<Button> m_continueButton;
  Handle<CanvasGroup> m_canvasGroup;
  Injected<I18N> m_i18n{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
};

struct MementosRewardScreenData {
  std::string stageId;
  std::string mementoResource;
  /// Once the memento has landed.
  Action afterExplosionAction;
};

/// Hands over a finished stage's memento, which then flies to its tab.
class MementosRewardScreen final : public UIScreenWith<MementosRewardScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeHide() override;

  Handle<Text> m_title;
  Handle<Image> m_picture;
  Handle<Button> m_collectButton;
  std::string m_soundEvent;
  Vec2 m_explosionSize;
  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<ExplosionManager> m_explosions{this};
  Injected<UIMenuButtons> m_menu{this};
};

struct StoryEndScreenData {
  /// Once the card has faded away.
  Action onContinue;
};

/// Closes the main story, for now, and tells what there is still to do meanwhile.
class StoryEndScreen final : public UIScreenWith<StoryEndScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void OnClickContinue();

  Handle<Button> m_continueButton;
  Handle<CanvasGroup> m_canvasGroup;
  std::string m_soundEvent;
  Injected<AudioManager> m_audioManager{this};
};

/// A plain card between scenes, for taking pictures of them. Nothing in the game opens it.
class PlotPointScreenshotsTransitionScreen final : public UIScreen {
 public:
  void Describe(Fields& f) override;
  /// The index is shown as it is.
  void SetData(int sceneIndex);

 private:
  Handle<Text> m_sceneTitle;
};

}  // namespace qf::game
