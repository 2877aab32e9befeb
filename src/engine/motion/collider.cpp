/*
 * Finds which colliders met during a fixed step, by sweeping their boxes from the last area to the
 * present one. FixedStep first gathers all movement, then tests each pair and rebuilds the lists
 * of touching colliders, and only then emits. Handlers therefore run when the lists are complete.
 * A collider joins the list when it is enabled and is dropped from it at the next step after it
 * stops running.
 */
#include "engine/motion/collider.h"

#include <algorithm>

#include "engine/application.h"

namespace qf {
namespace {

/// When, from 0 to 1, a box that moves by `travel` first overlaps one that stands still.
std::optional<float> TimeOfContact(const Rect& moving, Vec2 travel, const Rect& still) {
  // The overlap in time of both axes. A box at 0..10 that travels 100 towards one at 50..60 enters
  // at 0.4 and leaves at 0.6.
  float enter = 0;
  float leave = 1;
  for (const auto axis : {&Vec2::x, &Vec2::y}) {
    const float gap = still.min.*axis - moving.max.*axis;
    const float reach = still.max.*axis - moving.min.*axis;
    // Without travel on an axis the boxes overlap there all the time or not at all. Shared edges
    // do not count.
    if (travel.*axis == 0) {
      if (gap >= 0 || reach <= 0) return std::nullopt;
      continue;
    }
    enter = std::max(enter, std::min(gap / travel.*axis, reach / travel.*axis));
    leave = std::min(leave, std::max(gap / travel.*axis, reach / travel.*axis));
  }
  return enter < leave ? std::optional(enter) : std::nullopt;
}

}  // namespace

void Collider::OnEnabled() {
  // Movement while disabled is not swept, and with both sides forgotten, an overlap that still
  // exists is told anew.
  m_lastArea.reset();
  m_touching.clear();
  auto& colliders = app().contacts().m_colliders;
  for (const auto& other : colliders) {
    if (other) std::erase(other->m_touching, Handle(this));
  }
  // It may still be listed if it was off only between two steps.
  if (std::ranges::count(colliders, Handle(this)) == 0) colliders.emplace_back(this);
}

void Contacts::FixedStep() {
  std::erase_if(m_colliders, [](const Handle<Collider>& collider) { return !collider || !collider->isRunning(); });

  struct Body {
    Collider* collider;
    Rect start;
    Vec2 travel;
    std::vector<Handle<Collider>> touched;
  };
  std::vector<Body> bodies;
  for (const auto& collider : m_colliders) {
    const Rect area = collider->node().worldRect();
    // On the first step there is no last area, so the travel is zero. The present size is used for
    // the whole path.
    const Vec2 from = std::exchange(collider->m_lastArea, area).value_or(area).center();
    bodies.push_back({collider.get(), Rect::Around(from, area.size()), area.center() - from,
                      std::exchange(collider->m_touching, {})});
  }

  struct Contact {
    float time;
    Collider* first;
    Collider* second;
  };
  std::vector<Contact> contacts;
  for (auto a = bodies.begin(); a != bodies.end(); ++a) {
    for (auto b = a + 1; b != bodies.end(); ++b) {
      // Only relative movement matters, so b can be taken as standing still.
      const auto time = TimeOfContact(a->start, a->travel - b->travel, b->start);
      if (!time) continue;
      a->collider->m_touching.emplace_back(b->collider);
      b->collider->m_touching.emplace_back(a->collider);
      // Contacts are recorded on both sides, so looking at one side is enough to tell a new one.
      if (std::ranges::count(a->touched, Handle(b->collider)) == 0)
        contacts.push_back({*time, a->collider, b->collider});
    }
  }

  std::ranges::stable_sort(contacts, {}, &Contact::time);
  for (const auto& [time, first, second] : contacts) {
    // An earlier handler in this step may have switched either one off.
    if (!first->isRunning() || !second->isRunning()) continue;
    first->m_entered.Emit(*second);
    second->m_entered.Emit(*first);
  }
}

}  // namespace qf
