/*
 * Binds what a scene needs to show screens: the canvas, the fader, the manager, the screen
 * database and a service that turns screen signals into sounds. The manager and the sounds never
 * call each other; both listen to the signals that UIScreen fires.
 */
#include "game/ui/screens/screen_module_installer.h"

#include <limits>

#include "engine/inject/signal_bus.h"
#include "engine/render/canvas.h"
#include "game/services/assets/resources.h"
#include "game/services/audio_manager.h"
#include "game/ui/overlay_controller.h"
#include "game/ui/screens/screen_database.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/screens/screen_signals.h"

namespace qf::game {
namespace {

/// Plays the sounds that are named after a screen's class.
class ScreenSounds final : public Injectable, public IInitializable {
 public:
  using Injectable::Injectable;

  void Initialize() override {
    // Without an audio manager nothing is subscribed, so the handlers below can use the pointer
    // unchecked.
    if (!m_audioManager) return;
    m_lifetime += m_signalBus->Subscribe<OnScreenBeforeShowSignal>(
        [this](const ScreenSignal& signal) { m_audioManager->PostShowScreenSound(TypeName(typeid(signal.screen))); });
    m_lifetime += m_signalBus->Subscribe<OnScreenBeforeHideSignal>(
        [this](const ScreenSignal& signal) { m_audioManager->PostHideScreenSound(TypeName(typeid(signal.screen))); });
  }

 private:
  Injected<SignalBus> m_signalBus{this};
  Injected<AudioManager> m_audioManager{this};
  Lifetime m_lifetime;
};

}  // namespace

void ScreenModuleInstaller::Describe(Fields& f) {
  f("m_screenCanvas", m_screenCanvas);
  f("m_overlay", m_overlay);
}

void ScreenModuleInstaller::InstallBindings(Container& container) {
  // The name must match the one ScreenManager gives for m_screensCanvas, the parent of the screens
  // it makes.
  container.BindInstance(m_screenCanvas->node(), "canvasRoot");
  container.BindInstance(*m_screenCanvas, "ScreenCanvas");
  container.BindInstance(*m_overlay);
  // The lowest order possible, to put the manager ahead of the rest: it starts to listen in
  // Initialize(), and a screen shown earlier would not be stacked.
  container.Bind<ScreenManager>().ExecutionOrder(std::numeric_limits<int>::min());
  container.Bind<ScreenSounds>();
  container.BindFrom<UIScreenDatabase>([](Container& scene) {
    return std::make_shared<UIScreenDatabase>(LoadResource<UIScreenDatabase>(scene.app(), "UIScreenDatabase"));
  });
}

}  // namespace qf::game
