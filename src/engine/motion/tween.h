#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/lifetime.h"
#include "engine/motion/ease.h"
#include "engine/scene/geometry.h"

namespace qf {

class FrameTime;
class Node;

namespace detail {
struct TweenState;
}

enum class LoopType { Restart, Yoyo };

constexpr auto EnumNames(LoopType) {
  return std::to_array<EnumName<LoopType>>({{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});
}

/// Refers to a running tween. Dropping it does not stop the tween, and an empty or ended one ignores every call.
/// Set a tween up in the frame that made it; it takes its start value when its delay is over.
class Tween {
 public:
  static constexpr int kForever = -1;

  Tween() = default;

  /// OutQuad by default.
  Tween SetEase(Ease ease) const;
  Tween SetEase(std::function<float(float)> curve) const;
  Tween SetDelay(float seconds) const;
  /// How many times it runs in all.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  /// Runs whatever the time scale.
  Tween SetUnscaled() const;
  /// Ends it with `owner` too.
  Tween SetOwner(const Lifetime& owner) const;
  Tween OnStart(std::function<void()> callback) const;
  Tween OnUpdate(std::function<void()> callback) const;
  Tween OnComplete(std::function<void()> callback) const;

  // For a sequence, which takes the given tween over.

  /// After everything added so far.
  Tween Append(const Tween& tween) const;
  /// Together with the last one appended.
  Tween Join(const Tween& tween) const;
  Tween Insert(float atSeconds, const Tween& tween) const;
  Tween AppendInterval(float seconds) const;
  Tween AppendCallback(std::function<void()> callback) const;

  /// Stops where it is, without its completion callback.
  void Kill() const;
  /// Jumps to the end and runs what was still to run. One that loops for ever is only killed.
  void Complete() const;
  void SetPaused(bool paused) const;
  [[nodiscard]] bool isActive() const;
  [[nodiscard]] bool isDone() const { return !isActive(); }

 private:
  friend class Tweens;
  explicit Tween(std::weak_ptr<detail::TweenState> state) : m_state(std::move(state)) {}

  template <class Change>
  Tween With(Change change) const;

  std::weak_ptr<detail::TweenState> m_state;
};

/// Runs the tweens, after the routines of each frame. A tween ends silently with its owner.
class Tweens {
 public:
  explicit Tweens(const FrameTime& time) : m_time(time) {}

  /// Calls `apply` with the eased progress. `begin` runs first, when the delay is over.
  Tween Progress(const Lifetime& owner, float seconds, std::function<void(float)> apply,
                 std::function<void()> begin = nullptr);

  /// From whatever `get` answers at the start. `T` is anything with a `Lerp`.
  template <class T, class Get, class Set>
  Tween To(const Lifetime& owner, Get get, Set set, T to, float seconds) {
    const auto from = std::make_shared<T>();
    return Progress(
        owner, seconds, [=](float t) { set(t == 1 ? to : Lerp(*from, to, t)); }, [=] { *from = get(); });
  }

  template <class T, class Set>
  Tween Between(const Lifetime& owner, T from, T to, float seconds, Set set) {
    return To(
        owner, [from] { return from; }, std::move(set), to, seconds);
  }

  /// An empty sequence, to be filled with `Append` and its kin.
  Tween Sequence(const Lifetime& owner);

  /// These see the tweens whose first owner that is, such as a node's.
  [[nodiscard]] bool IsTweening(const Lifetime& owner) const;
  void KillAll(const Lifetime& owner);
  void CompleteAll(const Lifetime& owner);

  void Step();

 private:
  [[nodiscard]] std::vector<Tween> OwnedBy(const Lifetime& owner) const;

  const FrameTime& m_time;
  std::vector<std::shared_ptr<detail::TweenState>> m_running;
};

// Tweens of a node, owned by that node.

Tween TweenPosition(Node& node, Vec2 to, float seconds);
Tween TweenPositionX(Node& node, float to, float seconds);
Tween TweenPositionY(Node& node, float to, float seconds);
Tween TweenWorldPosition(Node& node, Vec2 to, float seconds);
Tween TweenScale(Node& node, Vec2 to, float seconds);
Tween TweenScale(Node& node, float to, float seconds);
Tween TweenRotation(Node& node, float toDegrees, float seconds);

/// A jolt by `strength` that rings out and ends where it began. `vibrato` is in swings a second, and `elasticity`
/// is how far, from 0 to 1, it swings to the other side.
struct Punch {
  float seconds = 0.3f;
  int vibrato = 10;
  float elasticity = 1;
};

Tween PunchScale(Node& node, Vec2 strength, Punch punch = {});
Tween PunchPosition(Node& node, Vec2 strength, Punch punch = {});
Tween PunchRotation(Node& node, float degrees, Punch punch = {});

/// Fades anything with `alpha()` and `SetAlpha`: a graphic or a canvas group. Owned by its node.
template <class Target>
Tween TweenAlpha(Target& target, float to, float seconds) {
  return target.app()
      .tweens()
      .To(
          target.node().lifetime(), [&target] { return target.alpha(); }, [&target](float a) { target.SetAlpha(a); },
          to, seconds)
      .SetOwner(target.lifetime());
}

}  // namespace qf
