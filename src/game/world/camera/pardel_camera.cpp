#include "game/world/camera/pardel_camera.h"

#include "engine/application.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"
#include "engine/ui/input.h"
#include "game/world/camera/camera_mover.h"

namespace qf::game {

void PardelCamera::Describe(Fields& f) {
  f("m_dragSpeed", m_dragSpeed);
  f("m_dragDecay", m_dragDecay);
  f("m_cameraZPosition", m_cameraZPosition);
  f("m_autoDragSpeed", m_autoDragSpeed);
  f("m_minAutoDragDuration", m_minAutoDragDuration);
  f("m_maxAutoDragDuration", m_maxAutoDragDuration);
}

Camera& PardelCamera::camera() const { return *Handle<Camera>(node().Get<Camera>()); }

void PardelCamera::OnCreated() {
  FitToScreen();
  lifetime() += app().renderer().resized().Subscribe([this] { FitToScreen(); });
  node().SetPosition({0, camera().orthographicSize()});
  node().SetZ(m_cameraZPosition);
  m_cameraMover = app().scenes().Find<CameraMover>();
}

void PardelCamera::FitToScreen() {
  const float widening = std::max(1.0f, REFERENCE_ASPECT_RATIO / camera().aspect());
  camera().SetOrthographicSize(REFERENCE_ORTHOGRAPHIC_SIZE * widening);
}

std::optional<Vec2> PardelCamera::MeanTouch() const {
  Vec2 sum;
  float touches = 0;
  for (const Pointer& pointer : app().input().pointers()) {
    if (pointer.id == Pointer::kMouse) continue;
    sum += pointer.position;
    ++touches;
  }
  return touches > 0 ? std::optional(sum / touches) : std::nullopt;
}

void PardelCamera::OnFrame() {
  if (isFlying()) return;
  if (const auto touch = MeanTouch()) {
    if (m_initialTouch) {
      m_dragForce = (*touch - *m_initialTouch) * (app().time().deltaTime() * m_dragSpeed);
    } else {
      m_initialTouch = touch;
    }
  }
  if (m_dragForce.y > 0) {
    node().SetPosition(node().position() + Vec2{0, m_dragForce.y * m_dragSpeed});
    m_dragForce.y -= m_dragDecay * m_dragSpeed;
  } else {
    m_initialTouch.reset();
    m_dragForce = {};
  }
}

void PardelCamera::OnLateFrame() {
  if (!m_cameraBounds) return;
  const float half = camera().orthographicSize();
  // In this order, so that a town shorter than the view hangs from the top.
  const float y = std::min(std::max(node().position().y, m_cameraBounds->min.y + half), m_cameraBounds->max.y - half);
  node().SetPosition({0, y});
}

void PardelCamera::MoveToObject(const Node& destination, float offset, float speed) {
  m_cameraMover->SetIgnoreDragEnd(true);

  const float target = destination.worldPosition().y + offset;
  const float atFullSpeed = std::abs(node().position().y - target) / (m_autoDragSpeed * speed);
  const float shortest = m_minAutoDragDuration / speed;
  m_lastAnimationDuration = atFullSpeed < shortest ? shortest : std::min(atFullSpeed, m_maxAutoDragDuration);

  m_flight.Kill();
  m_flight = TweenPositionY(node(), target, m_lastAnimationDuration).SetEase(Ease::OutSine).OnComplete([this] {
    m_cameraMover->SetIgnoreDragEnd(false);
  });
}

void PardelCopyCamera::Describe(Fields& f) { f("m_worldCamera", m_worldCamera); }

void PardelCopyCamera::OnFrame() {
  if (!m_screenCamera) m_screenCamera = node().Get<Camera>();
  m_screenCamera->SetOrthographicSize(m_worldCamera->orthographicSize());
}

}  // namespace qf::game
