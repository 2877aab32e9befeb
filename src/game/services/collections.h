#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/random.h"

namespace qf::game {

/// An empty list gives a default value.
template <class T>
[[nodiscard]] T GetRandomItem(const std::vector<T>& items, Random& random) {
  return items.empty() ? T{} : items[random.Range(0, static_cast<int>(items.size()))];
}

/// "a, b, c".
template <class T>
[[nodiscard]] std::string GetStringChain(const std::vector<T>& items) {
  std::string chain;
  for (const char* separator = ""; const T& item : items) chain += std::exchange(separator, ", ") + ToText(item);
  return chain;
}

/// Throws `std::out_of_range`, and changes nothing, for an index outside the list.
template <class T>
void Swap(std::vector<T>& items, std::size_t a, std::size_t b) {
  std::swap(items.at(a), items.at(b));
}

/// Fisher-Yates from the end, with a `cranwork::SeededRandom`. Saved seeds rely on these very draws.
template <class T, class Generator>
void Shuffle(std::vector<T>& items, Generator& generator) {
  for (int n = static_cast<int>(items.size()); n > 1; --n) std::swap(items[generator.Next(0, n)], items[n - 1]);
}

}  // namespace qf::game
