/*
 * Shows the rows of `m_table` in a Dear ImGui window, drawn with SDL's renderer, and keeps a
 * console of logged lines. Input events update ImGui's state through `HandleEvent`, `BuildFrame`
 * turns that state and the rows into a frame, and `Draw` paints the last frame built. `SetState`
 * is the one way between closed, asking for the code and open, and it drops the old frame, so
 * nothing is drawn until `BuildFrame` has run again. ImGui works on a global current context, so
 * the methods that use it switch to the panel's own and back. The console has its own mutex, apart
 * from all this.
 */
#include "engine/debug/debug_panel.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "base/stack_trace.h"
#include "engine/device/preferences.h"

namespace qf {
namespace {

constexpr float kFontPixels = 20;
constexpr float kReferenceWidth = 540;

/// Makes the panel's context the current one for as long as it lives.
class InContext {
 public:
  // Remembers the context found, so these can nest: `HandleEvent` holds one while `PointerMove`
  // makes another, and each puts back what it replaced.
  explicit InContext(ImGuiContext* context) : m_previous(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
  }
  InContext(const InContext&) = delete;
  InContext& operator=(const InContext&) = delete;
  ~InContext() { ImGui::SetCurrentContext(m_previous); }

 private:
  ImGuiContext* m_previous;
};

ConsoleEntry::Type TypeOf(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return ConsoleEntry::Type::Log;
    case LogLevel::Warning: return ConsoleEntry::Type::Warning;
    case LogLevel::Error: return ConsoleEntry::Type::Error;
    case LogLevel::Exception: return ConsoleEntry::Type::Exception;
  }
  // Reached only by a value outside the enum. With no `default` above, a compiler can warn when a
  // new level is not handled.
  return ConsoleEntry::Type::Log;
}

// ImGui looks its named keys up through this map, whose values are indices into `KeysDown`. `Key`
// fills that array by SDL scan code, so the two must use the same numbering. The letters serve
// select all, copy, paste and cut.
void MapKeys(ImGuiIO& io) {
  io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
  io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
  io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
  io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
  io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
  io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
  io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
  io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
  io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
  io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
  io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
  io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
}

const char* ClipboardText(void* /*user*/) {
  // ImGui reads the text after this returns, so it has to outlive the call. The pointer is good
  // until the next call.
  static std::string kept;
  char* text = SDL_GetClipboardText();
  kept = text ? text : "";
  SDL_free(text);
  return kept.c_str();
}

void SetClipboardText(void* /*user*/, const char* text) { SDL_SetClipboardText(text); }

}  // namespace

DebugPanel::DebugPanel(Preferences& preferences) : m_preferences(preferences) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  m_context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // The group flags live in the device preferences; ImGui keeps no file of its own.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.GetClipboardTextFn = ClipboardText;
  io.SetClipboardTextFn = SetClipboardText;
  MapKeys(io);
  ImFontConfig font;
  font.SizePixels = kFontPixels;
  io.Fonts->AddFontDefault(&font);
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  // Asked for the sake of building the font atlas, which ImGui needs before its first frame. The
  // pixels go unused here, as there is no device yet; `Draw` makes the texture.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  ImGui::StyleColorsDark();
  ImGui::GetStyle().ScaleAllSizes(1.5f);
  ImGui::SetCurrentContext(previous);

  // The tap captures `this`, so it must not outlast the panel.
  m_logTap = TapLog([this](LogLevel level, std::string_view message) { Keep(TypeOf(level), message); });
}

DebugPanel::~DebugPanel() {
  // Goes first, so that no logged line reaches `Keep` while the rest is taken down.
  m_logTap = {};
  DropTextures();
  ImGui::DestroyContext(m_context);
}

void DebugPanel::SetTrigger(bool enabled, std::string entryCode) {
  m_triggerEnabled = enabled;
  m_entryCode = std::move(entryCode);
  // Turning the trigger off also closes a panel that is showing, the code prompt included.
  if (!enabled) Hide();
}

void DebugPanel::Trigger() {
  // A second trigger closes the panel, or the prompt, without asking for anything.
  if (isShowing()) return Hide();
  if (!m_triggerEnabled) return;
  m_typedCode.clear();
  SetState(m_entryCode.empty() ? State::Open : State::AskingCode);
}

bool DebugPanel::Open(std::string_view code) {
  // The trigger has to be enabled even when the code is right. `BuildCodePrompt` comes through
  // here too, so both ways in keep the same rule.
  if (!m_triggerEnabled || code != m_entryCode) return false;
  SetState(State::Open);
  return true;
}

void DebugPanel::Hide() { SetState(State::Closed); }

void DebugPanel::SetState(State state) {
  const bool wasOpen = isOpen();
  m_state = state;
  // Half-typed text does not survive a change of state: a reopened panel reads its values afresh.
  m_editing.clear();
  m_hasFrame = false;
  // Told only when `isOpen()` has changed, and after the new state is in place, so a listener that
  // asks the panel gets the new answer.
  if (wasOpen != isOpen()) m_visibilityChanged.Emit(isOpen());
}

bool DebugPanel::IsCollapsed(std::string_view group) const {
  const std::string key = std::string(kCollapsedKey) + std::string(group);
  // A group that has never been touched counts as collapsed; only a stored 0 opens it.
  return !m_preferences.HasKey(key) || m_preferences.GetInt(key) != 0;
}

void DebugPanel::SetCollapsed(std::string_view group, bool collapsed) {
  m_preferences.SetInt(std::string(kCollapsedKey) + std::string(group), collapsed ? 1 : 0);
  m_preferences.Save();
}

std::deque<ConsoleEntry> DebugPanel::console() const {
  const std::scoped_lock lock(m_consoleMutex);
  for (std::size_t i = 0; i < m_console.size(); ++i) {
    // `m_stacks` runs parallel to `m_console`, index for index. Taking the stack out leaves it
    // empty, so each is described once, however often the console is read.
    if (!m_stacks[i].empty()) m_console[i].stackTrace = DescribeStack(std::exchange(m_stacks[i], {}));
  }
  // The copy is made under the lock, so the caller can walk it while further lines arrive.
  return m_console;
}

void DebugPanel::Keep(ConsoleEntry::Type type, std::string_view message) {
  const std::scoped_lock lock(m_consoleMutex);
  // Only a repeat of the newest line is folded into it, and it keeps the first one's stack. Lines
  // A, A, B, A make three entries, the first of them counted up.
  if (!m_console.empty() && m_console.back().type == type && m_console.back().message == message) {
    ++m_console.back().count;
    return;
  }
  m_console.push_back({.type = type, .message = std::string(message)});
  // Named only when the console is read: most lines are never looked at.
  const auto stack = LoggedStack();
  m_stacks.emplace_back(stack.begin(), stack.end());
  // One line is added at a time, so dropping one is enough. Both queues lose their front together,
  // or stacks would end up beside the wrong messages.
  if (m_console.size() > kConsoleSize) {
    m_console.pop_front();
    m_stacks.pop_front();
  }
}

void DebugPanel::CopyToClipboard(const std::string& text) const {
  // A clipboard function that has been set takes the place of SDL's.
  if (m_clipboard) return m_clipboard(text);
  SDL_SetClipboardText(text.c_str());
}

void DebugPanel::BuildFrame(Vec2 screenSize, float seconds) {
  if (!isShowing()) return;
  const InContext in(m_context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {screenSize.x, screenSize.y};
  // ImGui requires a time step above zero after its first frame, so a zero or negative one is
  // taken as a sixtieth of a second.
  io.DeltaTime = seconds > 0 ? seconds : 1.0f / 60;
  // A screen 1080 wide gives a scale of 2, and so 40-pixel text; one 200 wide would give 0.37 and
  // is held at 0.5.
  io.FontGlobalScale = std::max(0.5f, screenSize.x / kReferenceWidth);
  // A window that fits its content is laid out in its first frame and shown from the second.
  for (int pass = m_hasFrame ? 1 : 2; pass > 0 && isShowing(); --pass) {
    ImGui::NewFrame();
    if (m_state == State::AskingCode) {
      BuildCodePrompt(screenSize);
    } else {
      BuildRows(screenSize);
    }
    ImGui::Render();
  }
  // A button in the frame may have closed the panel, in which case there is nothing to draw.
  m_hasFrame = isShowing();
  m_wantsText = m_hasFrame && io.WantTextInput;
  // What was typed has been read.
  io.MouseWheel = 0;
  for (std::size_t button = 0; button < m_pressedSinceFrame.size(); ++button) {
    // Carries out the releases that `PointerButton` and `Key` put off, now that a frame has seen
    // the press. The next frame sees the button up, which completes the click.
    if (std::exchange(m_releaseAfterFrame[button], false)) io.MouseDown[button] = false;
    m_pressedSinceFrame[button] = false;
  }
  for (std::size_t key = 0; key < m_keyPressedSinceFrame.size(); ++key) {
    if (std::exchange(m_keyReleaseAfterFrame[key], false)) io.KeysDown[key] = false;
    m_keyPressedSinceFrame[key] = false;
  }
}

void DebugPanel::BuildCodePrompt(Vec2 screenSize) {
  ImGui::SetNextWindowPos({screenSize.x * 0.1f, screenSize.y * 0.3f});
  // A height of 0 lets the window fit its content.
  ImGui::SetNextWindowSize({screenSize.x * 0.8f, 0});
  ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
  ImGui::TextUnformatted("Entry code");
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  const bool entered = ImGui::InputText(
      "##code", &m_typedCode,
      ImGuiInputTextFlags_Password | ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_EnterReturnsTrue);
  if (entered || ImGui::Button("Open")) {
    // A wrong code empties the field and leaves the prompt up.
    if (!Open(m_typedCode)) m_typedCode.clear();
  }
  ImGui::SameLine();
  // Closing changes the state in mid-frame, but the window must still reach its `End`, so there is
  // no early return.
  if (ImGui::Button("Close")) Hide();
  ImGui::End();
}

void DebugPanel::BuildRows(Vec2 screenSize) {
  // On a screen 1000 wide the inset is 20, which leaves a window of 960.
  const float inset = screenSize.x * 0.02f;
  ImGui::SetNextWindowPos({inset, inset});
  ImGui::SetNextWindowSize({screenSize.x - 2 * inset, screenSize.y * 0.72f});
  ImGui::SetNextWindowBgAlpha(0.92f);
  bool keepOpen = true;
  ImGui::Begin("Debug Options", &keepOpen,
               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
  // Room for the names beside the fields.
  ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.5f);
  std::string group;
  bool collapsed = false;
  const auto& rows = m_table.rows();
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const DebugRow& row = rows[index];
    // A header is made wherever the group differs from the row before, so a group whose rows are
    // not adjacent would get more than one.
    if (index == 0 || row.group != group) {
      group = row.group;
      collapsed = IsCollapsed(group);
      const std::string header = (group.empty() ? "Other" : group) + (collapsed ? " +" : " -");
      // The index sets apart rows that share a name, which ImGui would otherwise take for the same
      // control.
      ImGui::PushID(static_cast<int>(index));
      ImGui::PushStyleColor(ImGuiCol_Header, ImGui::GetStyleColorVec4(ImGuiCol_TitleBgActive));
      if (ImGui::Selectable(header.c_str(), true)) SetCollapsed(group, !collapsed);
      ImGui::PopStyleColor();
      ImGui::PopID();
      // Read again so that a click on the header takes effect in this same frame.
      collapsed = IsCollapsed(group);
    }
    if (collapsed) continue;
    ImGui::PushID(static_cast<int>(index));
    // Kept for the whole row, since `BuildRow` can run code that changes the answer, and
    // `BeginDisabled` and `EndDisabled` must pair up.
    const bool disabled = !DebugTable::IsEnabled(row);
    if (disabled) ImGui::BeginDisabled();
    BuildRow(index, row);
    if (disabled) ImGui::EndDisabled();
    ImGui::PopID();
  }
  ImGui::PopItemWidth();
  ImGui::End();
  // Waits until the window is ended and the rows have been walked.
  if (!keepOpen) Hide();
}

void DebugPanel::BuildRow(std::size_t index, const DebugRow& row) {
  switch (row.kind) {
    case DebugKind::Button:
      // The width of -1 stretches the button to the right edge.
      if (ImGui::Button(row.name.c_str(), {-1, 0})) DebugTable::Press(row);
      return;
    case DebugKind::Toggle: {
      // Values are passed as text; whatever is not exactly "true" shows as off.
      bool on = DebugTable::Value(row) == "true";
      if (ImGui::Checkbox(row.name.c_str(), &on)) DebugTable::Set(row, on ? "true" : "false");
      return;
    }
    case DebugKind::ReadOnly: ImGui::Text("%s: %s", row.name.c_str(), DebugTable::Value(row).c_str()); return;
    case DebugKind::Choice: {
      const std::string current = DebugTable::Value(row);
      if (ImGui::BeginCombo(row.name.c_str(), current.c_str())) {
        for (const std::string& choice : row.choices) {
          if (ImGui::Selectable(choice.c_str(), choice == current)) DebugTable::Set(row, choice);
        }
        ImGui::EndCombo();
      }
      return;
    }
    case DebugKind::Text:
    case DebugKind::Number:
    case DebugKind::Integer: {
      // The text being typed is held here between frames, by row index. It is read from the row
      // when first held, so a value that changes meanwhile does not overwrite the typing.
      auto [held, isNew] = m_editing.try_emplace(index);
      if (isNew) held->second = DebugTable::Value(row);
      const ImGuiInputTextFlags flags = row.kind == DebugKind::Integer  ? ImGuiInputTextFlags_CharsDecimal
                                        : row.kind == DebugKind::Number ? ImGuiInputTextFlags_CharsScientific
                                                                        : ImGuiInputTextFlags_None;
      ImGui::InputText(row.name.c_str(), &held->second, flags);
      // The row is set once, when the field is left after a change, and not at each keystroke.
      if (ImGui::IsItemDeactivatedAfterEdit()) DebugTable::Set(row, held->second);
      // A field that is not being typed in follows the value.
      if (!ImGui::IsItemActive()) m_editing.erase(index);
      return;
    }
  }
}

bool DebugPanel::HandleEvent(const SDL_Event& event, Vec2 pointInScreen) {
  // While the panel is hidden, events are left to the rest of the game. While it shows, answering
  // true marks an event as taken, whether or not it fell on the window.
  if (!isShowing()) return false;
  const InContext in(m_context);
  ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION: PointerMove(pointInScreen); return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      PointerMove(pointInScreen);
      // SDL counts buttons from 1 and ImGui from 0, so the left one, 1, becomes 0.
      PointerButton(event.button.button - 1, event.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_MOUSEWHEEL: io.MouseWheel += event.wheel.preciseY; return true;
    // A finger is the pointer as well, and the town must not feel it under the panel.
    case SDL_FINGERMOTION: PointerMove(pointInScreen); return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      PointerMove(pointInScreen);
      PointerButton(0, event.type == SDL_FINGERDOWN);
      return true;
    case SDL_MULTIGESTURE: return true;
    case SDL_TEXTINPUT: io.AddInputCharactersUTF8(event.text.text); return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
      // Read at each key event, so pressing or releasing a modifier is itself enough to update the
      // flags.
      const auto mod = SDL_GetModState();
      io.KeyCtrl = (mod & KMOD_CTRL) != 0;
      io.KeyShift = (mod & KMOD_SHIFT) != 0;
      io.KeyAlt = (mod & KMOD_ALT) != 0;
      return true;
    }
    default: return false;
  }
}

void DebugPanel::PointerMove(Vec2 pointInScreen) {
  const InContext in(m_context);
  ImGui::GetIO().MousePos = {pointInScreen.x, pointInScreen.y};
}

// A press and release that both arrive between two frames would leave ImGui seeing nothing, as it
// looks at the state once a frame. The release is therefore held back until `BuildFrame` has shown
// the press. A release in a later frame than its press takes effect at once, and a new press
// cancels a release still waiting.
void DebugPanel::PointerButton(int button, bool down) {
  if (button < 0 || button >= static_cast<int>(m_pressedSinceFrame.size())) return;
  const auto index = static_cast<std::size_t>(button);
  const InContext in(m_context);
  ImGuiIO& io = ImGui::GetIO();
  if (down) {
    io.MouseDown[index] = true;
    m_pressedSinceFrame[index] = true;
    m_releaseAfterFrame[index] = false;
  } else if (m_pressedSinceFrame[index]) {
    m_releaseAfterFrame[index] = true;
  } else {
    io.MouseDown[index] = false;
  }
}

void DebugPanel::Key(int scanCode, bool down) {
  // The bounds check below uses the panel's own array, so it covers `KeysDown` only while the two
  // are the same length.
  static_assert(std::tuple_size_v<decltype(m_keyPressedSinceFrame)> == sizeof(ImGuiIO::KeysDown) / sizeof(bool));
  if (scanCode < 0 || scanCode >= static_cast<int>(m_keyPressedSinceFrame.size())) return;
  const auto index = static_cast<std::size_t>(scanCode);
  const InContext in(m_context);
  ImGuiIO& io = ImGui::GetIO();
  if (down) {
    io.KeysDown[index] = true;
    m_keyPressedSinceFrame[index] = true;
    m_keyReleaseAfterFrame[index] = false;
  } else if (m_keyPressedSinceFrame[index]) {
    m_keyReleaseAfterFrame[index] = true;
  } else {
    io.KeysDown[index] = false;
  }
}

void DebugPanel::Draw(SDL_Renderer* device, float left) {
  if (!m_hasFrame || !isShowing()) return;
  const InContext in(m_context);
  ImGuiIO& io = ImGui::GetIO();
  // A texture belongs to the renderer that made it, so another device needs a new one. If making
  // it fails, `m_fontDevice` stays null and the next `Draw` tries again.
  if (device != m_fontDevice) {
    DropTextures();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // On a little-endian machine this format lies in memory as red, green, blue, alpha, the order
    // in which ImGui gives the pixels.
    m_fontTexture = SDL_CreateTexture(device, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!m_fontTexture) return LogError("[DebugPanel] No texture for the font: {0}", SDL_GetError());
    SDL_UpdateTexture(m_fontTexture, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(m_fontTexture, SDL_BLENDMODE_BLEND);
    m_fontDevice = device;
  }
  io.Fonts->SetTexID(m_fontTexture);

  const ImDrawData* data = ImGui::GetDrawData();
  if (!data) return;
  SDL_Rect previousClip;
  SDL_RenderGetClipRect(device, &previousClip);
  for (int list = 0; list < data->CmdListsCount; ++list) {
    const ImDrawList* commands = data->CmdLists[list];
    std::vector<float> positions;
    positions.reserve(static_cast<std::size_t>(commands->VtxBuffer.Size) * 2);
    for (const ImDrawVert& vertex : commands->VtxBuffer) {
      // `left` moves the panel sideways on the device. The clip rectangles below take the same
      // shift, or they would cut the panel off.
      positions.push_back(vertex.pos.x + left);
      positions.push_back(vertex.pos.y);
    }
    const ImDrawVert* vertices = commands->VtxBuffer.Data;
    for (const ImDrawCmd& command : commands->CmdBuffer) {
      if (command.UserCallback || command.ElemCount == 0) continue;
      // ImGui gives a clip as left, top, right and bottom. With `left` at 50, a clip from 10 to
      // 110 becomes x 60 and width 100.
      const SDL_Rect clip{static_cast<int>(command.ClipRect.x + left), static_cast<int>(command.ClipRect.y),
                          static_cast<int>(command.ClipRect.z - command.ClipRect.x),
                          static_cast<int>(command.ClipRect.w - command.ClipRect.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(device, &clip);
      // Indices count from this vertex, so positions, colours and texture coordinates all start
      // there. Positions are two floats each: vertex 100 starts at float 200.
      const auto first = static_cast<int>(command.VtxOffset);
      // The font is the only texture. A frame built before it was made, or before the device lost it, names none
      // or an old one.
      SDL_RenderGeometryRaw(device, m_fontTexture, positions.data() + static_cast<std::ptrdiff_t>(first) * 2,
                            sizeof(float) * 2, reinterpret_cast<const SDL_Color*>(&vertices[first].col),
                            sizeof(ImDrawVert), &vertices[first].uv.x, sizeof(ImDrawVert),
                            commands->VtxBuffer.Size - first, commands->IdxBuffer.Data + command.IdxOffset,
                            static_cast<int>(command.ElemCount), sizeof(ImDrawIdx));
    }
  }
  // SDL reports an empty rectangle when there was no clip, and a null pointer is what turns
  // clipping off again.
  SDL_RenderSetClipRect(device, previousClip.w > 0 ? &previousClip : nullptr);
}

// Clearing the device as well makes the next `Draw` build the texture anew, from pixels that the
// font atlas still has.
void DebugPanel::DropTextures() {
  if (m_fontTexture) SDL_DestroyTexture(m_fontTexture);
  m_fontTexture = nullptr;
  m_fontDevice = nullptr;
}

}  // namespace qf
