#pragma once

#include <cstdint>

#include "engine/render/graphic.h"

namespace qf {

/// An emitter of sprites, which start anywhere in the node's rectangle and move with the node. Lengths are in the
/// node's space. A `Vec2` that is a range is authored as "least most", or as one number.
///
/// Each particle is worked out from its number and its age when it is drawn, so an unseen emitter costs nothing.
class Particles : public SpriteGraphic {
 public:
  void Describe(Fields& f) override;

  /// Starts again with a burst. Particles that are still in flight fly on.
  void Play();
  /// Emits no more.
  void Stop();
  /// Also removes those in flight.
  void Clear() { m_runs.clear(); }
  /// While it emits, or a particle may still be alive.
  [[nodiscard]] bool isPlaying() const;

  void Draw(Painter& painter) const override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override { Clear(); }

 private:
  struct Run {
    double start;
    double end;
    std::uint64_t seed;
  };

  [[nodiscard]] double now() const;
  void DrawParticle(Painter& painter, std::uint64_t seed, float age) const;

  bool m_autoPlay = true;
  bool m_prewarm = false;
  bool m_unscaledTime = false;
  int m_burst = 0;
  float m_rate = 0;
  /// Seconds for which it emits at its rate; 0 is without end.
  float m_duration = 0;
  Vec2 m_life{1, 1};
  Vec2 m_speed;
  float m_direction = 90;
  float m_spread = 360;
  Vec2 m_gravity;
  float m_drag = 0;
  Vec2 m_angle;
  Vec2 m_spin;
  Vec2 m_startSize{1, 1};
  /// Each particle takes one of these.
  std::vector<Color> m_colors;
  // Evenly spaced over a particle's life.
  std::vector<float> m_sizeOverLife;
  std::vector<float> m_alphaOverLife{1, 1, 0};
  std::vector<Color> m_colorOverLife;
  std::vector<Run> m_runs;
};

}  // namespace qf
