#pragma once

#include <cstdint>
#include <string>

namespace qf {

/// The application's source of chance. One seed gives the same draws on every machine.
class Random {
 public:
  /// Seeded by the operating system.
  Random();
  explicit Random(std::uint64_t seed) : m_state(seed) {}

  std::uint64_t NextBits();
  /// From 0 up to but not including 1.
  double NextDouble();
  /// From `min` up to but not including `max`; `min` when that is empty.
  int Range(int min, int max);
  float Range(float min, float max);
  /// A version 4 identifier in lower case: "1b4e28ba-2fa1-41d2-883f-0016d3cca427". Not for secrets.
  std::string NewGuid();

 private:
  std::uint64_t m_state;
};

}  // namespace qf
