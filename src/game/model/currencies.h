#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cranwork/economy/upgradeable_currency.h"

// The game's currencies, cards and rarities.
namespace qf::game {

inline constexpr std::string_view kVipRarityId = "rarity_vip";

struct OrvikCurrencyData final : cranwork::CurrencyData {
  /// The name under which its picture and its name are found.
  std::string _resource;

  void Describe(Fields& f) override;
};

/// A card: of a character, a costume, a generator or a collector.
struct OrvikUpgradeableCurrencyData final : cranwork::UpgradeableCurrencyData {
  /// The stage at whose start it comes into play; may be empty.
  std::string _availableAt;
  /// For a character or a costume, "character_card_<actor>.<costume>".
  std::string _resource;
  std::string _contentId;

  void Describe(Fields& f) override;
};

struct OrvikRarityData final : cranwork::RarityData {
  /// A card costs the first in the store, and the second more for each copy already bought.
  double _baseCost = 0;
  double _incrementalCost = 0;

  void Describe(Fields& f) override;
};

/// From 1 for common to 6 for VIP; 0 for an id that is not one of the game's rarities.
[[nodiscard]] int GetPriorityId(const cranwork::RarityData& rarity);
/// -1, 0 or 1, by priority.
[[nodiscard]] int CompareRarityDataTo(const cranwork::RarityData& a, const cranwork::RarityData& b);

}  // namespace qf::game
