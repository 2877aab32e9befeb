/*
 * Sizes the town's camera for the screen, flies it to nodes and holds it within its limits.
 * FitToScreen sets the zoom, on which the limits, the reach and the conversion to pixels depend.
 * MoveToBuilding corrects its offset through ClearOfHud and hands on to MoveToObject, which turns
 * the mover's dragging off until the flight completes. OnLateFrame clamps the position in the end,
 * and PardelCopyCamera hands the zoom on to a second camera.
 */
#include "game/world/camera/pardel_camera.h"

#include <algorithm>
#include <limits>

#include "engine/application.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_space.h"
#include "engine/scene/scenes.h"
#include "engine/ui/input.h"
#include "game/world/camera/camera_mover.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/panel/ui_generator_panel.h"

namespace qf::game {
namespace {

/// Of the screen's height, between a strip brought clear and the HUD above it.
constexpr float kClearance = 0.01f;

/// The node with all that it draws, such as a panel's backing that reaches beyond it.
Rect DrawnRect(const Node& node) {
  Rect drawn = ScreenRect(node);
  for (const Image* image : node.FindAllInChildren<Image>()) drawn = drawn.Union(ScreenRect(image->node()));
  return drawn;
}

}  // namespace

void PardelCamera::Describe(Fields& f) {
  f("m_dragSpeed", m_dragSpeed);
  f("m_dragDecay", m_dragDecay);
  f("m_cameraZPosition", m_cameraZPosition);
  f("m_autoDragSpeed", m_autoDragSpeed);
  f("m_minAutoDragDuration", m_minAutoDragDuration);
  f("m_maxAutoDragDuration", m_maxAutoDragDuration);
  f("m_leastAspect", m_leastAspect);
  f("m_hudAbove", m_hudAbove);
  f("m_hudBelow", m_hudBelow);
}

Camera& PardelCamera::camera() const { return *Handle<Camera>(node().Get<Camera>()); }

void PardelCamera::OnCreated() {
  FitToScreen();
  lifetime() += app().renderer().resized().Subscribe([this] { FitToScreen(); });
  // Puts the foot of the view at height 0, which is why the size has to be fitted first.
  node().SetPosition({0, camera().orthographicSize()});
  node().SetZ(m_cameraZPosition);
  m_cameraMover = app().scenes().Find<CameraMover>();
}

void PardelCamera::FitToScreen() {
  // With the default m_leastAspect of 9/21, an aspect of 0.5 keeps the size at 9.6, while 0.4
  // widens it by about 1.07 to 10.29.
  const float widening = std::max(1.0f, std::min(m_leastAspect, REFERENCE_ASPECT_RATIO) / camera().aspect());
  camera().SetOrthographicSize(REFERENCE_ORTHOGRAPHIC_SIZE * widening);
}

float PardelCamera::Narrowing() const {
  // The reference width is 10.8 units. An aspect of 0.5 shows 9.6 of them, so the narrowing is 1.2
  // and the reach 0.6 to either side. Below m_leastAspect it grows no further, as FitToScreen then
  // keeps the shown width constant.
  return std::max(0.0f, REFERENCE_WIDTH - 2 * camera().orthographicSize() * camera().aspect());
}

float PardelCamera::SidewaysReach() const { return Narrowing() / 2; }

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
  const Vec2 at = node().position();
  // The sideways limit holds from the start, but the height is free until SetCameraBounds has been
  // called.
  node().SetPosition({WithinReach(at.x), m_cameraBounds ? WithinBounds(at.y) : at.y});
}

float PardelCamera::WithinReach(float x) const {
  const float reach = SidewaysReach();
  return std::clamp(x, -reach, reach);
}

// With bounds from 0 to 30 and a half height of 9.6, the camera stands between 9.6 and 20.4. In a
// town only 15 high the limits cross, which std::clamp does not allow, and the result is 5.4.
float PardelCamera::WithinBounds(float y) const {
  if (!m_cameraBounds) return y;
  const float half = camera().orthographicSize();
  // In this order, so that a town shorter than the view hangs from the top.
  return std::min(std::max(y, m_cameraBounds->min.y + half), m_cameraBounds->max.y - half);
}

void PardelCamera::MoveToObject(const Node& destination, float offset, float speed) {
  // Its position is in the screen's pixels, not the town's.
  if (const Canvas* canvas = Canvas::RootOf(destination); canvas && canvas->isScreenSpace()) return;
  // Stays below the early return, because only a flight's completion turns dragging on again.
  m_cameraMover->SetIgnoreDragEnd(true);

  const float target = destination.worldPosition().y + offset;
  // Only the sideways goal is clamped here. A height beyond the bounds is held back by OnLateFrame
  // while the flight runs.
  const float side = WithinReach(destination.worldPosition().x);
  const float atFullSpeed = std::abs(node().position().y - target) / (m_autoDragSpeed * speed);
  const float shortest = m_minAutoDragDuration / speed;
  // At the default values and a speed of 1, 30 units would take 3 s and are cut to 2, and 2 units
  // would take 0.2 s and are stretched to 0.5. The speed divides both times, so it must be above
  // 0.
  m_lastAnimationDuration = atFullSpeed < shortest ? shortest : std::min(atFullSpeed, m_maxAutoDragDuration);

  m_flight.Kill();
  m_flight = TweenPosition(node(), {side, target}, m_lastAnimationDuration).SetEase(Ease::OutSine).OnComplete([this] {
    m_cameraMover->SetIgnoreDragEnd(false);
  });
}

void PardelCamera::MoveToBuilding(const Node& building, float offset, float speed) {
  const float target = building.worldPosition().y + offset;
  // MoveToObject adds the building's height itself, so only the correction goes into the offset.
  MoveToObject(building, offset + ClearOfHud(target) - target, speed);
}

// In pixels from the foot of the screen, as the town would be seen from `target`.
float PardelCamera::ClearOfHud(float target) const {
  if (!m_hudAbove || !m_hudBelow) return target;
  const float screenHeight = app().renderer().screenSize().y;
  const float pixelsPerUnit = screenHeight / (2 * camera().orthographicSize());
  // A camera that sinks makes the strips rise on the screen: from 20 to 15 at 100 pixels a unit,
  // by 500. The clamped target counts, since the camera will get no further.
  const float rise = (node().position().y - WithinBounds(target)) * pixelsPerUnit;
  const float top = DrawnRect(*m_hudAbove).min.y;
  const float bottom = DrawnRect(*m_hudBelow).max.y;
  float lowering = 0;
  // Without a strip in full view, nothing limits the lowering.
  float room = std::numeric_limits<float>::max();
  for (const auto& [id, panel] : m_generatorPanelManager->UIGeneratorPanels) {
    const Node* strip = panel ? panel->ShownStrip() : nullptr;
    if (!strip) continue;
    const Rect seen = ScreenRect(*strip);
    const float stripTop = seen.max.y + rise;
    const float stripFoot = seen.min.y + rise;
    if (stripFoot < top && stripTop > top) {
      lowering = std::max(lowering, stripTop - top);
    } else if (stripFoot >= bottom && stripTop <= top) {
      room = std::min(room, stripFoot - bottom);
    }
  }
  // With a little clearance, as far as the room below leaves it.
  const float cleared = std::min(lowering + kClearance * screenHeight, room);
  // At 100 pixels a unit on a screen 1920 high, a lowering of 50 with room for 60 wants 69.2 with
  // its clearance, gets 60 and raises the camera by 0.6. With room for only 40 the target stays as
  // it was.
  return lowering > 0 && lowering <= room ? target + cleared / pixelsPerUnit : target;
}

void PardelCopyCamera::Describe(Fields& f) { f("m_worldCamera", m_worldCamera); }

void PardelCopyCamera::OnFrame() {
  if (!m_screenCamera) m_screenCamera = node().Get<Camera>();
  // Copied each frame, so a refit after a resize arrives here without a subscription.
  m_screenCamera->SetOrthographicSize(m_worldCamera->orthographicSize());
}

}  // namespace qf::game
