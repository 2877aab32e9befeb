#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/motion/tween.h"
#include "engine/scene/component.h"

namespace qf {
class CanvasGroup;
class Image;
class SceneLoad;
class Slider;
class Text;
}  // namespace qf

namespace qf::game {

struct ActiveContent;
class AssetService;
class ContentResourcesManager;
class I18N;

/// Work whose progress the loading screen shows.
class ILoadingProgress {
 public:
  virtual ~ILoadingProgress() = default;

  [[nodiscard]] virtual bool IsDone() const = 0;
  /// From 0 to 1.
  [[nodiscard]] virtual float Progress() const = 0;
  /// A finished text.
  [[nodiscard]] virtual std::string DisplayMessage() const = 0;
};

enum class LoadingScreenStates { Initial, BetweenStages, Event };

struct LoadingScreenControllerData {
  LoadingScreenStates state = LoadingScreenStates::Initial;
  /// Followed for as long as its owner keeps it. With one, the screen appears without fading.
  std::weak_ptr<const ILoadingProgress> loadingOperation;
};

/// Not for the application's first load.
/// Sent by `LoadingScreen`.
struct OnLoadingStartedSignal {};
/// Once the screen has faded out.
/// Sent by `LoadingScreen`.
struct OnLoadingEndedSignal {};

/// Covers every change of scene. There is one, in the application's container, and it outlives the scenes.
class LoadingScreen final : public Component {
 public:
  void Describe(Fields& f) override;

  void Show(LoadingScreenControllerData data, bool hasProgress = false);
  /// Fades in, then loads the scene. The screen stays up until "Game" has been loaded.
  void ShowScreenAndLoadScene(LoadingScreenStates screenState, std::string sceneName);
  /// Fades out once the load is done. When the screen is not up, nothing happens and `onComplete` is not called.
  void ProcessAsyncOperationAndHideScreen(std::shared_ptr<const SceneLoad> load,
                                          std::function<void()> onComplete = nullptr);

  [[nodiscard]] bool IsShown() const { return node().activeSelf(); }
  void ActiveProgressBar(bool show);
  void SetProgress(float progress, std::string_view message, bool animated = false);
  void FadeInScreen();
  void FadeOutScreen();

 private:
  void OnFrame() override;
  [[nodiscard]] Node& PrepareLook(LoadingScreenStates state);
  Routine LoadScene(LoadingScreenStates screenState, std::string sceneName);
  Routine HideAfter(std::shared_ptr<const SceneLoad> load, std::function<void()> onComplete);

  Handle<CanvasGroup> m_canvasGroup;
  Handle<Node> m_initialLook;
  Handle<Node> m_inGameLook;
  Handle<Node> m_eventLook;
  Handle<Slider> m_slider;
  Handle<Text> m_message;
  Handle<Image> m_inGameBackground;
  Handle<Image> m_inGameLabel;
  Handle<Image> m_eventBackground;

  Injected<I18N> m_i18n{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<AssetService> m_assetService{this};
  Injected<ContentResourcesManager> m_contentResources{this};
  std::weak_ptr<const ILoadingProgress> m_loadingOperation;
  Tween m_fadeIn;
  Tween m_fadeOut;
  RoutineHandle m_hiding;
  bool m_hasRevealedGame = false;
};

}  // namespace qf::game
