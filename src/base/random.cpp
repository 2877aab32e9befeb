/*
 * Advances one 64-bit state and scrambles it into bits from which the other draws are derived, so
 * one extra draw shifts all later results.
 */
#include "base/random.h"

#include <fmt/core.h>

#include <random>

namespace qf {

Random::Random() {
  std::random_device device;
  m_state = std::uniform_int_distribution<std::uint64_t>()(device);
}

// SplitMix64: the standard distributions differ between libraries, and this needs none.
std::uint64_t Random::NextBits() {
  std::uint64_t bits = m_state += 0x9e3779b97f4a7c15;
  bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
  bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
  return bits ^ bits >> 31;
}

// 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
double Random::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1p-53; }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened because the span may exceed an int: -2^31 to 2^31-1 gives 2^32-1.
  return static_cast<int>(min + static_cast<std::int64_t>(NextBits() % (std::int64_t{max} - min)));
}

float Random::Range(float min, float max) { return min + (max - min) * static_cast<float>(NextDouble()); }

std::string Random::NewGuid() {
  const std::uint64_t high = NextBits();
  const std::uint64_t low = NextBits();
  // The literal 4 is the version; 0x8000 over 14 random bits makes the fourth group start with 8
  // to b.
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", high >> 32, high >> 16 & 0xffff, high & 0xfff,
                     0x8000 | low >> 50, low & 0xffffffffffff);
}

}  // namespace qf
