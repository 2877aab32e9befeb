/*
 * Runs values, callbacks and sequences over time. Tweens owns the states in m_running, while a
 * Tween is a weak handle whose calls do nothing once its state is gone. Step adds the frame time
 * to each running state and passes the total to Seek, which works out the cycle and calls Show;
 * for a sequence, Show seeks its items in turn. A tween placed in a sequence is kept and driven by
 * that sequence alone. Callbacks may kill or start tweens at any point, so liveness is tested
 * again after them.
 */
#include "engine/motion/tween.h"

#include <algorithm>
#include <numbers>

#include "engine/application.h"
#include "engine/scene/node.h"

namespace qf {
namespace detail {

struct TweenState {
  struct Item {
    float at;
    std::shared_ptr<TweenState> tween;
  };

  // Only compared, to find a tween by its owner; the watches below decide whether it lives.
  const Lifetime* target = nullptr;
  std::vector<Watch> owners;
  float duration = 0;
  float delay = 0;
  // A negative count repeats without end; 0 runs once, like 1.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  // Takes the place of ease when set.
  std::function<float(float)> curve;
  std::function<void(float)> apply;
  std::function<void()> begin;
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::vector<Item> items;
  float lastAppendedAt = 0;

  // Counts from the making of the tween, so the delay is included.
  double elapsed = 0;
  std::int64_t loop = 0;
  bool nested = false;
  bool paused = false;
  // A sequence that repeats clears this on its items, whereas killed is final.
  bool finished = false;
  bool killed = false;

  [[nodiscard]] bool alive() const { return !killed && std::ranges::all_of(owners, &Watch::alive); }
  [[nodiscard]] bool active() const { return !finished && alive(); }
  // The delay is not repeated: 0.5 s, then 3 loops of 2 s, make 6.5 s.
  [[nodiscard]] float length() const { return delay + duration * static_cast<float>(std::max(loops, 1)); }

  /// Moves on to `time` since the tween was made. Any callback may kill it, so each is followed by a look.
  void Seek(double time) {
    // Items that are still ahead in a sequence arrive here with a negative time and stay
    // untouched.
    if (time < delay || !active()) return;
    // Comes before begin, so that begin sees whatever onStart has changed.
    CallOnce(onStart);
    if (alive()) CallOnce(begin);

    const bool over = loops >= 0 && time >= length();
    const double cycles = duration > 0 ? (time - delay) / duration : 0;
    // At the end the last cycle is shown in full, not the start of one more. With a delay of 0.5
    // and 3 loops of 2 s, time 3 is cycle 1 at 0.25, and time 6.5 is cycle 2 at 1.
    const std::int64_t now = over ? std::max(loops, 1) - 1 : static_cast<std::int64_t>(cycles);
    if (std::exchange(loop, now) != now && !items.empty()) {
      // Brings the items of the old cycle to their end before they are made ready to run again.
      Show(1);
      RewindItems();
    }
    // Set before the callbacks, so the tween already counts as inactive inside them and Complete
    // cannot run its end twice.
    finished = over;
    Show(over ? 1 : static_cast<float>(cycles - static_cast<double>(now)));
    if (alive() && onUpdate) onUpdate();
    if (alive() && over && onComplete) onComplete();
  }

  void Show(float fraction) {
    // At its end a sequence finishes every item, whatever rounding has done to their times.
    const double time = fraction < 1 ? fraction * duration : std::numeric_limits<float>::max();
    // Items are seeked in order of their start, so where two write the same property, the later
    // one has the last word. Finished items return at once.
    for (std::size_t i = 0; i < items.size() && alive(); ++i) items[i].tween->Seek(time - items[i].at);
    if (!apply || !alive()) return;
    // Odd cycles run backwards, so a yoyo with 2 loops ends at t = 0, where it began.
    const float t = loopType == LoopType::Yoyo && loop % 2 == 1 ? 1 - fraction : fraction;
    apply(curve ? curve(t) : Eased(ease, t));
  }

  void RewindItems() {
    for (const Item& item : items) {
      item.tween->finished = false;
      item.tween->loop = 0;
      // Items may be sequences themselves.
      item.tween->RewindItems();
    }
  }

  void Add(float at, std::shared_ptr<TweenState> tween) {
    if (!tween) return;
    tween->nested = true;
    // An endless item would never finish, and the sequence could not reach its end.
    tween->loops = std::max(tween->loops, 1);
    // The length is taken now, so an item's delay, loops and own items must be set before it is
    // added.
    duration = std::max(duration, at + tween->length());
    // Items with the same start keep the order in which they were added.
    items.insert(std::ranges::upper_bound(items, at, {}, &Item::at), {at, std::move(tween)});
  }
};

}  // namespace detail

using detail::TweenState;

template <class Change>
Tween Tween::With(Change change) const {
  // The lock also keeps the state alive while change runs.
  if (const auto state = m_state.lock()) change(*state);
  return *this;
}

Tween Tween::SetEase(Ease ease) const {
  return With([&](TweenState& s) { s.ease = ease; });
}

Tween Tween::SetEase(std::function<float(float)> curve) const {
  return With([&](TweenState& s) { s.curve = std::move(curve); });
}

Tween Tween::SetDelay(float seconds) const {
  // Never negative, which Seek needs to hold back items that are still ahead.
  return With([&](TweenState& s) { s.delay = std::max(seconds, 0.0f); });
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  return With([&](TweenState& s) { std::tie(s.loops, s.loopType) = std::tie(loops, type); });
}

Tween Tween::SetUnscaled() const {
  return With([](TweenState& s) { s.unscaled = true; });
}

Tween Tween::SetOwner(const Lifetime& owner) const {
  // Adds to the owners: the tween stops as soon as one of them is gone. Tweens still finds it only
  // by the first.
  return With([&](TweenState& s) { s.owners.push_back(owner.watch()); });
}

Tween Tween::OnStart(std::function<void()> callback) const {
  return With([&](TweenState& s) { s.onStart = std::move(callback); });
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
  return With([&](TweenState& s) { s.onUpdate = std::move(callback); });
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  return With([&](TweenState& s) { s.onComplete = std::move(callback); });
}

Tween Tween::Append(const Tween& tween) const {
  // Starts at the present end and remembers that point for Join. Appending A of 1 s and B of 2 s,
  // then joining C, starts B and C at 1.
  return With([&](TweenState& s) { s.Add(s.lastAppendedAt = s.duration, tween.m_state.lock()); });
}

Tween Tween::Join(const Tween& tween) const {
  return With([&](TweenState& s) { s.Add(s.lastAppendedAt, tween.m_state.lock()); });
}

Tween Tween::Insert(float atSeconds, const Tween& tween) const {
  return With([&](TweenState& s) { s.Add(atSeconds, tween.m_state.lock()); });
}

Tween Tween::AppendInterval(float seconds) const {
  // The gap counts as the last thing appended, so a Join after it starts with the gap.
  return With([&](TweenState& s) { s.lastAppendedAt = std::exchange(s.duration, s.duration + seconds); });
}

Tween Tween::AppendCallback(std::function<void()> callback) const {
  // A tween without length is over at its first Seek, which calls onComplete. As rewinding clears
  // finished, the callback runs in each cycle of the sequence.
  const auto instant = std::make_shared<TweenState>();
  instant->onComplete = std::move(callback);
  return Append(Tween(instant));
}

void Tween::Kill() const {
  With([](TweenState& s) { s.killed = true; });
}

void Tween::Complete() const {
  With([](TweenState& s) {
    // An endless tween has no end to show and is only killed. Otherwise a tween that has not
    // started yet runs its start, its final value and its completion here.
    if (s.loops >= 0) RunContained([&] { s.Seek(s.length()); });
    s.killed = true;
  });
}

void Tween::SetPaused(bool paused) const {
  With([&](TweenState& s) { s.paused = paused; });
}

bool Tween::isActive() const {
  const auto state = m_state.lock();
  return state && state->active();
}

Tween Tweens::Progress(const Lifetime& owner, float seconds, std::function<void(float)> apply,
                       std::function<void()> begin) {
  const auto& state = m_running.emplace_back(std::make_shared<TweenState>());
  state->target = &owner;
  state->owners.push_back(owner.watch());
  // Negative seconds and NaN become 0, so such a tween ends at its first step past the delay.
  state->duration = seconds > 0 ? seconds : 0;
  state->apply = std::move(apply);
  state->begin = std::move(begin);
  return Tween(state);
}

// Its duration is 0 until items are added, so it must be filled before the next Step, which would
// finish it while empty.
Tween Tweens::Sequence(const Lifetime& owner) { return Progress(owner, 0, nullptr); }

bool Tweens::IsTweening(const Lifetime& owner) const { return !OwnedBy(owner).empty(); }

void Tweens::KillAll(const Lifetime& owner) {
  for (const Tween& tween : OwnedBy(owner)) tween.Kill();
}

void Tweens::CompleteAll(const Lifetime& owner) {
  for (const Tween& tween : OwnedBy(owner)) tween.Complete();
}

std::vector<Tween> Tweens::OwnedBy(const Lifetime& owner) const {
  std::vector<Tween> owned;
  for (const auto& state : m_running) {
    // A nested tween is left to its sequence, which is listed itself. The callers work on this
    // copy, as callbacks may add to m_running.
    if (state->target == &owner && !state->nested && state->active()) owned.push_back(Tween(state));
  }
  return owned;
}

void Tweens::Step() {
  // Tweens started by a callback wait for the next step. An index is used because they may make
  // the vector reallocate; the states themselves stay in place.
  for (std::size_t i = 0, count = m_running.size(); i < count; ++i) {
    TweenState& state = *m_running[i];
    if (state.nested || state.paused) continue;
    state.elapsed += state.unscaled ? m_time.unscaledDeltaTime() : m_time.deltaTime();
    if (!RunContained([&] { state.Seek(state.elapsed); })) state.killed = true;
  }

  // Nested states are dropped here too, since their sequence holds them.
  const auto running = [](const auto& state) { return !state->nested && state->active(); };
  if (std::ranges::all_of(m_running, running)) return;
  // The dropped states die with previous, after m_running is whole again, because destroying what
  // their callbacks captured may run other code.
  for (const auto previous = std::exchange(m_running, {}); const auto& state : previous) {
    if (running(state)) m_running.push_back(state);
  }
}

namespace {

template <class T>
Tween TweenProperty(Node& node, T (Node::*get)() const, void (Node::*set)(T), T to, float seconds) {
  // The bare reference to the node holds because its lifetime owns the tween, and Seek calls
  // nothing once an owner is gone.
  return node.app().tweens().To(
      node.lifetime(), [&node, get] { return (node.*get)(); }, [&node, set](T value) { (node.*set)(value); }, to,
      seconds);
}

Tween TweenAxis(Node& node, float Vec2::*axis, float to, float seconds) {
  const auto set = [&node, axis](float value) {
    // Read afresh at each call, so tweens of x and y can run on one node together.
    Vec2 position = node.position();
    position.*axis = value;
    node.SetPosition(position);
  };
  return node.app().tweens().To(
      node.lifetime(), [&node, axis] { return node.position().*axis; }, set, to, seconds);
}

/// Adds its offset to whatever the property is, so punches that overlap still end where the first began.
template <class T>
Tween PunchProperty(Node& node, T (Node::*get)() const, void (Node::*set)(T), T strength, Punch punch) {
  // Whole half-waves only, so the motion ends at rest: 10 per second over 0.35 s gives 3.
  const float swings = std::max(std::floor(static_cast<float>(punch.vibrato) * punch.seconds), 1.0f);
  // The lambda remembers its last offset in added, and replaces just that share of the property.
  auto apply = [=, &node, added = T{}](float t) mutable {
    // The divisor makes the first peak exactly 1: with 3 swings it falls at t = 1/6, where both
    // the fading and the divisor are 5/6. At the end the offset is exactly 0.
    const float swing = t < 1 ? std::sin(t * swings * std::numbers::pi_v<float>) * (1 - t) / (1 - 0.5f / swings) : 0;
    // Every second swing goes the other way, and only those are scaled by the elasticity.
    const T offset = strength * (swing < 0 ? swing * punch.elasticity : swing);
    (node.*set)((node.*get)() - std::exchange(added, offset) + offset);
  };
  // The wave already fades by itself, so time must run evenly and not by the default OutQuad.
  return node.app().tweens().Progress(node.lifetime(), punch.seconds, std::move(apply)).SetEase(Ease::Linear);
}

}  // namespace

Tween TweenPosition(Node& node, Vec2 to, float seconds) {
  return TweenProperty(node, &Node::position, &Node::SetPosition, to, seconds);
}

Tween TweenPositionX(Node& node, float to, float seconds) { return TweenAxis(node, &Vec2::x, to, seconds); }
Tween TweenPositionY(Node& node, float to, float seconds) { return TweenAxis(node, &Vec2::y, to, seconds); }

Tween TweenWorldPosition(Node& node, Vec2 to, float seconds) {
  return TweenProperty(node, &Node::worldPosition, &Node::SetWorldPosition, to, seconds);
}

Tween TweenScale(Node& node, Vec2 to, float seconds) {
  return TweenProperty<Vec2>(node, &Node::scale, &Node::SetScale, to, seconds);
}

Tween TweenScale(Node& node, float to, float seconds) { return TweenScale(node, {to, to}, seconds); }

Tween TweenRotation(Node& node, float toDegrees, float seconds) {
  return TweenProperty(node, &Node::rotation, &Node::SetRotation, toDegrees, seconds);
}

// The strength is added, not multiplied: 0.2 takes a scale of 1 to 1.2 at the first peak and back
// to 1 at the end.
Tween PunchScale(Node& node, Vec2 strength, Punch punch) {
  return PunchProperty<Vec2>(node, &Node::scale, &Node::SetScale, strength, punch);
}

Tween PunchPosition(Node& node, Vec2 strength, Punch punch) {
  return PunchProperty(node, &Node::position, &Node::SetPosition, strength, punch);
}

Tween PunchRotation(Node& node, float degrees, Punch punch) {
  return PunchProperty(node, &Node::rotation, &Node::SetRotation, degrees, punch);
}

}  // namespace qf
