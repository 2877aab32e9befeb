/*
 * Turns a seed into a repeatable sequence of samples and uses it for weighted picks. The
 * constructor fills and mixes 55 state values; each draw then subtracts two of them and writes the
 * result back, so the order and number of draws decide what follows.
 */
#include "cranwork/progression/seeded_random.h"

#include <cstdlib>
#include <limits>
#include <numeric>

#include "base/numeric.h"

namespace qf::cranwork {
namespace {

constexpr std::int32_t kModulus = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSeedConstant = 161'803'398;
constexpr std::size_t kLength = 55;

/// Large seeds overflow here. The sequences depend on the wrap at 32 bits.
std::int32_t Subtract(std::int32_t a, std::int32_t b) { return static_cast<std::int32_t>(std::int64_t{a} - b); }

std::int32_t LiftNegative(std::int32_t value) { return value < 0 ? value + kModulus : value; }

}  // namespace

SeededRandom::SeededRandom(std::int32_t seed) {
  // The sign of a seed is dropped, so 5 and -5 give the same sequence. The lowest 32-bit value has
  // no positive counterpart for `std::abs` and is taken as `kModulus`.
  std::int32_t previous = kSeedConstant - (seed < -kModulus ? kModulus : std::abs(seed));
  std::int32_t next = 1;
  _state[kLength] = previous;
  for (std::size_t i = 1; i < kLength; ++i) {
    // 21 and 55 share no factor, so the steps 21, 42, 8, 29 and so on reach each position from 1
    // to 54 once.
    std::int32_t& slot = _state[21 * i % kLength];
    slot = next;
    next = LiftNegative(Subtract(previous, next));
    previous = slot;
  }
  for (int pass = 0; pass < 4; ++pass) {
    for (std::size_t i = 1; i <= kLength; ++i) {
      _state[i] = LiftNegative(Subtract(_state[i], _state[1 + (i + 30) % kLength]));
    }
  }
}

std::int32_t SeededRandom::Next() {
  _first = _first % kLength + 1;
  _second = _second % kLength + 1;
  const std::int32_t difference = Subtract(_state[_first], _state[_second]);
  // Stepping down from `kModulus` keeps `NextDouble` below 1.
  return _state[_first] = difference == kModulus ? kModulus - 1 : LiftNegative(difference);
}

std::int32_t SeededRandom::Next(std::int32_t min, std::int32_t max) {
  const auto span = static_cast<double>(std::int64_t{max} - min);
  return static_cast<std::int32_t>(min + static_cast<std::int64_t>(NextDouble() * span));
}

double SeededRandom::NextDouble() { return Next() * (1.0 / kModulus); }

std::optional<std::size_t> GetRandomWeightedIndex(std::span<const int> weights, std::int32_t seed) {
  const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
  // Weights 1 and 3 give a draw from 0 to 4: 0 and 1 pick the first, 2 to 4 the second.
  std::int64_t draw = SeededRandom(seed).Next(0, ClampCast<std::int32_t>(total + 1));
  for (std::size_t i = 0; i < weights.size(); ++i) {
    draw -= weights[i];
    if (draw <= 0) return i;
  }
  return std::nullopt;
}

}  // namespace qf::cranwork
