/*
 * Shows a story sequence frame by frame, with fades between sceneries and sliding figures over the
 * town. ShowFrame chooses the transition and leaves the building to SetFrameElements, which runs
 * at once or when the overlay calls it. HandleContinueButtonClick moves to the next frame or, on
 * the last, winds the sequence up. Overlay callbacks are tied to m_whileOnFrame, which is ended on
 * each change of frame, so a late one can't build a frame already left.
 */
#include "game/story/pp_controller.h"

#include "base/log.h"
#include "cranwork/story/plot_point_action.h"
#include "engine/application.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/story/background.h"
#include "game/story/figure_actor.h"
#include "game/story/memento_controller.h"
#include "game/ui/overlay_controller.h"

namespace qf::game {

void PPController::Describe(Fields& f) {
  BasePlotPointController::Describe(f);
  f("m_imageActor", m_imageActor);
  f("m_speechBubbleActor", m_speechBubbleActor);
  f("m_defaultScenery", m_defaultScenery);
  f("m_blackSafeBackground", m_blackSafeBackground);
  f("m_slideAnimDuration", m_slideAnimDuration);
  f("m_slideInAnimDistance", m_slideInAnimDistance);
  f("m_slideInAnimEase", m_slideInAnimEase);
  f("m_slideOutAnimDistance", m_slideOutAnimDistance);
  f("m_slideOutAnimaEase", m_slideOutAnimaEase);
  f("m_transitionDuration", m_transitionDuration);
}

void PPController::OnCreated() {
  BasePlotPointController::OnCreated();
  // A frame that hides the town pauses its ambience.
  lifetime() += onFrameSet().Subscribe([this](int) {
    if (!currentFrame().isOverTown()) m_audioManager->PauseEnvironmentSound();
  });
}

void PPController::FadeBackToTown() {
  m_overlay->DoFadeOut(kFadeSeconds);
  node().SetActive(false);
  // The counterpart of the pause in OnCreated: the ambience comes back unless it, or sound effects
  // as a whole, are muted.
  if (!m_audioManager->IsEnvironmentSoundMuted() && !m_audioManager->SFXMute()) m_audioManager->PlayEnvironmentSound();
}

// The frame's lifetime ends first, so no waiting callback runs on a scene being taken down.
// Clearing the scenery name keeps the next sequence from treating the old scenery as the one to
// fade from.
void PPController::Cleanup() {
  m_whileOnFrame.End();
  m_currentScenery.clear();
  m_background = nullptr;
  BasePlotPointController::Cleanup();
}

const OrvikPlotPointFrameData& PPController::gameFrame(int index) const {
  // A cast to a reference throws std::bad_cast if the frame is of another type, so callers never
  // get a null.
  return dynamic_cast<const OrvikPlotPointFrameData&>(frame(index));
}

// The sign is turned round because the scene is moved to bring the point into view: a pan at (120,
// 0) gives (-120, 0). An unknown key falls back to "Center", and without that to zero.
Vec2 PPController::PanPositionFor(std::string_view key) const {
  const Node* pan = m_background ? m_background->GetPan(key) : nullptr;
  if (!pan && m_background) pan = m_background->GetPan("Center");
  return pan ? Vec2() - pan->position() : Vec2();
}

void PPController::SetInteractableContinueButton(bool interactable) {
  // Noted on every call, even one that changes nothing. OnFrame compares it, so a back press in
  // the same engine frame as a switch of the button does not count as a tap on it.
  m_frameButtonChanged = app().time().frameCount();
  _continueButton->SetInteractable(interactable);
  for (Node* hint : _continueButton->node().children()) hint->SetActive(interactable);
}

void PPController::SetCovered(bool covered) {
  Handle<Canvas>(node().Get<Canvas>())->SetSortingLayer(covered ? "UI/Hud" : "UI/PlotPoint");
}

void PPController::OnFrame() {
  if (!app().input().backPressed() || !isPlaying() || IsTransitioning) return;
  // During a replay the back key leaves the replay; otherwise it stands in for the continue
  // button, under the same condition that the button is usable.
  if (m_mementoController->IsPlaying()) {
    m_mementoController->HandleExitButton();
  } else if (_continueButton->interactable() && m_frameButtonChanged != app().time().frameCount()) {
    HandleContinueButtonClick();
  }
}

void PPController::ShowFrame() {
  TemplateRef scenery = m_assetService->GetPlotPointBackground(currentFrame()._sceneryTemplate);
  if (!scenery) {
    scenery = m_assetService->GetPlotPointBackground(m_defaultScenery);
    LogError("Invalid scenery defined on the spreadsheets. Default scenery used");
  }
  // Stays off until SetFrameElements has built the frame, which may have to wait for the overlay.
  SetInteractableContinueButton(false);

  // Ended before the new guard is made: this drops a build still waiting from the previous frame,
  // while the new one belongs to the lifetime that follows.
  m_whileOnFrame.End();
  const auto show = m_whileOnFrame.Guard([this, scenery] { SetFrameElements(scenery); });
  if (currentFrameIndex() == 0 && !currentFrame().isOverTown()) {
    m_blackSafeBackground->SetActive(false);
    m_overlay->DoTransition(m_transitionDuration, show);
  } else if (!m_currentScenery.empty() && scenery && m_currentScenery != scenery->name()) {
    // With a transition duration of 2 seconds, a change of scenery takes 1.5, and a frame that
    // keeps its scenery fades out in 1.
    m_overlay->DoTransition(0.75f * m_transitionDuration, show);
  } else {
    // First, since one of the frame's actions may start a fade of its own. A transition that is still under way, as
    // when the first frame is left at once, uncovers the scene by itself.
    if (!m_overlay->isDoingTransition()) m_overlay->DoFadeOut(m_transitionDuration / 2);
    SetFrameElements(scenery);
  }
}

void PPController::SetFrameElements(const TemplateRef& scenery) {
  m_currentScenery = scenery ? scenery->name() : "";
  m_blackSafeBackground->SetActive(m_currentScenery != IN_GAME_SCENERY_NAME);
  const Node* instance = SetScenery(scenery);
  m_background = instance ? instance->Get<OrvikPlotPointBackground>() : nullptr;
  SetPanPosition(PanPositionFor(NameOf(currentFrame()._panPosition)));

  // The current frame is already the new one here, while the shown actors are still the old ones;
  // ReleaseActors compares the two, so it has to come before the new actors are placed.
  ReleaseActors();
  for (const auto& data : currentFrame().actors()) {
    const bool isFigure = dynamic_cast<const OrvikPlotPointImageActorData*>(data.get()) != nullptr;
    cranwork::IPlotPointActor& actor = PlaceActor(data, isFigure ? *m_imageActor : *m_speechBubbleActor);
    if (isFigure && currentFrame().isOverTown()) SlideIn(dynamic_cast<OrvikPlotPointImageActor&>(actor));
  }

  LogInfo("[{0}]: Set frame {1:00}", "PPController", currentFrameIndex());
  // Switched on before OnFrameShown, so that anything started there can switch it off again and
  // have the last word.
  SetInteractableContinueButton(true);
  OnFrameShown();
}

void PPController::OnActionExecuted(const cranwork::BasePlotPointAction& action) {
  LogInfo("[{0}]: Execute action with name {1}", "PPController", action.name());
}

void PPController::ReleaseActors() {
  for (cranwork::IPlotPointActor* actor : shownActors()) {
    auto* figure = dynamic_cast<OrvikPlotPointImageActor*>(actor);
    const auto* next = figure && currentFrame().isOverTown() ? currentFrame().GetActor(figure->data()->_name) : nullptr;
    // A figure slides away only over the town, and only if the new frame still lists it but has it
    // off stage. One that is missing from the new frame is released at once.
    if (next && !next->isOnStage() && figure->data()->isOnStage()) {
      SlideOut(*figure).OnComplete([this, figure] { ReleaseActor(*figure); });
    } else {
      ReleaseActor(*actor);
    }
  }
}

void PPController::SlideIn(OrvikPlotPointImageActor& figure) {
  const int index = currentFrameIndex();
  const auto* before = index > 0 ? gameFrame(index - 1).GetActor(figure.data()->_name) : nullptr;
  // A figure that stood on stage in the preceding frame stays where it is placed, or it would
  // slide in again on every frame.
  if (before && before->isOnStage()) return;

  const Vec2 place = figure.node().position();
  figure.ActorReady = false;
  // For a place at x 100 and a distance of 300, the figure starts at 400, or at -200 when flipped,
  // and slides back to 100.
  figure.node().SetPosition(place + Vec2{figure.data()->_flip ? -m_slideInAnimDistance : m_slideInAnimDistance, 0});
  TweenPositionX(figure.node(), place.x, m_slideAnimDuration).SetEase(m_slideInAnimEase).OnComplete([&figure] {
    figure.ActorReady = true;
  });
}

Tween PPController::SlideOut(OrvikPlotPointImageActor& figure) const {
  // A slide-in may still be running and would pull the same x the other way.
  app().tweens().KillAll(figure.node().lifetime());
  // The target is a position, not an offset: a distance of 900 ends at x 900, or at -900 when
  // flipped, wherever the figure stood.
  const float x = figure.data()->_flip ? -m_slideOutAnimDistance : m_slideOutAnimDistance;
  return TweenPositionX(figure.node(), x, m_slideAnimDuration).SetEase(m_slideOutAnimaEase);
}

void PPController::HandleContinueButtonClick() {
  if (!sequence()) return;
  if (!isOnLastFrame()) {
    // A tap while the frame's actions are running is dropped, not kept for later.
    if (!isRunningActions()) SetFrameIndex(currentFrameIndex() + 1);
    return;
  }

  // Off before the fade or the slides begin, so a second tap can't finish the sequence twice.
  SetInteractableContinueButton(false);
  m_whileOnFrame.End();
  if (currentFrame().isOverTown()) return SlideEverybodyOut();
  m_overlay->DoFadeIn(kFadeSeconds, m_whileOnFrame.Guard([this] {
    FinishSequence();
    IsTransitioning = false;
  }));
}

void PPController::SlideEverybodyOut() {
  // Tied to the frame's lifetime, so Cleanup can still call off the slides and the finish that
  // follows them.
  const Tween slides = app().tweens().Sequence(m_whileOnFrame);
  for (cranwork::IPlotPointActor* actor : shownActors()) {
    auto* figure = dynamic_cast<OrvikPlotPointImageActor*>(actor);
    if (figure && !figure->data()->isNarrator() && figure->data()->isOnStage()) slides.Append(SlideOut(*figure));
  }
  slides.OnComplete([this] { FinishSequence(); });
  // The bubbles are still seen on the frame of the tap.
  app().routines().Start(m_whileOnFrame, After(NextFrame(), [this] {
                           // The shown actors are asked for again after the wait; figures are
                           // passed over because they may still be sliding.
                           for (cranwork::IPlotPointActor* actor : shownActors()) {
                             if (!dynamic_cast<OrvikPlotPointImageActor*>(actor)) ReleaseActor(*actor);
                           }
                         }));
}

}  // namespace qf::game
