#pragma once

#include <string_view>

#include "engine/scene/geometry.h"

// What a component derives from in order to take input. An event goes to the nearest node that has a running handler
// of its kind, from the topmost graphic or sprite under the pointer upwards. A handler may destroy anything.
namespace qf {

class Node;

/// A finger, or the mouse while its button is held. Positions are window pixels from the lower left.
struct Pointer {
  static constexpr int kMouse = -1;

  int id = kMouse;
  Vec2 position;
  /// Since the last frame, in `Input::pointers`; since the last event, for a handler.
  Vec2 delta;
  Vec2 pressPosition;
  /// Went down in this frame. Both this and `released` hold for a quick tap.
  bool pressed = false;
  bool released = false;
  /// Has been as far as the drag threshold from where it went down, and so will not click.
  bool dragging = false;
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;

  /// One that is not interactable still keeps the tap from whatever lies behind it.
  [[nodiscard]] virtual bool IsInteractable() const { return true; }
  virtual void OnPointerDown(const Pointer& /*pointer*/) {}
  /// Follows every down: at the release, or as soon as the press is cancelled or something is dragged.
  virtual void OnPointerUp(const Pointer& /*pointer*/) {}
  /// After the up, when the pointer is released over the same node without having dragged.
  virtual void OnPointerClick(const Pointer& /*pointer*/) {}
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;

  /// A pointer went down, and may yet drag. Every handler above the hit is told.
  virtual void OnPotentialDrag(const Pointer& /*pointer*/) {}
  /// False offers the drag to the next handler above.
  [[nodiscard]] virtual bool WantsDrag(const Pointer& /*pointer*/) const { return true; }
  virtual void OnBeginDrag(const Pointer& /*pointer*/) {}
  virtual void OnDrag(const Pointer& pointer) = 0;
  virtual void OnEndDrag(const Pointer& /*pointer*/) {}
};

class IWheelHandler {
 public:
  virtual ~IWheelHandler() = default;

  /// Away from the player is up. False offers the turn to the next handler above.
  virtual bool OnWheel(Vec2 notches) = 0;
};

enum class Key { Back, Enter, Backspace, Delete, Left, Right, Home, End, Paste };

/// Gets the keyboard while it has `Input`'s focus.
class IKeyboardHandler {
 public:
  virtual ~IKeyboardHandler() = default;

  virtual void OnText(std::string_view utf8) = 0;
  virtual void OnKey(Key key) = 0;
  virtual void OnFocusLost() = 0;
};

}  // namespace qf
