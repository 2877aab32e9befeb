/*
 * Takes a screen through showing and hiding, with an animation if it has an animator. Each way
 * runs a hook and a signal before and after, and the callbacks given to Show() come last.
 * ScreenManager keeps its stack from these signals, so their order matters. Hooks run contained,
 * so one that fails does not leave the screen halfway.
 */
#include "game/ui/screens/ui_screen.h"

#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/animator.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "game/ui/screens/screen_components.h"
#include "game/ui/screens/screen_signals.h"

namespace qf::game {
namespace {

void RunPending(std::vector<Action>& pending) {
  // The list is emptied before its actions run, so one that shows the screen again adds to a fresh
  // list and not to the one being walked.
  for (const Action& action : std::exchange(pending, {})) RunContained(action);
}

}  // namespace

void UIScreen::Describe(Fields& f) {
  f("m_destroyAfterHide", m_destroyAfterHide);
  f("m_disableWorldCamera", m_disableWorldCamera);
  f("m_instantiateOnGameInit", m_instantiateOnGameInit);
  f("m_allowHideUsingEscape", m_allowHideUsingEscape);
}

void UIScreen::Init() {
  // Lets the canvas take the order that ScreenManager sets when it stacks the screen.
  canvas().SetOverrideSorting(true);
  m_animator = node().Get<Animator>();
  m_screenBlocker = node().FindInChildren<UIScreenBlocker>(Search::All);
  OnInit();
  node().SetActive(false);
}

void UIScreen::Show(ScreenCallbacks callbacks) {
  if (callbacks.onAfterShow) m_afterShow.push_back(std::move(callbacks.onAfterShow));
  if (callbacks.onAfterHide) m_afterHide.push_back(std::move(callbacks.onAfterHide));
  if (IsShown()) return Refresh();

  m_hiding = false;
  // Lets backPressed() ignore a press from the very frame in which the screen was shown, which may
  // be the press that opened it.
  m_frameShown = app().time().frameCount();
  m_whileShown.End();
  m_signalBus->Fire(OnScreenBeforeShowSignal{*this});
  // It is on the stack now, and could never be taken off again if a failing hook left it switched off.
  RunContained([this] {
    Populate();
    OnBeforeShow();
  });
  node().SetActive(true);
  // With no animation to wait for, the show ends within this call.
  if (!m_animator || !isRunning()) return FinishShow();
  m_animation = StartRoutine(Animate("Show", &UIScreen::FinishShow));
}

void UIScreen::FinishShow() {
  RunContained([this] { OnAfterShow(); });
  m_signalBus->Fire(OnScreenAfterShowSignal{*this});
  RunPending(m_afterShow);
}

void UIScreen::Refresh() {
  Populate();
  OnRefresh();
  m_signalBus->Fire(OnScreenRefreshedSignal{*this});
}

void UIScreen::StartHide(bool animated) {
  if (!IsShown()) return;
  // A second request during the animation changes nothing, unless it is not animated: then the
  // hide is finished at once.
  if (std::exchange(m_hiding, true)) {
    if (!animated) FinishHide();
    return;
  }

  m_signalBus->Fire(OnScreenBeforeHideSignal{*this});
  m_whileShown.End();
  RunContained([this] { OnBeforeHide(); });
  // If the hide is no longer under way after the signal and the hook, the screen must not be
  // switched off.
  if (!isHiding()) return;
  if (!animated || !m_animator || !isRunning()) return FinishHide();
  m_animation = StartRoutine(Animate("Hide", &UIScreen::FinishHide));
}

void UIScreen::FinishHide() {
  node().SetActive(false);
  SetBlockScreen(false);
  RunContained([this] { OnAfterHide(); });
  // The manager unstacks the screen here, so the callbacks after it no longer find it on the
  // stack. Destroying comes last because all the steps before still use the node.
  m_signalBus->Fire(OnScreenAfterHideSignal{*this});
  RunPending(m_afterHide);
  if (m_destroyAfterHide) node().Destroy();
}

Routine UIScreen::Animate(std::string_view trigger, void (UIScreen::*finish)()) {
  m_animator->SetTrigger(trigger);
  SetBlockScreen(true);
  // Gives the animator time to act on the trigger, so that the length read next is that of the new
  // state.
  co_await EndOfFrame();
  co_await Seconds(m_animator->stateLength());
  // A show that ends after a hide has begun leaves the input to that hide.
  SetBlockScreen(m_hiding);
  (this->*finish)();
}

// Dereferencing through a Handle makes a missing canvas throw.
Canvas& UIScreen::canvas() const { return *Handle<Canvas>(node().Get<Canvas>()); }

void UIScreen::UpdateSortingOrder(int order) { canvas().SetSortingOrder(order); }

void UIScreen::KeepAlwaysOnTop() { canvas().SetSortingLayer("UI/Always on top"); }

void UIScreen::SetBlockScreen(bool blocked) {
  if (m_screenBlocker) m_screenBlocker->SetActive(blocked);
}

void UIScreen::OnClick(const Handle<Button>& button, Action action) {
  lifetime() += button->onClick().Subscribe(std::move(action));
}

bool UIScreen::backPressed() const {
  return app().input().backPressed() && !m_hiding && app().time().frameCount() != m_frameShown;
}

void UIScreen::ReleaseAtEndOfFrame(std::shared_ptr<const void> object) {
  // The empty action exists only for its capture, which keeps the object alive until the frame
  // ends, even if the caller drops its own reference now.
  if (object) app().routines().Start(lifetime(), After(EndOfFrame(), [object] {}));
}

}  // namespace qf::game
