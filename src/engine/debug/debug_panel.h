#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/subscription.h"
#include "engine/debug/debug_table.h"
#include "engine/scene/geometry.h"

struct ImGuiContext;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace qf {

class Preferences;

/// A line that the panel's console has kept, with how often it came in a row.
struct ConsoleEntry {
  enum class Type { Error, Assert, Warning, Log, Exception };
  Type type = Type::Log;
  std::string message;
  std::string stackTrace;
  int count = 1;
};

/// The makers' panel over the running game: the rows of a `DebugTable` in collapsible groups, drawn with Dear ImGui
/// over the frame. It builds its frames without a display, so tests and the driver open and use it headless.
class DebugPanel {
 public:
  static constexpr std::string_view kCollapsedKey = "debugoptions_category_collapsed_";
  static constexpr std::size_t kConsoleSize = 2000;

  explicit DebugPanel(Preferences& preferences);
  DebugPanel(const DebugPanel&) = delete;
  DebugPanel& operator=(const DebugPanel&) = delete;
  ~DebugPanel();

  [[nodiscard]] DebugTable& table() { return m_table; }
  [[nodiscard]] const DebugTable& table() const { return m_table; }

  /// Off until the game says this player may open it; then the gesture asks for the entry code first.
  void SetTrigger(bool enabled, std::string entryCode);
  [[nodiscard]] bool isTriggerEnabled() const { return m_triggerEnabled; }
  /// The gesture: asks for the code, or closes the panel when it is open.
  void Trigger();
  /// False, and still closed, unless the trigger is on and the code is right.
  bool Open(std::string_view code);
  void Hide();
  [[nodiscard]] bool isOpen() const { return m_state == State::Open; }
  /// Open or asking for the code: either way it takes the input.
  [[nodiscard]] bool isShowing() const { return m_state != State::Closed; }
  [[nodiscard]] const Signal<bool>& visibilityChanged() const { return m_visibilityChanged; }

  /// Absent counts as collapsed.
  [[nodiscard]] bool IsCollapsed(std::string_view group) const;
  /// Written to the device at once.
  void SetCollapsed(std::string_view group, bool collapsed);

  /// What the log said while the panel existed, oldest first. The log may come from any thread.
  [[nodiscard]] std::deque<ConsoleEntry> console() const;
  void SetClipboard(std::function<void(const std::string&)> clipboard) { m_clipboard = std::move(clipboard); }
  void CopyToClipboard(const std::string& text) const;

  /// Runs the panel's widgets for one frame, in pixels of a screen of that size; nothing while closed.
  void BuildFrame(Vec2 screenSize, float seconds);
  /// Draws the last frame built onto the renderer's target, moved right by `left` pixels.
  void Draw(SDL_Renderer* device, float left);
  /// While showing, takes the window's input, in pixels from the screen's top left. True when it took the event.
  bool HandleEvent(const SDL_Event& event, Vec2 pointInScreen);
  /// The pointer, in pixels from the screen's top left; buttons 0 to 2 are left, right and middle.
  void PointerMove(Vec2 pointInScreen);
  void PointerButton(int button, bool down);
  /// A key by its SDL scan code.
  void Key(int scanCode, bool down);
  /// A field of the last frame is being typed in.
  [[nodiscard]] bool wantsText() const { return m_wantsText; }
  void DropTextures();

 private:
  enum class State { Closed, AskingCode, Open };

  void SetState(State state);
  void Keep(ConsoleEntry::Type type, std::string_view message);
  void BuildCodePrompt(Vec2 screenSize);
  void BuildRows(Vec2 screenSize);
  void BuildRow(std::size_t index, const DebugRow& row);

  Preferences& m_preferences;
  DebugTable m_table;
  ImGuiContext* m_context = nullptr;
  SDL_Renderer* m_fontDevice = nullptr;
  SDL_Texture* m_fontTexture = nullptr;
  State m_state = State::Closed;
  bool m_triggerEnabled = false;
  std::string m_entryCode;
  std::string m_typedCode;
  bool m_hasFrame = false;
  bool m_wantsText = false;
  /// A press and its release within one frame: the release waits for the next, or ImGui would see no click. So
  /// for the mouse's buttons, and so for the keys, by scan code.
  std::array<bool, 3> m_pressedSinceFrame{};
  std::array<bool, 3> m_releaseAfterFrame{};
  std::array<bool, 512> m_keyPressedSinceFrame{};
  std::array<bool, 512> m_keyReleaseAfterFrame{};
  /// What a field holds while it is being typed in.
  std::map<std::size_t, std::string> m_editing;
  mutable std::mutex m_consoleMutex;
  mutable std::deque<ConsoleEntry> m_console;
  /// Beside each entry, the calls behind it until they are named in its stack trace.
  mutable std::deque<std::vector<void*>> m_stacks;
  std::function<void(const std::string&)> m_clipboard;
  Signal<bool> m_visibilityChanged;
  Subscription m_logTap;
};

}  // namespace qf
