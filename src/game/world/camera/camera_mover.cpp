/*
 * Turns pointer drags and wheel notches into movement of the camera's node. Follow keeps one grip
 * for a pressed pointer, and DragStep moves the camera at once while also setting the height at
 * which a glide would end. A release in motion or a wheel notch sets m_dragEnd, and Glide then
 * eases towards that height frame by frame. While IsLocked holds, LetGo drops grips and glide, so
 * a finger that is still down must be pressed anew to drag.
 */
#include "game/world/camera/camera_mover.h"

#include <algorithm>

#include "base/numeric.h"
#include "engine/application.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/input.h"
#include "game/services/settings_manager.h"
#include "game/ui/over_the_town.h"

namespace qf::game {
namespace {

constexpr float kArrived = 0.001f;
/// A finger that has lain still for this many seconds puts the town down instead of throwing it.
constexpr double kRestSeconds = 0.1;

}  // namespace

void CameraMover::Describe(Fields& f) {
  f("m_camera", m_camera);
  f("m_wheelStep", m_wheelStep);
}

void CameraMover::OnCreated() {
  if (!m_camera) m_camera = app().renderer().mainCamera();
  m_dragEndSensibility = m_settings->Get(DRAG_SENSIBILITY, DRAG_SENSIBILITY_DEFAULT_VALUE);
  m_dragEndSpeed = m_settings->Get(DRAG_SPEED, DRAG_SPEED_DEAFAULT_VALUE);
  m_dragEndDeceleration = m_settings->Get(DRAG_DECELERATION, DRAG_DECELERATION_DEFAULT_VALUE);
}

void CameraMover::SetIgnoreDragEnd(bool ignore) {
  m_ignoreDragEnd = ignore;
  if (ignore) LetGo();
}

bool CameraMover::IsLocked() const { return m_ignoreDragEnd || m_overTheTown->Anything(); }

void CameraMover::OnFrame() {
  if (IsLocked()) return LetGo();
  for (const Pointer& pointer : app().input().pointers()) Follow(pointer);
  // The target counts from the present height, not from the old target, so a notch during a glide
  // replaces it.
  if (const float notches = app().input().wheel().y; notches != 0) {
    m_glideTarget = cameraY() + notches * m_wheelStep;
    m_dragEnd = true;
  }
  if (m_dragEnd) Glide();
}

void CameraMover::Follow(const Pointer& pointer) {
  if (pointer.pressed) {
    m_grips.push_back({pointer.id});
    // A press alone stops a running glide, and a release without a drag does not start it again.
    m_dragEnd = false;
  }
  const auto grip = std::ranges::find(m_grips, pointer.id, &Grip::id);
  if (grip == m_grips.end()) return;

  const double now = app().time().unscaledTime();
  if (pointer.released) {
    if (grip->dragging) m_dragEnd = now - grip->lastTime < kRestSeconds;
    m_grips.erase(grip);
  } else if (pointer.dragging && pointer.delta != Vec2{}) {
    if (!grip->dragging) {
      // A list over the town, such as the dock, keeps the drag that it took.
      if (app().input().IsDragTaken(pointer.id)) {
        m_grips.erase(grip);
        return;
      }
      *grip = {pointer.id, true, pointer.position, now};
      m_dragEnd = false;
      app().input().CancelPress(pointer.id);
    }
    DragStep(*grip, pointer.position);
  }
}

void CameraMover::DragStep(Grip& grip, Vec2 pointer) {
  const double now = app().time().unscaledTime();
  const double elapsed = now - std::exchange(grip.lastTime, now);
  const Vec2 pixels = pointer - std::exchange(grip.last, pointer);
  // The orthographic size is half the view's height: 9.6 on a screen 1920 pixels high gives 0.01
  // units a pixel.
  const float unitsPerPixel = 2 * m_camera->orthographicSize() / app().renderer().screenSize().y;
  const float distance = pixels.y * unitsPerPixel;
  // The town's camera keeps it within its reach sideways, which is none where the view shows the town's whole width.
  m_camera->node().SetPosition({m_camera->node().position().x - pixels.x * unitsPerPixel, cameraY() - distance});
  // At the default sensibility of 20, a step that took 0.016 s carries on by 0.32 of its own
  // distance.
  const float carry = elapsed < kRestSeconds ? static_cast<float>(elapsed) * DragEndSensibility() : 0;
  m_glideTarget = cameraY() - distance * carry;
}

void CameraMover::Glide() {
  const float step = Clamp01(app().time().deltaTime() * DragEndSpeed());
  // With a step of 0.2, a deceleration of 1 covers 0.2 of the remaining way in this frame, and 2
  // covers 0.36. The clamp of the step keeps the base of the power from going below 0 in a long
  // frame.
  SetCameraY(Lerp(cameraY(), m_glideTarget, Clamp01(1 - std::pow(1 - step, DragEndDeceleration()))));
  m_dragEnd = std::abs(cameraY() - m_glideTarget) > kArrived;
}

void CameraMover::LetGo() {
  m_grips.clear();
  m_dragEnd = false;
}

float CameraMover::cameraY() const { return m_camera->node().position().y; }

void CameraMover::SetCameraY(float y) { m_camera->node().SetPosition({m_camera->node().position().x, y}); }

}  // namespace qf::game
