/*
 * Turns queued pointer, wheel and key events into calls on component handlers, once per frame. The
 * feeding methods only append closures to `m_queue`; `Step` clears the last frame's state and then
 * runs them in order. A press creates a `Grip`, a move may turn it into a drag, and a release
 * removes it and may end in a click. `m_grips` steers the calls, while `m_pointers` is the copy
 * for readers, which `Publish` keeps up to date. Handlers can cancel presses or switch input off
 * in the middle of an event, so the order of the steps matters.
 */
#include "engine/ui/input.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/render/graphic.h"
#include "engine/render/renderer.h"

namespace qf {
namespace {

/// Of the screen's width.
constexpr float kDragThreshold = 0.022f;

template <class Handler>
Handler* AsRunning(Component* component) {
  return component && component->isRunning() ? dynamic_cast<Handler*>(component) : nullptr;
}

/// The running handlers from a node up to the root. The list is a copy, since handlers may change the tree.
template <class Handler>
std::vector<Component*> HandlersAbove(const Node* node) {
  std::vector<Component*> handlers;
  for (; node; node = node->parent()) {
    std::ranges::copy_if(node->components(), std::back_inserter(handlers), &AsRunning<Handler>);
  }
  return handlers;
}

// The nearest node with a running handler wins even if it refuses interaction; a control further
// up does not get the event instead.
Node* ControlAbove(const Node* hit) {
  const auto handlers = HandlersAbove<IPointerHandler>(hit);
  return handlers.empty() ? nullptr : &handlers.front()->node();
}

template <class Handler>
void Tell(Component* component, void (Handler::*event)(const Pointer&), Pointer pointer) {
  // Whether the component runs is checked at the moment of the call, since a handler told earlier
  // may have stopped it.
  if (Handler* handler = AsRunning<Handler>(component)) RunContained([&] { (handler->*event)(pointer); });
}

void TellControl(const Node* control, void (IPointerHandler::*event)(const Pointer&), Pointer pointer) {
  if (!control || control->isDestroyed()) return;
  for (Component* component : std::vector(control->components().begin(), control->components().end())) {
    Tell(component, event, pointer);
  }
}

}  // namespace

void Input::PointerDown(int id, Vec2 position) {
  m_queue.emplace_back([=, this] { Press(id, position); });
}

void Input::PointerMove(int id, Vec2 position) {
  m_queue.emplace_back([=, this] { Move(id, position); });
}

void Input::PointerUp(int id, Vec2 position) {
  // The move is queued first, so the final position counts for the drag threshold and for where a
  // click lands.
  PointerMove(id, position);
  m_queue.emplace_back([=, this] { Release(id, true); });
}

void Input::LiftPointers() {
  m_queue.emplace_back([this] {
    while (!m_grips.empty()) Release(m_grips.back().pointer.id, false);
    m_mouse.reset();
  });
}

void Input::Wheel(Vec2 position, Vec2 notches) {
  m_queue.emplace_back([=, this] { Turn(position, notches); });
}

void Input::PressKey(Key key) {
  m_queue.emplace_back([=, this] {
    // The focus is looked up when the event runs, so a press queued before it in the same frame
    // may already have taken the focus away.
    if (auto* handler = AsRunning<IKeyboardHandler>(focus())) {
      handler->OnKey(key);
    } else if (key == Key::Back) {
      m_backPressed = true;
    }
  });
}

void Input::TypeText(std::string utf8) {
  m_queue.emplace_back([this, text = std::move(utf8)] {
    if (auto* handler = AsRunning<IKeyboardHandler>(focus())) handler->OnText(text);
  });
}

// On a screen 1000 pixels wide a drag begins after 22 pixels.
float Input::dragThreshold() const { return m_app.renderer().screenSize().x * kDragThreshold; }

Input::Target Input::TargetAt(Vec2 position) const {
  Target target{.hit = HitAt(position)};
  target.control = ControlAbove(target.hit);
  target.interactable = target.control && std::ranges::any_of(target.control->components(), [](Component* component) {
                          const auto* handler = AsRunning<IPointerHandler>(component);
                          return handler && handler->IsInteractable();
                        });
  return target;
}

void Input::SetEnabled(bool enabled) {
  m_enabled = enabled;
  if (enabled) return;
  // The grips themselves stay, so `pointers` goes on following what is held down.
  CancelPresses();
  SetFocus(nullptr);
}

bool Input::IsDragTaken(int id) const {
  return std::ranges::any_of(m_grips,
                             [&](const Grip& grip) { return grip.pointer.id == id && grip.dragged.get() != nullptr; });
}

void Input::CancelPress(int id) {
  if (Grip* grip = FindGrip(id)) LetGo(*grip);
}

void Input::CancelPresses() {
  for (Grip& grip : m_grips) LetGo(grip);
}

Component* Input::focus() const { return m_focus && m_focus->isRunning() ? m_focus.get() : nullptr; }

void Input::SetFocus(Component* component) {
  // The new focus is stored before the old one hears of its loss, so a `DropFocus` from that
  // handler does nothing. A component that has stopped running is told too.
  Component* previous = std::exchange(m_focus, component).get();
  if (previous == component) return;
  if (auto* handler = dynamic_cast<IKeyboardHandler*>(previous)) handler->OnFocusLost();
}

void Input::DropFocus(const Component& component) {
  if (m_focus.get() == &component) SetFocus(nullptr);
}

void Input::Step() {
  m_backPressed = false;
  m_wheel = {};
  // A released pointer stays readable for the rest of its frame and goes at the next step.
  std::erase_if(m_pointers, [](const Pointer& pointer) { return pointer.released; });
  for (Pointer& pointer : m_pointers) {
    pointer.pressed = false;
    pointer.delta = {};
  }
  // The queue is swapped out first, so events that a handler queues wait for the next step.
  for (const auto& event : std::exchange(m_queue, {})) RunContained(event);
  m_hoverFound = false;
}

const Node* Input::hovered() const {
  if (!std::exchange(m_hoverFound, true)) m_hovered = m_mouse && m_enabled ? ControlAbove(HitAt(*m_mouse)) : nullptr;
  return m_hovered.get();
}

void Input::Press(int id, Vec2 position) {
  // A second press with the same id ends the first without a click, so an id has at most one grip.
  Release(id, false);
  const Pointer pointer{.id = id, .position = position, .pressPosition = position};
  m_pointers.emplace_back(pointer).pressed = true;

  Node* hit = HitAt(position);
  Node* control = ControlAbove(hit);
  Grip& grip = m_grips.emplace_back(Grip{.pointer = pointer, .hit = hit});
  m_selected = control;
  if (focus() && &focus()->node() != control) SetFocus(nullptr);
  for (Component* handler : HandlersAbove<IDragHandler>(hit)) Tell(handler, &IDragHandler::OnPotentialDrag, pointer);
  // A handler of the potential drag may have cancelled the press, which clears the hit. The
  // control is stored only after this test, so it gets no `OnPointerUp` without an
  // `OnPointerDown`.
  if (!grip.hit) return;
  grip.control = control;
  TellControl(control, &IPointerHandler::OnPointerDown, pointer);
}

void Input::Move(int id, Vec2 position) {
  Grip* grip = FindGrip(id);
  if (id == Pointer::kMouse) m_mouse = position;
  if (!grip || grip->pointer.position == position) return;
  Pointer& pointer = grip->pointer;
  pointer.delta = position - std::exchange(pointer.position, position);
  // Measured in a straight line from where the pointer went down, not along its path. The move
  // that begins a drag sends both `OnBeginDrag` and `OnDrag`.
  const bool begins = !pointer.dragging && (position - pointer.pressPosition).length() >= dragThreshold();
  pointer.dragging |= begins;
  Publish(pointer);
  if (begins) BeginDrag(*grip);
  Tell(grip->dragged.get(), &IDragHandler::OnDrag, pointer);
}

void Input::Release(int id, bool mayClick) {
  Grip* found = FindGrip(id);
  if (!found) return;
  // The grip is copied and removed before any handler runs, so during `OnEndDrag` the pointer no
  // longer counts as dragging anything.
  Grip grip = *found;
  m_grips.erase(m_grips.begin() + (found - m_grips.data()));
  grip.pointer.delta = {};
  grip.pointer.released = true;
  Publish(grip.pointer);

  // Read now because `LetGo` empties it. After a cancelled press it is null, and `TellControl`
  // ignores null.
  const Node* control = grip.control.get();
  LetGo(grip);
  if (mayClick && !grip.pointer.dragging && control == ControlAbove(HitAt(grip.pointer.position))) {
    TellControl(control, &IPointerHandler::OnPointerClick, grip.pointer);
  }
}

void Input::BeginDrag(Grip& grip) {
  for (Component* component : HandlersAbove<IDragHandler>(grip.hit.get())) {
    // The search goes outwards from the hit, so an inner handler that declines leaves the drag to
    // one around it.
    if (!AsRunning<IDragHandler>(component)->WantsDrag(grip.pointer)) continue;
    // What another finger drags already stays with that finger.
    if (std::ranges::any_of(m_grips, [&](const Grip& other) { return other.dragged.get() == component; })) return;
    grip.dragged = component;
    // When another node takes the drag, the pressed control is let go at once.
    if (grip.control.get() != &component->node()) {
      TellControl(std::exchange(grip.control, nullptr).get(), &IPointerHandler::OnPointerUp, grip.pointer);
    }
    Tell(grip.dragged.get(), &IDragHandler::OnBeginDrag, grip.pointer);
    return;
  }
}

void Input::LetGo(Grip& grip) {
  // `BeginDrag` climbs from the hit, so clearing it keeps later moves from starting a drag. The
  // other handles are emptied before their handlers run, so a nested cancel tells nobody twice.
  grip.hit = nullptr;
  TellControl(std::exchange(grip.control, nullptr).get(), &IPointerHandler::OnPointerUp, grip.pointer);
  Tell(std::exchange(grip.dragged, nullptr).get(), &IDragHandler::OnEndDrag, grip.pointer);
}

void Input::Turn(Vec2 position, Vec2 notches) {
  if (!m_enabled) return;
  for (Component* component : HandlersAbove<IWheelHandler>(HitAt(position))) {
    if (auto* handler = AsRunning<IWheelHandler>(component); handler && handler->OnWheel(notches)) return;
  }
  m_wheel += notches;
}

void Input::Publish(const Pointer& pointer) {
  for (Pointer& shown : m_pointers) {
    // A pointer released and pressed again in one frame has two entries with the same id; the
    // released one is final.
    if (shown.id != pointer.id || shown.released) continue;
    shown.position = pointer.position;
    // Deltas add up over the frame: moves of 3 and 4 pixels show as 7, while `OnDrag` gets each by
    // itself.
    shown.delta += pointer.delta;
    shown.dragging = pointer.dragging;
    shown.released = pointer.released;
  }
}

Input::Grip* Input::FindGrip(int id) {
  const auto found = std::ranges::find(m_grips, id, [](const Grip& grip) { return grip.pointer.id; });
  return found == m_grips.end() ? nullptr : &*found;
}

Node* Input::HitAt(Vec2 position) const {
  const Graphic* graphic = m_enabled ? m_app.renderer().Raycast(position) : nullptr;
  return graphic ? &graphic->node() : nullptr;
}

}  // namespace qf
