#pragma once

#include <memory>
#include <string>

#include "engine/render/pixels.h"
#include "engine/scene/geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace qf {

struct TextureDeleter {
  void operator()(SDL_Texture* texture) const;
};

/// Must not outlive its display.
using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;

/// A window and its graphics device. Throws when there is neither an accelerated one nor one in software.
class Display {
 public:
  enum class Kind { Window, Offscreen };

  Display(Kind kind, const std::string& title, int width, int height);
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display();

  [[nodiscard]] SDL_Window* window() const { return m_window; }
  [[nodiscard]] SDL_Renderer* device() const { return m_device; }
  /// SDL's own renderer, which stands in when there is no graphics driver.
  [[nodiscard]] bool isSoftware() const { return m_isSoftware; }
  /// The window's size in pixels, and how many of them go to one of the points that events are measured in.
  [[nodiscard]] Vec2 pixelSize() const;
  [[nodiscard]] float density() const;

  /// Smoothed when scaled.
  [[nodiscard]] Texture MakeTexture(const Pixels& pixels) const;
  /// To draw into; not smoothed.
  [[nodiscard]] Texture MakeTarget(int width, int height) const;
  /// From the top left of what was last drawn into.
  [[nodiscard]] Pixels ReadPixels(int width, int height) const;

 private:
  [[nodiscard]] Texture NewTexture(int access, int width, int height) const;

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_device = nullptr;
  bool m_isSoftware = false;
};

}  // namespace qf
