/*
 * Runs the cards shown around a stage's opening and ending. The opening card and the story's end
 * card fade in, offer their button only once fully visible, and fade out before hiding. Each card
 * hands control on in its own way: the opening card sends an event, the memento card runs its
 * callback after the picture's flight, and the end card runs its callback after it has hidden.
 */
#include "game/story/title_screens.h"

#include "base/format.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/motion/tween.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/i18n.h"
#include "game/ui/effects/explosion_manager.h"

namespace qf::game {
namespace {

// Used for fading both in and out, so a card's button appears 0.3 seconds after the fade starts.
constexpr float kCardFadeSeconds = 0.3f;

}  // namespace

void SeasonOpeningScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_title", m_title);
  f("m_description", m_description);
  f("m_continueButton", m_continueButton);
  f("m_canvasGroup", m_canvasGroup);
}

void SeasonOpeningScreen::OnInit() {
  KeepAlwaysOnTop();
  OnClick(m_continueButton, [this] { OnClickContinue(); });
}

void SeasonOpeningScreen::Populate() {
  // The stage is read each time the card is filled. For a stage "s1" the keys are "stage.s1.name"
  // and "stage.s1.description".
  m_title->SetText(m_i18n->Get("stage." + m_content->currentStageId() + ".name"));
  m_description->SetText(m_i18n->Get("stage." + m_content->currentStageId() + ".description"));
}

void SeasonOpeningScreen::OnBeforeShow() {
  m_canvasGroup->SetAlpha(0);
  // With the button off until the fade is done, a tap cannot start the fade-out while the fade-in
  // still drives the same alpha.
  m_continueButton->node().SetActive(false);
  TweenAlpha(*m_canvasGroup, 1, kCardFadeSeconds).OnComplete([this] { m_continueButton->node().SetActive(true); });
}

void SeasonOpeningScreen::OnClickContinue() {
  // Off at once, so a second tap during the fade cannot send the event again.
  m_continueButton->node().SetActive(false);
  TweenAlpha(*m_canvasGroup, 0, kCardFadeSeconds).OnComplete([this] { Hide(); });
  // Sent as the fade-out starts, not when it ends, so a listener must not count on the card being
  // gone.
  m_eventManager->Send<OrvikStageOpeningEndEvent>();
}

void MementosRewardScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_title", m_title);
  f("m_picture", m_picture);
  f("m_collectButton", m_collectButton);
  f("m_soundEvent", m_soundEvent);
  f("m_explosionSize", m_explosionSize);
}

void MementosRewardScreen::OnInit() {
  KeepAlwaysOnTop();
  OnClick(m_collectButton, [this] { Hide(); });
}

void MementosRewardScreen::Populate() {
  m_title->SetText(m_i18n->Get("screen.mementos." + data().stageId + ".title"));
  m_picture->SetSprite(m_assetService->GetMementoSprite(data().mementoResource));
}

// Hiding the card starts the flight of its picture to the mementos tab. Input goes off here and
// comes back only in onFinished, so nothing can be tapped while the picture is under way. Without
// a tab the flight gets a null target.
void MementosRewardScreen::OnBeforeHide() {
  m_audioManager->PostEvent(m_soundEvent);
  app().input().SetEnabled(false);
  Button* tab = m_menu->MementosButton();
  m_explosions->Explode(ScreenPoint(m_picture->node()),
                        {.icon = m_picture->sprite(), .to = tab ? &tab->node() : nullptr, .iconSize = m_explosionSize},
                        {.onFinished = [&input = app().input(), after = data().afterExplosionAction] {
                          input.SetEnabled(true);
                          CallIfSet(after);
                        }});
}

void StoryEndScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_continueButton", m_continueButton);
  f("m_canvasGroup", m_canvasGroup);
  f("m_soundEvent", m_soundEvent);
}

void StoryEndScreen::OnInit() {
  KeepAlwaysOnTop();
  OnClick(m_continueButton, [this] { OnClickContinue(); });
}

void StoryEndScreen::OnBeforeShow() {
  m_canvasGroup->SetAlpha(0);
  m_continueButton->node().SetActive(false);
  m_audioManager->PostEvent(m_soundEvent);
  TweenAlpha(*m_canvasGroup, 1, kCardFadeSeconds).OnComplete([this] { m_continueButton->node().SetActive(true); });
}

void StoryEndScreen::OnClickContinue() {
  m_continueButton->node().SetActive(false);
  TweenAlpha(*m_canvasGroup, 0, kCardFadeSeconds).OnComplete([this] {
    // Copied before Hide, so that the call below needs neither the screen nor its data. It comes
    // last, when the card no longer stands in the way of what follows.
    Action onContinue = data().onContinue;
    Hide();
    CallIfSet(onContinue);
  });
}

void PlotPointScreenshotsTransitionScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_sceneTitle", m_sceneTitle);
}

void PlotPointScreenshotsTransitionScreen::SetData(int sceneIndex) {
  // The words are fixed here and not looked up by key, unlike the memento card's title.
  m_sceneTitle->SetText(Format("Scene {0}", sceneIndex));
}

}  // namespace qf::game
