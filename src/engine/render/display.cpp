/*
 * Opens a window, visible or hidden, with an SDL renderer, and makes textures and reads pixels
 * back for it. The constructor sets hints, starts the video subsystem, then creates window and
 * device; the destructor releases these in reverse. Both kinds of texture go through NewTexture(),
 * and Failure() puts SDL's last message into the Error that is thrown.
 */
#include "engine/render/display.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "base/error.h"
#include "base/format.h"

namespace qf {
namespace {

constexpr int kMinWidth = 180;
constexpr int kMinHeight = 320;

Error Failure(std::string_view action) { return Error(Format("Cannot {0}: {1}", action, SDL_GetError())); }

/// Graphics drivers do not free their globals when they are unloaded, so every display closed would leak them.
void KeepLibrariesLoaded() {
  using Names = std::vector<std::string>;
  // Names are collected first and opened after the walk, so that no library is opened from inside
  // the loader's own iteration.
  Names names;
  const auto note = [](dl_phdr_info* library, std::size_t, void* list) {
    static_cast<Names*>(list)->emplace_back(library->dlpi_name);
    return 0;
  };
  dl_iterate_phdr(note, &names);
  for (const std::string& name : names) {
    // RTLD_NOLOAD gives a handle only for what is already loaded, RTLD_NODELETE pins it for the
    // life of the process, and dlclose gives back just the reference taken here.
    if (void* library = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(library);
  }
}

}  // namespace

void TextureDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

Display::Display(Kind kind, const std::string& title, int width, int height) {
  const bool offscreen = kind == Kind::Offscreen;
  if (offscreen) {
    // The driver is chosen while the video subsystem starts, so this must come before
    // SDL_InitSubSystem. Override priority also beats the SDL_VIDEODRIVER environment variable.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  }
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // An idle game is watched more than it is touched, so the screen stays awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A touch is not repeated as a mouse event, so one tap does not arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Failure("start the display");

  const Uint32 flags = offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (m_window) m_device = SDL_CreateRenderer(m_window, -1, offscreen ? 0 : SDL_RENDERER_PRESENTVSYNC);
  // Runs once the device has pulled in its driver, and ahead of the failure path, whose shutdown
  // could unload it.
  KeepLibrariesLoaded();
  if (!m_device) {
    // The message is taken before the cleanup, which may replace SDL's last error. A constructor
    // that throws gets no destructor call, so the window and subsystem are released by hand.
    const Error error = Failure("open a window");
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw error;
  }
  SDL_RendererInfo info{};
  m_isSoftware = SDL_GetRendererInfo(m_device, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!offscreen) SDL_SetWindowMinimumSize(m_window, kMinWidth, kMinHeight);
}

Display::~Display() {
  SDL_DestroyRenderer(m_device);
  SDL_DestroyWindow(m_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last of the engine's subsystems to close takes SDL's own state with it, before the process exits.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Vec2 Display::pixelSize() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(m_window, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

float Display::density() const {
  int width = 0;
  SDL_GetWindowSize(m_window, &width, nullptr);
  // A window of 1080 points and 2160 pixels gives 2; a width of 0 is divided as 1.
  return pixelSize().x / static_cast<float>(std::max(width, 1));
}

Texture Display::MakeTexture(const Pixels& pixels) const {
  Texture texture = NewTexture(SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  SDL_UpdateTexture(texture.get(), nullptr, pixels.data.data(), pixels.pitch());
  return texture;
}

Texture Display::MakeTarget(int width, int height) const {
  // The software renderer never reads the last row and column of what it stretches, so it is given spare ones.
  const int spare = m_isSoftware ? 1 : 0;
  Texture texture = NewTexture(SDL_TEXTUREACCESS_TARGET, width + spare, height + spare);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
  return texture;
}

Pixels Display::ReadPixels(int width, int height) const {
  Pixels pixels(width, height);
  const SDL_Rect area{0, 0, width, height};
  if (SDL_RenderReadPixels(m_device, &area, SDL_PIXELFORMAT_RGBA32, pixels.data.data(), pixels.pitch()) != 0) {
    throw Failure("read the picture");
  }
  return pixels;
}

Texture Display::NewTexture(int access, int width, int height) const {
  Texture texture(SDL_CreateTexture(m_device, SDL_PIXELFORMAT_RGBA32, access, width, height));
  if (!texture) throw Failure("make a texture");
  return texture;
}

}  // namespace qf
