/*
 * Covers a change of scene with one of three looks, shows progress and uncovers the game again.
 * ShowScreenAndLoadScene starts LoadScene, which calls Show, waits for the fade and follows the
 * scene's load; it leaves the screen up, and ProcessAsyncOperationAndHideScreen takes it down once
 * the given load is done. Show can also follow an operation, which OnFrame polls. The tweens and
 * the hiding routine are kept as members, so that a new Show can cut short a hiding in progress.
 */
#include "game/ui/loading/loading_screen.h"

#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/ui/input.h"
#include "engine/ui/slider.h"
#include "game/model/active_content.h"
#include "game/model/content_resources.h"
#include "game/services/asset_service.h"
#include "game/services/i18n.h"

namespace qf::game {
namespace {

constexpr float kFadeInSeconds = 0.3f;
constexpr float kFadeOutSeconds = 0.5f;
constexpr float kProgressSeconds = 0.4f;

}  // namespace

void LoadingScreen::Describe(Fields& f) {
  f("m_canvasGroup", m_canvasGroup);
  f("m_initialLook", m_initialLook);
  f("m_inGameLook", m_inGameLook);
  f("m_eventLook", m_eventLook);
  f("m_slider", m_slider);
  f("m_message", m_message);
  f("m_inGameBackground", m_inGameBackground);
  f("m_inGameLabel", m_inGameLabel);
  f("m_eventBackground", m_eventBackground);
}

void LoadingScreen::Show(LoadingScreenControllerData data, bool hasProgress) {
  // A load that begins while the last one is fading out must not be uncovered by it.
  m_hiding.Stop();
  if (m_fadeOut.isActive()) m_canvasGroup->SetAlpha(1);
  m_fadeOut.Kill();

  m_loadingOperation = std::move(data.loadingOperation);
  const Node& chosen = PrepareLook(data.state);
  for (const auto& look : {m_initialLook, m_inGameLook, m_eventLook}) look->SetActive(look.get() == &chosen);
  ActiveProgressBar(hasProgress);
  node().SetActive(true);
  // A weak pointer that was never set counts as expired too. LoadScene sets none and waits for the
  // fade begun here.
  if (m_loadingOperation.expired()) FadeInScreen();
}

Node& LoadingScreen::PrepareLook(LoadingScreenStates state) {
  if (state == LoadingScreenStates::BetweenStages) {
    // The one look that takes the input away; LoadScene and HideAfter give it back.
    app().input().SetEnabled(false);
    m_inGameBackground->SetSprite(m_assetService->GetInGameLoadingBackground({}));
    m_inGameLabel->SetSprite(m_assetService->GetInGameLoadingSprite("in_game_loading_label.png"));
    return *m_inGameLook;
  }
  if (state == LoadingScreenStates::Initial) return *m_initialLook;

  // On the way back to the main game there is no event, and the last one's picture stays.
  if (const auto eventId = m_activeContent->CurrentEventContentId(); eventId && m_contentResources) {
    const ContentResourcesData* resources = m_contentResources->GetContentResources(*eventId);
    const std::string name = resources ? resources->_loadingScreenBackground : "";
    // Without a name the sprite is cleared, so the last event's picture is not shown and the
    // initial look is returned below.
    m_eventBackground->SetSprite(name.empty() ? nullptr : m_assetService->GetInGameLoadingBackground(name));
  }
  return m_eventBackground->sprite() ? *m_eventLook : *m_initialLook;
}

void LoadingScreen::OnFrame() {
  // Locked for this frame, so the owner cannot delete it between the calls. Once it is done or
  // gone, the slider keeps its last value.
  const auto operation = m_loadingOperation.lock();
  if (operation && !operation->IsDone()) SetProgress(operation->Progress(), operation->DisplayMessage());
}

void LoadingScreen::ActiveProgressBar(bool show) {
  // A tween left from the last load would pull the slider off the zero set below, as SetProgress
  // stops one only when animated.
  app().tweens().KillAll(m_slider->node().lifetime());
  SetProgress(0, "");
  m_slider->node().SetActive(show);
  m_message->node().SetActive(show);
}

void LoadingScreen::SetProgress(float progress, std::string_view message, bool animated) {
  if (animated) {
    // LoadScene calls this on each frame, so the new tween replaces the last instead of running
    // beside it.
    app().tweens().KillAll(m_slider->node().lifetime());
    m_slider->TweenValue(progress, kProgressSeconds);
  } else {
    m_slider->SetValue(progress);
  }
  m_message->SetText(message);
}

void LoadingScreen::FadeInScreen() {
  if (m_fadeIn.isActive()) return;
  m_canvasGroup->SetAlpha(0);
  // Unscaled, so a paused game does not hold up LoadScene, which waits for this.
  m_fadeIn = TweenAlpha(*m_canvasGroup, 1, kFadeInSeconds).SetUnscaled();
}

void LoadingScreen::FadeOutScreen() {
  if (m_fadeOut.isActive()) return;
  m_canvasGroup->SetAlpha(1);
  m_fadeOut = TweenAlpha(*m_canvasGroup, 0, kFadeOutSeconds).SetUnscaled();
}

void LoadingScreen::ShowScreenAndLoadScene(LoadingScreenStates screenState, std::string sceneName) {
  if (m_hasRevealedGame) app().signalBus().Fire<OnLoadingStartedSignal>();
  app().routines().Start(lifetime(), LoadScene(screenState, std::move(sceneName)));
}

Routine LoadingScreen::LoadScene(LoadingScreenStates screenState, std::string sceneName) {
  Show({.state = screenState}, true);
  co_await m_fadeIn;

  const std::string message = m_i18n->GetOrDefault("loading_operation.load_game_scene", "Lighting the lanterns");
  for (const auto load = app().scenes().LoadAsync(sceneName); !load->isDone();) {
    SetProgress(load->progress(), message, true);
    co_await NextFrame();
  }
  // The input was taken from the old scene only: the new one may have to ask a question.
  app().input().SetEnabled(true);
}

void LoadingScreen::ProcessAsyncOperationAndHideScreen(std::shared_ptr<const SceneLoad> load,
                                                       std::function<void()> onComplete) {
  if (IsShown()) m_hiding = StartRoutine(HideAfter(std::move(load), std::move(onComplete)));
}

// A Show during the wait or the fade stops this routine, and then neither OnLoadingEndedSignal nor
// onComplete follows.
Routine LoadingScreen::HideAfter(std::shared_ptr<const SceneLoad> load, std::function<void()> onComplete) {
  co_await load;
  m_hasRevealedGame = true;
  FadeOutScreen();
  app().input().SetEnabled(true);
  co_await m_fadeOut;

  // Switched off first, because a listener may already begin the next load.
  m_hiding = {};
  node().SetActive(false);
  // The handle is already empty, so a Show called by a listener cannot stop this routine before
  // onComplete runs.
  app().signalBus().Fire<OnLoadingEndedSignal>();
  CallOnce(onComplete);
}

}  // namespace qf::game
