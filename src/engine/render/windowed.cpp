/*
 * Runs the application in a window until it asks to quit. Each turn handles the waiting SDL
 * events, steps the application, draws, and sleeps for what is left of the frame. While paused it
 * draws nothing and mostly waits for events. Mouse and finger positions are converted to the
 * renderer's screen coordinates before the input or the debug panel sees them, and the panel has
 * first refusal of nearly every event.
 */
#include "engine/render/windowed.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/application.h"
#include "engine/debug/debug_panel.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/ui/input.h"

namespace qf {
namespace {

constexpr int kUsualRefreshRate = 60;
// An event ends the wait early; without one, a paused application is stepped about four times a
// second.
constexpr int kPausedWaitMillis = 250;
/// A town that nobody has touched for a while is drawn at a restful rate, so that an idle window leaves the processor
/// alone; the first touch brings the full rate back.
constexpr auto kRestAfter = std::chrono::seconds(10);
// 50 milliseconds.
constexpr auto kRestingFrame = std::chrono::microseconds(1'000'000 / 20);

// Answers nothing for ordinary letters, which arrive as text input instead.
std::optional<Key> KeyOf(const SDL_Keysym& key) {
  static constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
      {SDLK_ESCAPE, Key::Back},    {SDLK_AC_BACK, Key::Back},        {SDLK_RETURN, Key::Enter},
      {SDLK_KP_ENTER, Key::Enter}, {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete},
      {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right},         {SDLK_HOME, Key::Home},
      {SDLK_END, Key::End},
  };
  // Needs its modifier, so it cannot stand in the table; a plain V falls through.
  if (key.sym == SDLK_v && (key.mod & KMOD_CTRL) != 0) return Key::Paste;
  for (const auto& [code, meaning] : kKeys) {
    if (code == key.sym) return meaning;
  }
  return std::nullopt;
}

class WindowLoop {
 public:
  explicit WindowLoop(Application& app)
      : m_app(app), m_input(app.input()), m_renderer(app.renderer()), m_display(m_renderer.display()) {}

  void Run() {
    // Sets the renderer's size and the frame length before the first frame, which would otherwise
    // have a length of zero.
    FollowWindow();
    while (!m_app.isQuitRequested()) {
      const auto start = std::chrono::steady_clock::now();
      // Given no event to fill, SDL leaves the one that ended the wait in the queue, so the loop
      // below still handles it.
      if (m_app.isPaused()) SDL_WaitEventTimeout(nullptr, kPausedWaitMillis);
      for (SDL_Event event; SDL_PollEvent(&event) != 0;) Handle(event);
      // Asked afresh here and below, as the events just handled may have paused or resumed the
      // application.
      if (m_app.isPaused()) m_app.StepPaused();
      // Stands before the paused turn is cut short, so that a minimized window can be brought
      // back. The restore event then lifts the pause on a later turn.
      if (m_app.TakeForegroundRequest()) {
        SDL_RestoreWindow(m_display.window());
        SDL_RaiseWindow(m_display.window());
      }
      if (m_app.isPaused()) continue;

      m_app.Step();
      m_renderer.Draw();
      FollowFocus();
      // A touch handled in this turn is later than `start`, which makes the difference negative
      // and ends the rest at once. A focused text field prevents resting altogether.
      const bool resting = start - m_lastTouched > kRestAfter && m_input.focus() == nullptr;
      // Counted from the start of the turn, so work is part of the frame: 10 ms of it leaves 40 of
      // a resting frame. A time already past does not sleep.
      std::this_thread::sleep_until(start + (resting ? std::max(m_shortestFrame, kRestingFrame) : m_shortestFrame));
    }
  }

 private:
  void Handle(const SDL_Event& event) {
    if (IsTouch(event.type)) m_lastTouched = std::chrono::steady_clock::now();
    // The gesture of the makers' panel; while it shows, the input is its own and the town hears none.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && event.key.repeat == 0) {
      // The panel may take the releases of pointers that are down now, so they are lifted
      // beforehand.
      m_input.LiftPointers();
      return m_app.debugPanel().Trigger();
    }
    // Whatever the panel answers true for goes no further, so this must stay ahead of the switch.
    if (m_app.debugPanel().HandleEvent(event, PanelPoint(event))) return;
    switch (event.type) {
      case SDL_QUIT: return m_app.RequestQuit();
      case SDL_WINDOWEVENT: return HandleWindow(event.window);
      // After a device reset SDL's textures have lost their contents and must be made again.
      case SDL_RENDER_DEVICE_RESET: return m_renderer.DropTextures();
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: return HandleButton(event.button);
      case SDL_MOUSEMOTION: return m_input.PointerMove(Pointer::kMouse, MouseAt(event.motion.x, event.motion.y));
      case SDL_MOUSEWHEEL:
        return m_input.Wheel(MouseAt(event.wheel.mouseX, event.wheel.mouseY),
                             {event.wheel.preciseX, event.wheel.preciseY});
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: return HandleFinger(event.tfinger);
      case SDL_KEYDOWN: return HandleKey(event.key);
      case SDL_TEXTINPUT: return m_input.TypeText(event.text.text);
      default: return;
    }
  }

  // Decides what ends the rest. Mere mouse movement counts, as do touchpad fingers that
  // `HandleFinger` ignores; window events do not.
  static bool IsTouch(Uint32 type) {
    switch (type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEWHEEL:
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
      case SDL_KEYDOWN:
      case SDL_TEXTINPUT: return true;
      default: return false;
    }
  }

  void HandleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED: return FollowWindow();
      case SDL_WINDOWEVENT_MINIMIZED:
      // Pointers are lifted because their release may never reach a window that is out of sight.
      case SDL_WINDOWEVENT_HIDDEN: m_input.LiftPointers(); return m_app.SetPaused(true);
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN: return m_app.SetPaused(false);
      // Losing the focus does not pause: the window may still be visible.
      case SDL_WINDOWEVENT_FOCUS_LOST: return m_input.LiftPointers();
      default: return;
    }
  }

  void HandleButton(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT) return;
    const Vec2 point = MouseAt(event.x, event.y);
    event.state == SDL_PRESSED ? m_input.PointerDown(Pointer::kMouse, point)
                               : m_input.PointerUp(Pointer::kMouse, point);
  }

  void HandleFinger(const SDL_TouchFingerEvent& event) {
    // A touchpad reports fingers too, which point at nothing.
    if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    // Keeps the low 31 bits, so the id is never negative and stays the same from press to release.
    const auto id = static_cast<int>(event.fingerId & INT32_MAX);
    // SDL gives fingers as fractions of the window, from 0 to 1, so they are scaled by its size in
    // pixels and need no density.
    const Vec2 point = m_renderer.WindowToScreen(m_display.pixelSize() * Vec2{event.x, event.y});
    if (event.type == SDL_FINGERDOWN) return m_input.PointerDown(id, point);
    event.type == SDL_FINGERUP ? m_input.PointerUp(id, point) : m_input.PointerMove(id, point);
  }

  void HandleKey(const SDL_KeyboardEvent& event) {
    const std::optional<Key> key = KeyOf(event.keysym);
    // Holding Escape must not close one screen after another.
    if (key && (event.repeat == 0 || key != Key::Back)) m_input.PressKey(*key);
  }

  /// From the screen's top left, as the panel measures.
  [[nodiscard]] Vec2 PanelPoint(const SDL_Event& event) const {
    int x = 0;
    int y = 0;
    if (event.type == SDL_MOUSEMOTION) {
      x = event.motion.x, y = event.motion.y;
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
      x = event.button.x, y = event.button.y;
    } else if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP) {
      const Vec2 finger = m_renderer.WindowToScreen(m_display.pixelSize() * Vec2{event.tfinger.x, event.tfinger.y});
      // Screen y runs upwards: on a screen 1000 high, a finger at 900 is 100 from the top.
      return {finger.x, m_renderer.screenSize().y - finger.y};
    }
    const Vec2 point = MouseAt(x, y);
    return {point.x, m_renderer.screenSize().y - point.y};
  }

  [[nodiscard]] Vec2 MouseAt(int x, int y) const {
    // The half aims at the middle of the mouse's unit, and the density turns window units into
    // pixels: 10 at a density of 2 becomes 21.
    return m_renderer.WindowToScreen(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} *
                                     m_display.density());
  }

  void FollowWindow() {
    const Vec2 size = m_display.pixelSize();
    m_renderer.SetWindowSize(static_cast<int>(size.x), static_cast<int>(size.y));

    // A little less than a refresh: it paces the frames only where vertical sync does not.
    SDL_DisplayMode mode{};
    // The mode starts zeroed, so a failed query or an unknown rate falls back to 60 below.
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(m_display.window()), &mode);
    // At 60 Hz this is 15,833 microseconds against a refresh of 16,667. Slower displays are also
    // treated as 60 Hz.
    m_shortestFrame = std::chrono::microseconds(950'000) / std::max(mode.refresh_rate, kUsualRefreshRate);
  }

  /// Text input is what brings up an on-screen keyboard, so it is on only while something takes text.
  void FollowFocus() const {
    // While the panel shows, it alone decides, even if a field of the town still has the focus.
    const bool wanted = m_app.debugPanel().isShowing() ? m_app.debugPanel().wantsText() : m_input.focus() != nullptr;
    // Compared with SDL's own state, so that it is called only on a change and not every frame.
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) wanted ? SDL_StartTextInput() : SDL_StopTextInput();
  }

  Application& m_app;
  Input& m_input;
  // Declared ahead of `m_display`, which is initialised from it.
  Renderer& m_renderer;
  const Display& m_display;
  std::chrono::microseconds m_shortestFrame{};
  // Starting at the present gives a new window its full rate for the first ten seconds.
  std::chrono::steady_clock::time_point m_lastTouched = std::chrono::steady_clock::now();
};

}  // namespace

// Returns only after the loop has ended and the application has been told to quit.
void RunWindowed(Application& app) {
  WindowLoop(app).Run();
  app.Quit();
}

}  // namespace qf
