#pragma once

#include <optional>

#include "engine/motion/tween.h"
#include "engine/scene/component.h"

namespace qf {
class Camera;
}

namespace qf::game {

class CameraMover;
struct GeneratorPanelManager;

/// The town's camera, beside its `Camera`. It moves up and down, and never shows beyond the bounds.
///
/// On a screen narrower than the reference the town keeps the size that it has on the reference screen, down to
/// `leastAspect`, as the interface does, so that its buttons and texts stay large enough for a finger and an eye. The
/// view then shows less than the town's reference width, and moves sideways too, as far as that width reaches.
class PardelCamera final : public Component {
 public:
  static constexpr float REFERENCE_ORTHOGRAPHIC_SIZE = 9.6f;
  static constexpr float REFERENCE_ASPECT_RATIO = 0.5625f;
  /// The town's width that the reference screen shows, in world units.
  static constexpr float REFERENCE_WIDTH = 2 * REFERENCE_ORTHOGRAPHIC_SIZE * REFERENCE_ASPECT_RATIO;

  void Describe(Fields& f) override;

  [[nodiscard]] Camera& camera() const;

  /// None until the town has been measured.
  [[nodiscard]] const std::optional<Rect>& CameraBounds() const { return m_cameraBounds; }
  void SetCameraBounds(const Rect& bounds) { m_cameraBounds = bounds; }

  /// Flies to `offset` above the node, with dragging off until it arrives. It replaces a flight under way. A node of
  /// the HUD, which stands where it is whatever the camera shows, leaves the camera and its flight as they are.
  void MoveToObject(const Node& destination, float offset, float speed);
  /// As `MoveToObject`, for a building of the town. Where a taller HUD above the town would leave the strip of controls
  /// of a building half under it, the view is lowered until that strip stands clear, as far as the HUD below leaves
  /// room for the strips that it shows.
  void MoveToBuilding(const Node& building, float offset, float speed);
  /// Of the last flight, in seconds.
  [[nodiscard]] float LastAnimationDuration() const { return m_lastAnimationDuration; }
  [[nodiscard]] bool isFlying() const { return m_flight.isActive(); }

  /// How far the view may stand to either side of the town's middle: 0 unless the view is narrower than the town's
  /// reference width.
  [[nodiscard]] float SidewaysReach() const;
  /// How much narrower than the town's reference width the view is, in world units.
  [[nodiscard]] float Narrowing() const;

 private:
  void OnCreated() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void FitToScreen();
  [[nodiscard]] std::optional<Vec2> MeanTouch() const;
  /// Where the bounds let the camera stand, for a wish of `y`.
  [[nodiscard]] float WithinBounds(float y) const;
  [[nodiscard]] float WithinReach(float x) const;
  /// The camera's height near `target` at which the buildings' strips stand clear of the HUD.
  [[nodiscard]] float ClearOfHud(float target) const;

  // A push of its own that a finger gives it, on top of the mover's drag.
  float m_dragSpeed = 0;
  float m_dragDecay = 0;
  float m_cameraZPosition = -100;
  /// World units a second.
  float m_autoDragSpeed = 10;
  float m_minAutoDragDuration = 0.5f;
  float m_maxAutoDragDuration = 2;
  /// Width over height of the narrowest screen on which the town keeps its reference size; a narrower one shows it
  /// smaller.
  float m_leastAspect = 9.0f / 21;

  std::optional<Rect> m_cameraBounds;
  std::optional<Vec2> m_initialTouch;
  Vec2 m_dragForce;
  Tween m_flight;
  float m_lastAnimationDuration = 0;
  Handle<CameraMover> m_cameraMover;
  /// What of the HUD lies over the town's view, above it and below it.
  Handle<Node> m_hudAbove;
  Handle<Node> m_hudBelow;
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
};

/// Keeps the zoom of the camera on its node equal to the world camera's.
class PardelCopyCamera final : public Component {
 public:
  void Describe(Fields& f) override;

 private:
  void OnFrame() override;

  Handle<Camera> m_worldCamera;
  Handle<Camera> m_screenCamera;
};

}  // namespace qf::game
