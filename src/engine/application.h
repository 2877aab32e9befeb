#pragma once

#include <memory>
#include <utility>

#include "base/signal.h"
#include "engine/scene/frame_time.h"

namespace qf {

class Assets;
class Audio;
class Component;
class Contacts;
class DebugPanel;
class Container;
class Device;
class HttpClient;
class Input;
class Preferences;
class Random;
class Renderer;
class Routines;
class Scenes;
class SignalBus;
class Tweens;
class Workers;
struct ApplicationSettings;
template <class Base>
class TypeRegistry;

/// One running game: the outside world as the code sees it, all that outlives a scene, and the frame.
/// Nothing is global, so a process can hold several.
class Application {
 public:
  /// Throws `DataFolderInUse`. The clock must outlive the application.
  Application(const ApplicationSettings& settings, const Clock& clock);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  [[nodiscard]] const ApplicationSettings& settings() const { return *m_settings; }
  [[nodiscard]] const Clock& clock() const { return m_clock; }
  [[nodiscard]] FrameTime& time() { return m_time; }
  [[nodiscard]] Random& random() const { return *m_random; }
  /// For draws that change only how the game looks, never what it pays or asks: when those come depends on how fast
  /// things load and draw, and a draw among them would move every later one of `random()` on a slower machine.
  [[nodiscard]] Random& lookRandom() const { return *m_lookRandom; }
  [[nodiscard]] Device& device() const { return *m_device; }
  [[nodiscard]] Preferences& preferences() const { return *m_preferences; }
  [[nodiscard]] HttpClient& http() const { return *m_http; }
  [[nodiscard]] Workers& workers() const { return *m_workers; }
  [[nodiscard]] Assets& assets() const { return *m_assets; }
  [[nodiscard]] Audio& audio() const { return *m_audio; }
  [[nodiscard]] Input& input() const { return *m_input; }
  [[nodiscard]] Routines& routines() const { return *m_routines; }
  [[nodiscard]] Tweens& tweens() const { return *m_tweens; }
  [[nodiscard]] Contacts& contacts() const { return *m_contacts; }
  [[nodiscard]] SignalBus& signalBus() const { return *m_signalBus; }
  [[nodiscard]] Scenes& scenes() const { return *m_scenes; }
  [[nodiscard]] Renderer& renderer() const { return *m_renderer; }
  /// The makers' panel over the frame, which the game fills and opens for those it lets in.
  [[nodiscard]] DebugPanel& debugPanel() const { return *m_debugPanel; }
  /// What templates may name. It starts with the engine's own components.
  [[nodiscard]] TypeRegistry<Component>& componentTypes() const { return *m_componentTypes; }
  /// For what outlives a scene. It starts with the signal bus; what is bound by the first frame is initialised then.
  [[nodiscard]] Container& container() const { return *m_container; }

  /// Runs one frame, without drawing it.
  void Step();

  /// How many nodes layout has looked into so far. A frame in which nothing changes adds none.
  [[nodiscard]] std::int64_t layoutCount() const { return m_layoutCount; }

  /// Going to the background, and coming back.
  void SetPaused(bool paused);
  [[nodiscard]] bool isPaused() const { return m_paused; }
  /// While paused, whoever runs the frames calls this now and then in place of `Step`, for the services that work
  /// in the background, such as a notice that comes due.
  void StepPaused() { m_pausedStep.Emit(); }
  /// Asks whoever shows the window to bring it back to the front, as a tap on a notice does.
  void RequestForeground() { m_foregroundRequested = true; }
  [[nodiscard]] bool TakeForegroundRequest() { return std::exchange(m_foregroundRequested, false); }

  /// Asks whoever runs the frames to stop and call `Quit`.
  void RequestQuit() { m_quitRequested = true; }
  [[nodiscard]] bool isQuitRequested() const { return m_quitRequested; }
  /// Tells the components. Destroying the application without this is how a kill looks to the game.
  void Quit();

  /// For services; components have `OnPause` and `OnQuit`, which run first.
  [[nodiscard]] const Signal<bool>& pauseChanged() const { return m_pauseChanged; }
  [[nodiscard]] const Signal<>& quitting() const { return m_quitting; }
  [[nodiscard]] const Signal<>& pausedStep() const { return m_pausedStep; }

 private:
  // In the order of dependence: each may use those above it for as long as it exists.
  std::unique_ptr<const ApplicationSettings> m_settings;
  const Clock& m_clock;
  FrameTime m_time;
  std::unique_ptr<Random> m_random;
  std::unique_ptr<Random> m_lookRandom;
  std::unique_ptr<Device> m_device;
  std::unique_ptr<Preferences> m_preferences;
  std::unique_ptr<Assets> m_assets;
  std::unique_ptr<Audio> m_audio;
  std::unique_ptr<TypeRegistry<Component>> m_componentTypes;
  std::unique_ptr<SignalBus> m_signalBus;
  std::unique_ptr<HttpClient> m_http;
  std::unique_ptr<Workers> m_workers;
  std::unique_ptr<Input> m_input;
  std::unique_ptr<Scenes> m_scenes;
  std::unique_ptr<Renderer> m_renderer;
  std::unique_ptr<DebugPanel> m_debugPanel;
  std::unique_ptr<Routines> m_routines;
  std::unique_ptr<Tweens> m_tweens;
  std::unique_ptr<Contacts> m_contacts;
  std::unique_ptr<Container> m_container;
  std::int64_t m_layoutCount = 0;
  bool m_paused = false;
  bool m_quitRequested = false;
  bool m_hasQuit = false;
  bool m_foregroundRequested = false;
  Signal<bool> m_pauseChanged;
  Signal<> m_quitting;
  Signal<> m_pausedStep;
};

}  // namespace qf
