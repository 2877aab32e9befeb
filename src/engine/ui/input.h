#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace qf {

/// Pointers and keys. The window or the driver queues them; the next frame hands them to the handlers of
/// engine/ui/pointer.h before any component's `OnFrame`, which can then read what happened.
class Input {
 public:
  /// What a tap would reach.
  struct Target {
    /// The topmost graphic or sprite.
    Node* hit = nullptr;
    /// The node whose pointer handlers would get it.
    Node* control = nullptr;
    bool interactable = false;
  };

  explicit Input(Application& app) : m_app(app) {}

  // Feeding, in window pixels from the lower left. A pointer that is not down is ignored.

  void PointerDown(int id, Vec2 position);
  void PointerMove(int id, Vec2 position);
  void PointerUp(int id, Vec2 position);
  /// Lifts every pointer without a click, as when the window loses the focus.
  void LiftPointers();
  void Wheel(Vec2 position, Vec2 notches);
  void PressKey(Key key);
  void TypeText(std::string utf8);

  // Reading.

  /// Those that are down or were released in this frame, oldest first. It holds while input is switched off too.
  [[nodiscard]] std::span<const Pointer> pointers() const { return m_pointers; }
  /// In this frame, unless a text field took the key.
  [[nodiscard]] bool backPressed() const { return m_backPressed; }
  /// This frame's notches that no handler took.
  [[nodiscard]] Vec2 wheel() const { return m_wheel; }
  /// In window pixels.
  [[nodiscard]] float dragThreshold() const;
  [[nodiscard]] Target TargetAt(Vec2 position) const;

  /// Switched off, no handler gets anything.
  [[nodiscard]] bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  /// Whether a drag handler has taken what the pointer drags.
  [[nodiscard]] bool IsDragTaken(int id) const;
  /// Lets go of whatever the pointer presses or drags, without a click.
  void CancelPress(int id);
  void CancelPresses();

  /// The control that a pointer last went down on, until one goes down elsewhere.
  [[nodiscard]] const Node* selected() const { return m_selected.get(); }
  /// The control under the mouse, which moves over the window without a button held; none without a mouse.
  [[nodiscard]] const Node* hovered() const;

  /// The component, an `IKeyboardHandler`, that gets the keyboard until a pointer goes down elsewhere.
  [[nodiscard]] Component* focus() const;
  void SetFocus(Component* component);
  /// Does nothing when another has the focus.
  void DropFocus(const Component& component);

  /// The application's part of a frame.
  void Step();

 private:
  /// What a pointer that is down has hold of.
  struct Grip {
    Pointer pointer;
    Handle<Node> hit;
    Handle<Node> control;
    Handle<Component> dragged;
  };

  void Press(int id, Vec2 position);
  void Move(int id, Vec2 position);
  void Release(int id, bool mayClick);
  void BeginDrag(Grip& grip);
  void LetGo(Grip& grip);
  void Turn(Vec2 position, Vec2 notches);
  void Publish(const Pointer& pointer);
  [[nodiscard]] Grip* FindGrip(int id);
  [[nodiscard]] Node* HitAt(Vec2 position) const;

  Application& m_app;
  std::vector<std::function<void()>> m_queue;
  // Only queued events add and remove grips, so a handler cannot invalidate one.
  std::vector<Grip> m_grips;
  std::vector<Pointer> m_pointers;
  Handle<Component> m_focus;
  Handle<Node> m_selected;
  /// Found when first asked for in a frame.
  mutable Handle<Node> m_hovered;
  mutable bool m_hoverFound = false;
  /// Where the mouse was last seen.
  std::optional<Vec2> m_mouse;
  Vec2 m_wheel;
  bool m_backPressed = false;
  bool m_enabled = true;
};

}  // namespace qf
