#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace qf {

/// Truncates towards zero. Values out of range give the nearest limit, and NaN gives 0.
template <std::integral Int>
[[nodiscard]] constexpr Int ClampCast(double value) {
  using Limits = std::numeric_limits<Int>;
  if (value != value) return 0;
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  return static_cast<Int>(value);
}

[[nodiscard]] constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? (b < 0 ? INT64_MIN : INT64_MAX) : sum;
}

[[nodiscard]] constexpr std::int64_t SaturatingSubtract(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  return __builtin_sub_overflow(a, b, &difference) ? (b > 0 ? INT64_MIN : INT64_MAX) : difference;
}

[[nodiscard]] constexpr std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? ((a < 0) != (b < 0) ? INT64_MIN : INT64_MAX) : product;
}

/// Rounds halves to the even neighbour: 0.5 gives 0, 1.5 gives 2.
template <std::floating_point Float>
[[nodiscard]] Float RoundHalfEven(Float value) {
  return std::nearbyint(value);
}

/// For a number that is to be stored, since JSON holds no others: an infinity gives the nearest finite value, and
/// NaN gives 0.
[[nodiscard]] constexpr double ClampFinite(double value) {
  constexpr double kMax = std::numeric_limits<double>::max();
  return value != value ? 0 : value > kMax ? kMax : value < -kMax ? -kMax : value;
}

/// Clamps to 0..1; NaN gives 0.
template <std::floating_point Float>
[[nodiscard]] constexpr Float Clamp01(Float value) {
  return value > 1 ? 1 : value > 0 ? value : 0;
}

}  // namespace qf
