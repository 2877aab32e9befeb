#pragma once

#include <functional>

#include "engine/inject/container.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace qf::game {

/// A component on or below a target that wants to know of icons that are coming. It is told once for each.
class IExplosionTarget {
 public:
  /// The icon sets off after `delay` seconds and flies for `duration`.
  virtual void OnExplosionStart(float delay, float duration) = 0;

 protected:
  ~IExplosionTarget() = default;
};

/// Both may be empty. They can come a second or more later, so guard those whose object may be gone by then.
struct ExplosionCallbacks {
  /// Exactly once, whatever happens short of the scene's end; inside the call when there is nothing to fly. Also when
  /// there is no counter to fly to, or the target was already moving: callers hold input or a queue until it comes.
  std::function<void()> onFinished;
  /// With its index, for each icon.
  std::function<void(int)> onIconArrived;
};

struct Explosion {
  SpriteRef icon;
  /// A node below a canvas. The icons follow it as it moves.
  Handle<Node> to;
  int count = 1;
  float speed = 1;
  Vec2 iconSize{100, 100};
};

/// Bursts a handful of icons out of a point and flies them to a target, which takes them with a punch.
/// `UIExplosionService` does this for currencies.
class ExplosionManager final : public Injectable, public IDisposable {
 public:
  static constexpr int MAX_COUNT = 10;
  static constexpr float EXPLOSION_TIME = 0.4f;
  static constexpr float kMoveTime = 0.75f;
  static constexpr float PUNCH_TIME = 0.2f;
  static constexpr float PUNCH_SCALE = 0.6f;
  static constexpr int PUNCH_VIBRATO = 3;

  using Injectable::Injectable;

  /// `ScreenPoint` gives that of any node, in the town or on the interface.
  void Explode(Vec2 screenPoint, Explosion explosion, ExplosionCallbacks callbacks = {});

  [[nodiscard]] bool IsExploding() const { return m_explosionsUnitsAmount > 0; }
  [[nodiscard]] bool IsPunchAnimationRunning() const { return m_punchAnimationAmount > 0; }

  void Dispose() override { m_lifetime.End(); }

 private:
  void Launch(Node& layer, Vec2 from, const Explosion& explosion);
  Routine Land(Handle<Node> layer, Explosion explosion, ExplosionCallbacks callbacks);

  int m_explosionsUnitsAmount = 0;
  int m_punchAnimationAmount = 0;
  Lifetime m_lifetime;
};

}  // namespace qf::game
