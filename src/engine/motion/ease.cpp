/*
 * Computes easing curves from one formula per family. Eased settles the ends and the plain cases
 * itself, then picks the family and the form from the position of the value in the enum. That
 * arithmetic ties the order of the enum to the order of kFamilies.
 */
#include "engine/motion/ease.h"

#include <cmath>
#include <numbers>

namespace qf {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four pieces of one parabola that meet at 1. Since 7.5625 is 2.75 squared, the first reaches 1 at
// t = 1 / 2.75; the second dips to 0.75 and comes back to 1, and later dips are shallower.
float BounceOut(float t) {
  const auto arc = [t](float middle, float top) { return 7.5625f * (t - middle) * (t - middle) + top; };
  if (t < 1 / 2.75f) return arc(0, 0);
  if (t < 2 / 2.75f) return arc(1.5f / 2.75f, 0.75f);
  if (t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
  return arc(2.625f / 2.75f, 0.984375f);
}

/// The "in" form of each family, in the enum's order. The other two forms are its mirror images.
constexpr float (*kFamilies[])(float) = {
    [](float t) { return 1 - std::cos(t * kPi / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return std::exp2(10 * (t - 1)); },
    [](float t) { return 1 - std::sqrt(1 - t * t); },
    [](float t) { return t * t * (2.70158f * t - 1.70158f); },
    [](float t) { return -std::exp2(10 * (t - 1)) * std::sin((t - 1.075f) * 2 * kPi / 0.3f); },
    [](float t) { return 1 - BounceOut(1 - t); },
};

}  // namespace

// Each name carries its value, so the order in this table is free, unlike that in the enum.
std::span<const EnumName<Ease>> EnumNames(Ease) {
  using enum Ease;
  // clang-format off
  static constexpr EnumName<Ease> kNames[] = {
      {"Linear", Linear}, {"Step", Step},
      {"InSine", InSine}, {"OutSine", OutSine}, {"InOutSine", InOutSine},
      {"InQuad", InQuad}, {"OutQuad", OutQuad}, {"InOutQuad", InOutQuad},
      {"InCubic", InCubic}, {"OutCubic", OutCubic}, {"InOutCubic", InOutCubic},
      {"InQuart", InQuart}, {"OutQuart", OutQuart}, {"InOutQuart", InOutQuart},
      {"InQuint", InQuint}, {"OutQuint", OutQuint}, {"InOutQuint", InOutQuint},
      {"InExpo", InExpo}, {"OutExpo", OutExpo}, {"InOutExpo", InOutExpo},
      {"InCirc", InCirc}, {"OutCirc", OutCirc}, {"InOutCirc", InOutCirc},
      {"InBack", InBack}, {"OutBack", OutBack}, {"InOutBack", InOutBack},
      {"InElastic", InElastic}, {"OutElastic", OutElastic}, {"InOutElastic", InOutElastic},
      {"InBounce", InBounce}, {"OutBounce", OutBounce}, {"InOutBounce", InOutBounce},
  };
  // clang-format on
  return kNames;
}

float Eased(Ease ease, float t) {
  // The ends are answered before any formula, because some only come near them: the InExpo formula
  // gives about 0.001 at 0.
  if (t >= 1) return 1;
  if (t <= 0 || ease == Ease::Step) return 0;
  if (ease < Ease::InSine || ease > Ease::InOutBounce) return t;

  // Each family takes three places, as in, out and in-out. InOutCubic has index 8, so family 2,
  // the cube, and form 2.
  const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
  const auto in = kFamilies[index / 3];
  switch (index % 3) {
    case 0: return in(t);
    // The curve turned by half a circle: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
    case 1: return 1 - in(1 - t);
    // Each half is squeezed to half size: InOutCubic gives 0.0625 at 0.25 and 0.9375 at 0.75.
    default: return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
  }
}

}  // namespace qf
