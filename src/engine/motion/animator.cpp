/*
 * Drives a node through named clips, one state at a time. Triggers, direct calls and a clip's
 * natural end all meet in Enter, which swaps the current state, hands its clip to the ClipPlayer
 * and then tells the listeners. OnFrame feeds the player with scaled time and follows the chain of
 * next states. The current state is a pointer into m_states, so that vector must not change while
 * a state is entered.
 */
#include "engine/motion/animator.h"

#include <algorithm>

#include "engine/application.h"

namespace qf {
namespace {

Subscription SubscribeTo(const Signal<std::string_view>& signal, std::string wanted, std::function<void()> callback) {
  return signal.Subscribe([wanted = std::move(wanted), callback = std::move(callback)](std::string_view name) {
    if (name == wanted) callback();
  });
}

}  // namespace

void Animator::State::Describe(Fields& f) {
  clip.Describe(f);
  f("trigger", trigger);
  f("from", from);
  f("next", next);
  f("loop", loop);
  f("restore", restore);
  if (f.reading() && trigger.empty()) trigger = clip.name;
}

void Animator::Describe(Fields& f) {
  f("state", m_states);
  f("speed", m_speed);
  f("unscaled", m_unscaled);
  for (const State& state : m_states) {
    // Checked after all states are read, since next may name a later one. OnFrame relies on it and
    // enters the result of Find untested.
    if (!state.next.empty() && !Find(state.next)) throw JsonError("unknown state '" + state.next + "'");
  }
}

void Animator::SetTrigger(std::string_view trigger) {
  if (!m_state) {
    // Only the latest trigger is kept; an earlier waiting one is overwritten.
    m_waitingTrigger = trigger;
    return;
  }
  // The first match in declared order wins, so a state with a narrow from list belongs before a
  // general one with the same trigger.
  const auto found = std::ranges::find_if(m_states, [&](const State& state) {
    return state.trigger == trigger && (state.from.empty() || std::ranges::count(state.from, stateName()) > 0);
  });
  if (found != m_states.end()) Enter(&*found);
}

bool Animator::Play(std::string_view state) {
  State* found = Find(state);
  if (found) Enter(found);
  return found != nullptr;
}

std::string_view Animator::stateName() const { return m_state ? m_state->clip.name : std::string_view(); }

void Animator::SetSpeed(float speed) {
  // A duration of 0 is often turned into a speed; a looping clip must still come to an end of its step.
  constexpr float kMaxSpeed = 1000;
  // 5000 becomes 1000, while a negative speed or NaN becomes 0, which freezes the clip.
  m_speed = speed > 0 ? std::min(speed, kMaxSpeed) : 0;
}

Subscription Animator::OnEvent(std::string name, std::function<void()> callback) const {
  return SubscribeTo(m_eventPassed, std::move(name), std::move(callback));
}

Subscription Animator::OnStateExit(std::string state, std::function<void()> callback) const {
  return SubscribeTo(m_stateLeft, std::move(state), std::move(callback));
}

void Animator::OnEnabled() {
  if (m_states.empty()) return;
  if (!m_state) Enter(&m_states.front());
  if (!m_waitingTrigger.empty()) SetTrigger(std::exchange(m_waitingTrigger, {}));
}

void Animator::OnDisabled() {
  // If the node is still active, only this component was disabled, and the kept state resumes
  // later.
  if (!node().isActive()) Enter(nullptr);
}

void Animator::OnFrame() {
  float seconds = m_speed * (m_unscaled ? app().time().unscaledDeltaTime() : app().time().deltaTime());
  // Bounded, since states of no length may follow each other in a ring.
  for (std::size_t hops = 0; hops < m_states.size(); ++hops) {
    const auto leftOver = m_player.Advance(seconds, [this](std::string_view name) { m_eventPassed.Emit(name); });
    // Without a state the player has no clip and answers nothing, so m_state is not touched then.
    if (!leftOver || m_state->next.empty()) return;
    // A clip of 0.8 s that reaches 0.85 hands 0.05 s to the next state, so chains do not drift
    // with the frame rate.
    seconds = *leftOver;
    Enter(Find(m_state->next));
  }
}

float Animator::LengthOf(std::string_view name) const {
  const auto found = std::ranges::find_if(m_states, [name](const State& state) { return state.clip.name == name; });
  return found == m_states.end() ? 0 : found->clip.length;
}

Animator::State* Animator::Find(std::string_view name) {
  const auto found = std::ranges::find_if(m_states, [name](const State& state) { return state.clip.name == name; });
  return found == m_states.end() ? nullptr : &*found;
}

// The exit is told last, so that a trigger set by its handler holds.
void Animator::Enter(State* state) {
  const State* left = std::exchange(m_state, state);
  // Stopped before the next clip begins, so that clip remembers the restored values.
  m_player.Stop(left && left->restore);
  if (state) m_player.Play(state->clip, node(), state->loop);
  if (left) m_stateLeft.Emit(left->clip.name);
}

}  // namespace qf
