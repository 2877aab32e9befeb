/*
 * Maps between the world, the screen and the viewport for a camera centred on its node. Everything
 * is computed on demand from the node's position, the size and the renderer's screen, so nothing
 * needs refreshing when one of them changes.
 */
#include "engine/render/camera.h"

#include "engine/application.h"
#include "engine/render/renderer.h"

namespace qf {

void Camera::Describe(Fields& f) {
  f("orthographicSize", m_orthographicSize);
  f("background", m_background);
  f("main", m_main);
}

// A screen 1920 high and a size of 9.6 give 1920 / 19.2 = 100 pixels a unit. The offset puts
// `center` at mid-screen. The size must not be 0.
Transform Camera::View(Vec2 center, float orthographicSize, Vec2 screenSize) {
  const float scale = screenSize.y / (2 * orthographicSize);
  return {{scale, 0}, {0, scale}, screenSize / 2 - center * scale};
}

float Camera::aspect() const {
  const Vec2 screen = app().renderer().screenSize();
  return screen.x / screen.y;
}

Rect Camera::viewRect() const {
  // The size is half a height, hence the doubling.
  return Rect::Around(node().worldPosition(), Vec2{aspect(), 1} * (2 * m_orthographicSize));
}

Transform Camera::worldToScreen() const {
  return View(node().worldPosition(), m_orthographicSize, app().renderer().screenSize());
}

Vec2 Camera::WorldToViewport(Vec2 point) const { return viewRect().Normalized(point); }

Vec2 Camera::ViewportToWorld(Vec2 point) const {
  const Rect view = viewRect();
  return view.min + view.size() * point;
}

void Camera::OnEnabled() {
  auto& cameras = app().renderer().m_cameras;
  cameras.push_back(this);
  // The list holds bare pointers, so the camera's entry has to go when it is disabled.
  whileEnabled() += Subscription([this, &cameras] { std::erase(cameras, this); });
}

}  // namespace qf
