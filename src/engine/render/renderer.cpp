/*
 * Draws the scenes through their cameras into the window or an offscreen sprite, and finds the
 * graphics under a point or in view. SetWindowSize derives the screen from the window: its origin
 * is at the lower left, inside margins at the sides. Drawing, raycasts and visibility walk one
 * draw list in drawing order, each after an Update with the transform it needs. Display, fonts and
 * painter are made when first asked for, and DropTextures makes the next frame build a new
 * painter.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/debug/debug_panel.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphic.h"
#include "engine/render/painter.h"

namespace qf {
namespace {

constexpr float kWidestAspect = 3.0f / 4;

Transform ToScreen(const Graphic& graphic, const DrawList::Scope& scope) {
  return scope.toScreen * graphic.node().worldTransform();
}

template <class Filter>
void Paint(Painter& painter, DrawList& list, const Transform& worldToScreen, const Rect& screen, Filter wanted) {
  for (const DrawList::Entry& entry : list.Update(worldToScreen, screen)) {
    const DrawList::Scope& scope = list.scopeOf(entry);
    const Graphic& graphic = *entry.graphic;
    // The scope's alpha goes to the painter with its clip; what could not show, or belongs to
    // another pass, is passed over before any drawing.
    if (scope.alpha <= 0 || graphic.alpha() <= 0 || scope.clip.empty() || !wanted(scope)) continue;
    if (entry.ownMask && !entry.ownMask->showGraphic()) continue;
    painter.SetSpace(ToScreen(graphic, scope), scope.alpha, scope.clip);
    RunContained([&] { graphic.Draw(painter); });
  }
  // Pending shapes must go out now, since the next Begin changes both the target and the mapping
  // that Flush uses for the clip.
  painter.Flush();
}

}  // namespace

Renderer::Renderer(Application& app) : m_app(app), m_drawList(std::make_unique<DrawList>(app.scenes())) {
  SetWindowSize(app.settings().windowWidth, app.settings().windowHeight);
}

Renderer::~Renderer() = default;

void Renderer::SetWindowSize(int width, int height) {
  // At least 2 by 2, as the painter divides by the screen size.
  const Vec2 window{static_cast<float>(std::max(width, 2)), static_cast<float>(std::max(height, 2))};
  // A window of 1000 by 800 allows a width of 600 and gets margins of 200. One of 500 by 800 is
  // narrow enough and gets none. Whole margins keep the screen on whole pixels.
  m_margin = std::max(0.0f, std::floor((window.x - window.y * kWidestAspect) / 2));
  const Vec2 screen{window.x - 2 * m_margin, window.y};
  // The new size is stored before the signal, so listeners already read it, and an unchanged size
  // is not announced.
  if (std::exchange(m_screenSize, screen) != screen) m_resized.Emit();
}

// Window y counts from the top. With a margin of 200 and a height of 800, window {250, 100} is
// screen {50, 700}; the next method is the inverse.
Vec2 Renderer::WindowToScreen(Vec2 point) const { return {point.x - m_margin, m_screenSize.y - point.y}; }
Vec2 Renderer::ScreenToWindow(Vec2 point) const { return {point.x + m_margin, m_screenSize.y - point.y}; }

Camera* Renderer::mainCamera() const {
  // Searched from the back, so of several main cameras the last in the list wins.
  const auto found = std::find_if(m_cameras.rbegin(), m_cameras.rend(), std::mem_fn(&Camera::isMain));
  return found == m_cameras.rend() ? nullptr : *found;
}

Transform Renderer::worldToScreen() const {
  const Camera* camera = mainCamera();
  return camera ? camera->worldToScreen() : Camera::View({}, Camera::kDefaultSize, m_screenSize);
}

Graphic* Renderer::Raycast(Vec2 screenPoint) {
  const std::vector<Graphic*> hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Graphic*> Renderer::RaycastAll(Vec2 screenPoint) {
  std::vector<Graphic*> hits;
  for (const DrawList::Entry& entry : m_drawList->Update(worldToScreen(), screenRect())) {
    const DrawList::Scope& scope = m_drawList->scopeOf(entry);
    if (!entry.graphic->raycastTarget() || !scope.blocksRaycasts || !scope.clip.Contains(screenPoint)) continue;
    const Transform toScreen = ToScreen(*entry.graphic, scope);
    // Tested in the graphic's own space too, because the upright box around a rotated graphic also
    // holds points outside it. Alpha is not looked at, so a fully faded graphic can still be hit.
    const Rect bounds = entry.graphic->localBounds();
    // The first test also leaves out what is scaled to nothing, and so has no inverse.
    if (toScreen.Apply(bounds).Contains(screenPoint) && bounds.Contains(toScreen.Inverse().Apply(screenPoint))) {
      hits.push_back(entry.graphic);
    }
  }
  // The list runs in drawing order; reversed, the topmost graphic comes first, which is the one
  // Raycast answers.
  std::ranges::reverse(hits);
  return hits;
}

std::vector<VisibleGraphic> Renderer::VisibleGraphics() {
  std::vector<VisibleGraphic> visible;
  for (const DrawList::Entry& entry : m_drawList->Update(worldToScreen(), screenRect())) {
    const DrawList::Scope& scope = m_drawList->scopeOf(entry);
    if (scope.alpha <= 0) continue;
    // The upright box on the screen, cut to the clip, so a rotated graphic reports more than its
    // exact shape.
    const Rect rect = ToScreen(*entry.graphic, scope).Apply(entry.graphic->localBounds()).Intersection(scope.clip);
    if (!rect.empty()) visible.push_back({entry.graphic, rect});
  }
  return visible;
}

void Renderer::Draw() {
  if (m_app.settings().device.headless) return DrawOffscreen();
  DrawScene(nullptr);
  SDL_RenderPresent(display().device());
}

Pixels Renderer::Capture() {
  // Draws a frame of its own instead of reading the window, so the picture has the screen's size
  // and no margins.
  DrawOffscreen();
  return display().ReadPixels(static_cast<int>(m_screenSize.x), static_cast<int>(m_screenSize.y));
}

void Renderer::SavePng(const Path& path) {
  WriteFileAtomically(std::filesystem::absolute(path), Capture().ToPng(), Flush::No);
}

Fonts& Renderer::fonts() {
  if (!m_fonts) m_fonts = std::make_unique<Fonts>();
  return *m_fonts;
}

Display& Renderer::display() {
  if (!m_display) {
    const ApplicationSettings& settings = m_app.settings();
    m_display = std::make_unique<Display>(settings.device.headless ? Display::Kind::Offscreen : Display::Kind::Window,
                                          settings.windowTitle, settings.windowWidth, settings.windowHeight);
  }
  return *m_display;
}

void Renderer::DropTextures() {
  // The painter owns the sprite textures and the glyph atlas, so they go with it; the display and
  // the fonts stay.
  m_painter.reset();
  m_app.debugPanel().DropTextures();
}

void Renderer::DrawOffscreen() {
  // Made again when the screen size changes, and otherwise reused from frame to frame.
  if (!m_offscreen || m_offscreen->size() != m_screenSize) {
    m_offscreen = Sprite::RenderTarget(static_cast<int>(m_screenSize.x), static_cast<int>(m_screenSize.y));
  }
  DrawScene(m_offscreen);
}

void Renderer::DrawScene(const SpriteRef& target) {
  if (!m_painter) m_painter = std::make_unique<Painter>(display(), fonts());
  Painter& painter = *m_painter;

  // Cameras with a target go first, so that sprites showing their pictures are up to date in the
  // main pass. Graphics in screen space are left to that pass.
  for (const Camera* camera : m_cameras) {
    if (!camera->target()) continue;
    painter.Begin(camera->target(), m_screenSize, {{}, camera->target()->size()}, camera->background());
    Paint(painter, *m_drawList, camera->worldToScreen(), screenRect(),
          [](const auto& scope) { return !scope.screenSpace; });
  }

  const Camera* camera = mainCamera();
  // A main camera with its own target has already drawn the world there, which leaves graphics in
  // screen space for this pass.
  const bool showsWorld = !camera || !camera->target();
  // The window has margins to skip, whereas an offscreen target is exactly as large as the screen.
  const Vec2 corner{target ? 0 : m_margin, 0};
  painter.Begin(target, m_screenSize, {corner, corner + m_screenSize},
                (camera ? camera->background() : Camera::kDefaultBackground).WithAlpha(1));
  Paint(painter, *m_drawList, worldToScreen(), screenRect(),
        [&](const auto& scope) { return showsWorld || scope.screenSpace; });
  painter.Flush();
  // The panel draws straight to the device, so the batched shapes must be out before it to lie
  // beneath it.
  m_app.debugPanel().Draw(display().device(), corner.x);
  painter.EndFrame();
}

}  // namespace qf
