#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace qf {
class Camera;
struct Pointer;
}  // namespace qf

namespace qf::game {

class OverTheTown;
class SettingsManager;

/// Lets the player drag the town, which glides on up or down after a release, and turn it with the wheel. Where the
/// view is narrower than the town, a drag also moves it sideways. It keeps still while a screen, a tutorial, a story
/// scene or a celebration has the player's attention.
class CameraMover final : public Component {
 public:
  static constexpr const char* DRAG_SENSIBILITY = "drag_sensibility_android";
  static constexpr const char* DRAG_SPEED = "drag_speed_android";
  static constexpr const char* DRAG_DECELERATION = "drag_deceleration_android";
  static constexpr float DRAG_SENSIBILITY_DEFAULT_VALUE = 20;
  static constexpr float DRAG_SPEED_DEAFAULT_VALUE = 10;
  static constexpr float DRAG_DECELERATION_DEFAULT_VALUE = 1;

  void Describe(Fields& f) override;

  [[nodiscard]] bool IgnoreDragEnd() const { return m_ignoreDragEnd; }
  /// Ignoring also ends every drag and the glide.
  void SetIgnoreDragEnd(bool ignore);
  [[nodiscard]] bool IsLocked() const;

  // All 0 while ignoring.
  [[nodiscard]] float DragEndSensibility() const { return m_ignoreDragEnd ? 0 : m_dragEndSensibility; }
  [[nodiscard]] float DragEndSpeed() const { return m_ignoreDragEnd ? 0 : m_dragEndSpeed; }
  [[nodiscard]] float DragEndDeceleration() const { return m_ignoreDragEnd ? 0 : m_dragEndDeceleration; }
  /// In place of the remote settings, until the scene ends.
  void SetDragEndSensibility(float sensibility) { m_dragEndSensibility = sensibility; }
  void SetDragEndSpeed(float speed) { m_dragEndSpeed = speed; }

 private:
  /// A pointer that went down while the town could be dragged.
  struct Grip {
    int id;
    bool dragging = false;
    Vec2 last;
    double lastTime = 0;
  };

  void OnCreated() override;
  void OnFrame() override;
  void Follow(const Pointer& pointer);
  void DragStep(Grip& grip, Vec2 pointer);
  void Glide();
  void LetGo();
  [[nodiscard]] float cameraY() const;
  void SetCameraY(float y);

  /// The main camera, unless one is given.
  Handle<Camera> m_camera;
  /// World units for each notch of the wheel.
  float m_wheelStep = 2.5f;

  float m_dragEndSensibility = 0;
  float m_dragEndSpeed = 0;
  float m_dragEndDeceleration = 0;
  bool m_ignoreDragEnd = false;
  std::vector<Grip> m_grips;
  float m_glideTarget = 0;
  /// A glide is running.
  bool m_dragEnd = false;
  Injected<SettingsManager> m_settings{this};
  Injected<OverTheTown> m_overTheTown{this};
};

}  // namespace qf::game
