#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qf::cranwork {

/// Knuth's subtractive generator (TAOCP volume 2, section 3.6). Every random outcome of the framework comes from
/// it, so one seed always gives the same rewards. Each draw consumes one sample.
class SeededRandom {
 public:
  explicit SeededRandom(std::int32_t seed);

  /// From 0 up to but not including 2^31 - 1.
  std::int32_t Next();
  /// From `min` up to but not including `max`.
  std::int32_t Next(std::int32_t min, std::int32_t max);
  /// From 0 up to but not including 1.
  double NextDouble();

 private:
  /// Position 0 is unused.
  std::array<std::int32_t, 56> _state{};
  std::size_t _first = 0;
  std::size_t _second = 21;
};

/// The position of one of `weights`, drawn in proportion; none when there is none. The draw includes the total, so
/// the first weight counts one more than it says. Seeded results rely on that, and it must stay.
[[nodiscard]] std::optional<std::size_t> GetRandomWeightedIndex(std::span<const int> weights, std::int32_t seed);

}  // namespace qf::cranwork
