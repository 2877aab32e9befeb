/*
 * Bursts icons out of a screen point and flies them to a target node. Explode creates a layer,
 * launches the icons together and starts Land, which waits for the same burst and flight times,
 * removes the icons, shows a splash and punches the target. Launch and Land share no signal, only
 * the time constants and the speed, so their timing must change together. The two counters behind
 * IsExploding and IsPunchAnimationRunning go up and down along this path.
 */
#include "game/ui/effects/explosion_manager.h"

#include <numbers>

#include "base/error.h"
#include "base/log.h"
#include "base/random.h"
#include "engine/application.h"
#include "engine/motion/tween.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/screen_space.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"

namespace qf::game {
namespace {

constexpr float kBurstRadius = 170;
constexpr float kSplashSeconds = 0.6f;
constexpr Ease kFlightEases[] = {Ease::Linear, Ease::InSine, Ease::OutSine};

// Fast at first, then slow: at half the time the icon has covered about 97% of the way.
float OutQuint(float t) { return 1 - std::pow(1 - t, 5.0f); }

// The square root spreads the points evenly over the area; without it they would crowd the centre.
// A draw of 0.25 gives radius 0.5, and that inner circle holds a quarter of the area.
Vec2 InsideUnitCircle(Random& random) {
  const float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
  return Vec2{std::cos(angle), std::sin(angle)} * std::sqrt(random.Range(0.0f, 1.0f));
}

Vec2 MiddleOf(const Node& target, const Node& layer) { return ScreenToLocal(layer, ScreenRect(target).center()); }

/// One callback's failure must not cost a caller that holds input off its `onFinished`.
void ReportArrivals(const ExplosionCallbacks& callbacks, int first, int end) {
  if (!callbacks.onIconArrived) return;
  for (int i = first; i < end; ++i) RunContained([&] { callbacks.onIconArrived(i); });
}

}  // namespace

void ExplosionManager::Explode(Vec2 screenPoint, Explosion explosion, ExplosionCallbacks callbacks) {
  const bool canFly = explosion.to && Canvas::RootOf(*explosion.to);
  if (!canFly) {
    LogWarning(
        "[ExplosionManager.ExplodeFromWorld]: the To exploding object is either null or doesn't have a parent "
        "canvas");
    ReportArrivals(callbacks, 0, explosion.count);
  }
  if (!canFly || explosion.count <= 0) {
    if (callbacks.onFinished) callbacks.onFinished();
    return;
  }

  // The icons have a canvas of their own, so that they stay whole when the target's is faded or switched off.
  Node& layer = Template::Named(app(), "effects/explosion")->Instantiate(app().scenes().root());
  // The clamped count is also what Land subtracts and reports: asking for 25 flies 10 and reports
  // indexes 0 to 9.
  explosion.count = std::min(explosion.count, MAX_COUNT);
  m_explosionsUnitsAmount += explosion.count;
  const Vec2 from = ScreenToLocal(layer, screenPoint);
  layer.Find("burst")->SetPosition(from);
  for (int i = 0; i < explosion.count; ++i) Launch(layer, from, explosion);
  // Comes last, since it moves the explosion and callbacks away. Dispose ends m_lifetime, and the
  // routine with it.
  app().routines().Start(m_lifetime, Land(layer, std::move(explosion), std::move(callbacks)));
}

void ExplosionManager::Launch(Node& layer, Vec2 from, const Explosion& explosion) {
  // The speed divides, so it must be above zero. At speed 2 the burst takes 0.2 seconds and the
  // flight 0.375.
  const float burstTime = EXPLOSION_TIME / explosion.speed;
  const float flightTime = kMoveTime / explosion.speed;
  for (IExplosionTarget* listener : explosion.to->FindAllInChildren<IExplosionTarget>()) {
    listener->OnExplosionStart(burstTime, flightTime);
  }

  Node& icon = Template::Named(app(), "effects/flying_icon")->Instantiate(*layer.Find("icons"));
  Image& picture = *icon.Find("picture")->Get<Image>();
  picture.SetSprite(explosion.icon);
  picture.SetEnabled(explosion.icon != nullptr);
  icon.SetSize(explosion.iconSize);
  icon.SetPosition(from);

  Random& random = app().lookRandom();
  const Vec2 apex = from + InsideUnitCircle(random) * kBurstRadius;
  TweenPosition(icon, apex, burstTime).SetEase(OutQuint);
  icon.SetRotation(random.Range(-40.0f, 40.0f));
  TweenRotation(icon, 0, burstTime + flightTime);

  // An ease for each axis bends every flight differently.
  const auto anyEase = [&random] { return kFlightEases[random.Range(0, static_cast<int>(std::size(kFlightEases)))]; };
  const Ease alongX = anyEase();
  const Ease alongY = anyEase();
  // The goal is kept between steps: if the target disappears, the icon flies on to its last known
  // place, or stays at the apex if no step had found it.
  auto fly = [&icon, &layer, apex, alongX, alongY, to = explosion.to, goal = apex](float t) mutable {
    if (to) goal = MiddleOf(*to, layer);
    icon.SetPosition({Lerp(apex.x, goal.x, Eased(alongX, t)), Lerp(apex.y, goal.y, Eased(alongY, t))});
  };
  // Linear, because the easing is already applied to each axis; the delay lets the burst finish
  // first.
  app().tweens().Progress(icon.lifetime(), flightTime, std::move(fly)).SetEase(Ease::Linear).SetDelay(burstTime);
}

Routine ExplosionManager::Land(Handle<Node> layer, Explosion explosion, ExplosionCallbacks callbacks) {
  co_await Seconds((EXPLOSION_TIME + kMoveTime) / explosion.speed);
  // Lowered before the callbacks run, so this explosion no longer counts in IsExploding when they
  // ask.
  m_explosionsUnitsAmount -= explosion.count;
  const Handle<Node>& target = explosion.to;
  layer->Find("icons")->Destroy();
  if (target) {
    Node& splash = *layer->Find("splash");
    splash.SetPosition(MiddleOf(*target, *layer));
    splash.SetActive(true);
  }
  // Runs on the layer's own canvas and is not awaited, so the splash is cleared away without
  // holding up the punch or the callbacks.
  layer->Get<Canvas>()->StartRoutine(After(Seconds(kSplashSeconds), [layer] { layer->Destroy(); }));

  // A target that is already tweening gets no second punch, and all its icons report at once.
  if (target && !app().tweens().IsTweening(target->lifetime())) {
    // The first icon punches, and reports when that is over.
    ++m_punchAnimationAmount;
    const Tween punch = PunchScale(*target, {PUNCH_SCALE, PUNCH_SCALE}, {PUNCH_TIME, PUNCH_VIBRATO, 1});
    // With four icons, 1 to 3 report on landing and 0 after the punch. With a single icon this
    // range is empty.
    ReportArrivals(callbacks, 1, explosion.count);
    co_await punch;
    --m_punchAnimationAmount;
    ReportArrivals(callbacks, 0, 1);
  } else {
    ReportArrivals(callbacks, 0, explosion.count);
  }
  if (callbacks.onFinished) callbacks.onFinished();
}

}  // namespace qf::game
