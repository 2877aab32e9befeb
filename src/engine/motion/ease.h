#pragma once

#include "base/fields.h"

namespace qf {

// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  /// Holds the first value until the end.
  Step,
};
// clang-format on

[[nodiscard]] std::span<const EnumName<Ease>> EnumNames(Ease);

/// Maps 0..1 to a progress that is exactly 0 and 1 at the ends and may overshoot between them.
[[nodiscard]] float Eased(Ease ease, float t);

}  // namespace qf
