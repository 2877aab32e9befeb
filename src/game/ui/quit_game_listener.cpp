#include "game/ui/quit_game_listener.h"

#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/ui/input.h"
#include "game/services/tutorials.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/screens/screen_signals.h"

namespace qf::game {
namespace {

constexpr int kLockFrames = 10;

}  // namespace

void QuitGameListener::OnStart() {
  lifetime() += app().signalBus().Subscribe<OnScreenAfterHideSignal>([this](const ScreenSignal& hidden) {
    // Any screen without an animation is gone before this sees the press that closed it.
    const int frames = hidden.Is<IMenuScreen>() ? kLockFrames : 1;
    m_lockedUntilFrame = std::max(m_lockedUntilFrame, app().time().frameCount() + frames);
  });
}

void QuitGameListener::OnFrame() {
  if (!app().input().backPressed() || IsBusy()) return;
  m_screenManager->Open<GenericScreen>({.title = QUIT_TITLE,
                                        .description = QUIT_MESSAGE,
                                        .onConfirm = [&app = app()] { app.RequestQuit(); },
                                        .onCancel = [] {}});
}

// A lesson that holds the back key holds it from the quit prompt too, which its block would leave out of reach: the
// first costume's lesson is not queued.
bool QuitGameListener::IsBusy() const {
  return m_screenManager->AnyScreenShown() || !m_screenManager->AllowHideUsingEscape() ||
         (m_tutorials && m_tutorials->HasActiveTutorial()) || (m_story && m_story->IsPlaying()) ||
         app().time().frameCount() < m_lockedUntilFrame;
}

}  // namespace qf::game
