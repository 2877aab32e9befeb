/*
 * Draws particles without storing them: what is kept is a list of runs, each with a start, an end
 * and a seed. Play adds a run, Stop brings the ends forward to now, and Draw works out from the
 * clock which particle numbers may be alive. DrawParticle then seeds a generator from the run and
 * the number, and so finds the same random values again in each frame. The order of its random
 * draws is therefore part of how an effect looks.
 */
#include "engine/render/particles.h"

#include "base/numeric.h"
#include "base/random.h"
#include "engine/application.h"
#include "engine/render/painter.h"

namespace qf {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

template <class T>
T Sample(const std::vector<T>& keys, float progress, T withoutKeys) {
  if (keys.empty()) return withoutKeys;
  // Keys {1, 1, 0} at 0.75 give place 1.5, halfway between the second and the third, so 0.5. The
  // clamp below lets a single key serve as its own neighbour.
  const float place = progress * static_cast<float>(keys.size() - 1);
  const auto index = static_cast<std::size_t>(place);
  return Lerp(keys[index], keys[std::min(index + 1, keys.size() - 1)], place - std::floor(place));
}

}  // namespace

void Particles::Describe(Fields& f) {
  SpriteGraphic::Describe(f);
  f("autoPlay", m_autoPlay);
  f("prewarm", m_prewarm);
  f("unscaledTime", m_unscaledTime);
  f("burst", m_burst);
  f("rate", m_rate);
  f("duration", m_duration);
  f("life", m_life);
  f("speed", m_speed);
  f("direction", m_direction);
  f("spread", m_spread);
  f("gravity", m_gravity);
  f("drag", m_drag);
  f("angle", m_angle);
  f("spin", m_spin);
  f("startSize", m_startSize);
  f("colors", m_colors);
  f("sizeOverLife", m_sizeOverLife);
  f("alphaOverLife", m_alphaOverLife);
  f("colorOverLife", m_colorOverLife);
}

void Particles::Play() {
  Stop();
  // A stopped run is kept until its longest-lived particle must be gone.
  std::erase_if(m_runs, [this](const Run& run) { return run.end + m_life.y <= now(); });
  const double start = m_prewarm ? now() - m_life.y : now();
  // Without a rate the run ends as it starts, which leaves just the burst.
  const double end = m_rate <= 0 ? start : m_duration > 0 ? start + m_duration : kNever;
  // Not from the application's chance, so that an effect more or less never changes what a seed plays out to.
  const std::size_t place = std::hash<std::string>()(node().Path()) + node().siblingIndex();
  m_runs.push_back({start, end, Random(place + app().time().frameCount()).NextBits()});
}

void Particles::Stop() {
  // The minimum keeps a run that ended earlier from being prolonged.
  for (Run& run : m_runs) run.end = std::min(run.end, now());
}

bool Particles::isPlaying() const { return !m_runs.empty() && now() < m_runs.back().end + m_life.y; }

void Particles::OnEnabled() {
  if (m_autoPlay) Play();
}

double Particles::now() const { return m_unscaledTime ? app().time().unscaledTime() : app().time().gameTime(); }

void Particles::Draw(Painter& painter) const {
  if (!isPlaying()) return;
  // A generous bound on the distance travelled, as gravity alone covers half of its term. Life 2,
  // speed 3, gravity 1 and size 0.5 give 6 + 4 + 2 = 12 on each side.
  const float reach = m_speed.y * m_life.y + m_gravity.length() * m_life.y * m_life.y + m_startSize.y * 4;
  if (!painter.Sees(Rect::Around(node().rect().center(), node().size() + Vec2{reach, reach} * 2))) return;

  UseSprite(painter, sprite() ? m_startSize.y / sprite()->size().x : 1);
  for (const Run& run : m_runs) {
    const double elapsed = now() - run.start;
    // Burst seeds count down from the run's seed and streamed ones count up, so the two do not
    // share numbers.
    for (int i = 0; i < m_burst; ++i) DrawParticle(painter, run.seed - 1 - i, static_cast<float>(elapsed));
    // Particle i is born at i / m_rate. At rate 10, life 1 and 2.55 seconds elapsed, numbers 16 to
    // 25 are drawn, aged 0.95 down to 0.05. At rate 0 both limits are 0, so the division below is
    // not reached.
    const auto oldest = ClampCast<std::uint64_t>(std::ceil((elapsed - m_life.y) * m_rate));
    const auto emitted = ClampCast<std::uint64_t>(std::ceil((std::min(now(), run.end) - run.start) * m_rate));
    for (std::uint64_t i = oldest; i < emitted; ++i) {
      DrawParticle(painter, run.seed + i, static_cast<float>(elapsed - static_cast<double>(i) / m_rate));
    }
  }
}

void Particles::DrawParticle(Painter& painter, std::uint64_t seed, float age) const {
  Random chance(seed);
  const auto unit = [&] { return static_cast<float>(chance.NextDouble()); };
  const auto within = [&](Vec2 range) { return Lerp(range.x, range.y, unit()); };

  const float life = within(m_life);
  if (age < 0 || age >= life) return;
  const float progress = age / life;

  const Vec2 start = node().rect().min + node().size() * Vec2{unit(), unit()};
  const Vec2 heading = Transform::From({}, m_direction + m_spread * (unit() - 0.5f), {1, 1}).xAxis;
  // Position is solved directly from age, as no earlier frame is known. At age 1 a drag of 1
  // shortens the coasting from 1 to 0.63 and the fall from 0.5 to 0.37; no drag needs its own
  // formula to avoid dividing by 0.
  const float coasted = m_drag > 0 ? (1 - std::exp(-m_drag * age)) / m_drag : age;
  const float fallen = m_drag > 0 ? (age - coasted) / m_drag : age * age / 2;
  const Vec2 center = start + heading * (within(m_speed) * coasted) + m_gravity * fallen;

  const float width = within(m_startSize) * Sample(m_sizeOverLife, progress, 1.0f);
  const float height = sprite() ? width * sprite()->size().y / sprite()->size().x : width;
  const float startAngle = within(m_angle);
  const Transform placed = Transform::From(center, startAngle + within(m_spin) * age, Vec2{width, height} * mirror());

  Color tint = color() * Sample(m_colorOverLife, progress, Color());
  // Drawn last, so that adding colours leaves a particle's path and size as they were.
  if (!m_colors.empty()) tint = tint * m_colors[chance.NextBits() % m_colors.size()];
  tint.a *= Sample(m_alphaOverLife, progress, 1.0f);

  const auto corner = [&](Vec2 uv) { return Vertex{placed.Apply(uv - Vec2{0.5f, 0.5f}), uv, tint}; };
  painter.Polygon(std::array{corner({0, 0}), corner({1, 0}), corner({1, 1}), corner({0, 1})});
}

}  // namespace qf
