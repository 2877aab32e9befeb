/*
 * Lists the fields of the game's currency, card and rarity records, and ranks rarities by their
 * place in a fixed list of ids, on which both the priority and the comparison rest.
 */
#include "game/model/currencies.h"

#include <algorithm>
#include <array>

namespace qf::game {

void OrvikCurrencyData::Describe(Fields& f) {
  CurrencyData::Describe(f);
  f("_resource", _resource);
}

void OrvikUpgradeableCurrencyData::Describe(Fields& f) {
  UpgradeableCurrencyData::Describe(f);
  f("_availableAt", _availableAt);
  f("_resource", _resource);
  f("_contentId", _contentId);
}

void OrvikRarityData::Describe(Fields& f) {
  RarityData::Describe(f);
  f("_baseCost", _baseCost);
  f("_incrementalCost", _incrementalCost);
}

int GetPriorityId(const cranwork::RarityData& rarity) {
  constexpr auto kLowestFirst = std::to_array<std::string_view>(
      {"rarity_common", "rarity_generator", "rarity_collector", "rarity_rare", "rarity_epic", kVipRarityId});
  const auto found = std::ranges::find(kLowestFirst, rarity.id());
  // Positions count from 1: "rarity_rare" is at index 3 and gives 4. An unknown id gives 0, and so
  // ranks below common.
  return found == kLowestFirst.end() ? 0 : static_cast<int>(found - kLowestFirst.begin()) + 1;
}

int CompareRarityDataTo(const cranwork::RarityData& a, const cranwork::RarityData& b) {
  // Epic against common is 5 - 1 = 4, clamped to 1. Two different unknown ids compare as equal.
  return std::clamp(GetPriorityId(a) - GetPriorityId(b), -1, 1);
}

}  // namespace qf::game
