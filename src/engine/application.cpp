/*
 * Builds the services of one game, drives them through each frame in a fixed order, and takes them
 * down again. A frame moves from time to scene loading, fixed steps, outside input, game code and
 * layout, and ends with clearing up and saving. Pausing and quitting stand outside the frame; each
 * tells the scenes first, then the listeners, and then saves the preferences.
 */
#include "engine/application.h"

#include "base/random.h"
#include "engine/application_settings.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/components.h"
#include "engine/debug/debug_panel.h"
#include "engine/device/preferences.h"
#include "engine/device/workers.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/collider.h"
#include "engine/motion/tween.h"
#include "engine/net/http_client.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"
#include "engine/ui/input.h"
#include "engine/ui/layout.h"

namespace qf {

// Members are built in the order of their declaration, so the preferences can ask the device for
// its folder. With a seed, the second generator takes its bitwise complement: the two streams
// start from different seeds, yet both repeat from run to run.
Application::Application(const ApplicationSettings& settings, const Clock& clock)
    : m_settings(std::make_unique<ApplicationSettings>(settings)),
      m_clock(clock),
      m_time(clock),
      m_random(settings.seed ? std::make_unique<Random>(*settings.seed) : std::make_unique<Random>()),
      m_lookRandom(settings.seed ? std::make_unique<Random>(~*settings.seed) : std::make_unique<Random>()),
      m_device(std::make_unique<Device>(settings.device)),
      m_preferences(std::make_unique<Preferences>(m_device->dataFolder() / "preferences.json", settings.flush)),
      m_assets(std::make_unique<Assets>()),
      m_audio(std::make_unique<Audio>([this](std::string_view path) { return m_assets->Read(path); },
                                      settings.device.headless ? Audio::Output::Silent : Audio::Output::Speakers)),
      m_componentTypes(std::make_unique<ComponentRegistry>()),
      m_signalBus(std::make_unique<SignalBus>()),
      m_http(std::make_unique<HttpClient>(clock)),
      m_workers(std::make_unique<Workers>()),
      m_input(std::make_unique<Input>(*this)),
      m_scenes(std::make_unique<Scenes>(*this)),
      m_renderer(std::make_unique<Renderer>(*this)),
      m_debugPanel(std::make_unique<DebugPanel>(*m_preferences)),
      m_routines(std::make_unique<Routines>(m_time)),
      m_tweens(std::make_unique<Tweens>(m_time)),
      m_contacts(std::make_unique<Contacts>()),
      m_container(std::make_unique<Container>(*this)) {
  AddEngineComponents(*m_componentTypes);
  m_container->BindInstance(*m_signalBus);
}

Application::~Application() {
  // Members are destroyed in reverse order, which would take the container, tweens and routines
  // away before the scenes. Shutting the scenes down by hand first lets their components still
  // reach every service.
  m_scenes->Shutdown();
  m_container->Close();
  m_routines->Sweep();
  m_assets->ClearCache();
}

void Application::Step() {
  m_time.BeginFrame();
  // Runs before the first pending load is applied, so that the application's own bindings are
  // ready when a scene comes in.
  if (m_time.frameCount() == 1) {
    m_container->CreateNonLazy();
    m_container->Initialize();
  }
  m_scenes->ApplyPendingLoad();
  m_scenes->StartComponents();

  // Runs as often as the time owed asks for, which may be not at all in a short frame.
  while (m_time.TakeFixedStep()) {
    m_scenes->FixedStep();
    m_contacts->FixedStep();
  }

  m_http->Poll();
  m_workers->Poll();
  m_input->Step();

  m_container->Tick();
  // The scenes may hand back the application's own container, which must not tick twice in a
  // frame.
  if (Container& sceneContainer = m_scenes->container(); &sceneContainer != m_container.get()) sceneContainer.Tick();
  m_scenes->Frame();
  m_routines->Step();
  m_tweens->Step();

  // Starts what was created since the first call in this frame, so that it has started before the
  // late step.
  m_scenes->StartComponents();
  m_scenes->LateFrame();
  m_layoutCount += UpdateLayout(m_scenes->root());
  m_routines->StepEndOfFrame();

  m_routines->Sweep();
  m_scenes->FreeDestroyed();
  // Repeated because end-of-frame routines and the freeing of nodes can change the tree after the
  // first layout.
  m_layoutCount += UpdateLayout(m_scenes->root());
  m_debugPanel->BuildFrame(m_renderer->screenSize(), m_time.unscaledDeltaTime());
  m_preferences->Poll(m_clock.RealSeconds());
}

void Application::SetPaused(bool paused) {
  // The exchange stores the new state and compares the old one, so only a real change goes on, and
  // listeners already see the new state.
  if (std::exchange(m_paused, paused) == paused) return;
  m_audio->SetSuspended(paused);
  m_scenes->Pause(paused);
  m_pauseChanged.Emit(paused);
  m_preferences->Save();
}

void Application::Quit() {
  // The flag is set before anyone is told, so a call to `Quit` from a handler returns at once.
  if (std::exchange(m_hasQuit, true)) return;
  m_scenes->Quit();
  m_quitting.Emit();
  m_preferences->Save();
}

}  // namespace qf
