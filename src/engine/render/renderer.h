#pragma once

#include <memory>
#include <vector>

#include "base/files.h"
#include "base/signal.h"
#include "engine/scene/geometry.h"

namespace qf {

class Application;
class Camera;
class Display;
class DrawList;
class Fonts;
class Graphic;
class Painter;
class Sprite;
struct Pixels;

/// A graphic that can be seen, and the part of the screen that masks leave of it.
struct VisibleGraphic {
  Graphic* graphic;
  Rect screenRect;
};

/// Draws the scene, and answers what is where. Only drawing opens a window, which for a headless device is off
/// screen; a frame that is not drawn costs nothing here.
class Renderer {
 public:
  explicit Renderer(Application& app);
  ~Renderer();

  /// In pixels. Of a window wider than 3:4, the screen is the middle part.
  [[nodiscard]] Vec2 screenSize() const { return m_screenSize; }
  [[nodiscard]] Rect screenRect() const { return {{}, m_screenSize}; }
  void SetWindowSize(int width, int height);
  /// From pixels counted from the window's top left.
  [[nodiscard]] Vec2 WindowToScreen(Vec2 point) const;
  [[nodiscard]] Vec2 ScreenToWindow(Vec2 point) const;
  [[nodiscard]] const Signal<>& resized() const { return m_resized; }

  /// The main camera that was enabled last, if any is running.
  [[nodiscard]] Camera* mainCamera() const;
  /// Through the main camera, or else as a default one at the origin would see it.
  [[nodiscard]] Transform worldToScreen() const;

  /// The topmost raycast target at the point, honouring masks and groups.
  [[nodiscard]] Graphic* Raycast(Vec2 screenPoint);
  /// All of them, top first.
  [[nodiscard]] std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
  /// Back to front, without those that are off screen, masked away or in a group that has faded out.
  [[nodiscard]] std::vector<VisibleGraphic> VisibleGraphics();

  void Draw();
  /// Draws the screen and reads it back.
  [[nodiscard]] Pixels Capture();
  void SavePng(const Path& path);

  [[nodiscard]] Fonts& fonts();
  [[nodiscard]] Display& display();
  /// Forgets every texture, for when the graphics device has lost them.
  void DropTextures();

 private:
  friend class Camera;

  void DrawScene(const std::shared_ptr<const Sprite>& target);
  void DrawOffscreen();

  Application& m_app;
  Vec2 m_screenSize;
  /// The width of the bar on each side of the screen.
  float m_margin = 0;
  std::vector<Camera*> m_cameras;
  std::unique_ptr<DrawList> m_drawList;
  std::unique_ptr<Fonts> m_fonts;
  std::unique_ptr<Display> m_display;
  std::unique_ptr<Painter> m_painter;
  std::shared_ptr<const Sprite> m_offscreen;
  Signal<> m_resized;
};

}  // namespace qf
