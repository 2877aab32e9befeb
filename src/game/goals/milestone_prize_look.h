#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/inject/injected.h"
#include "engine/render/sprite.h"
#include "game/ui/cards/card_view.h"

namespace qf::cranwork {
class Currency;
class CurrencyManager;
class IStaticDataManager;
struct MilestoneData;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;

/// How a milestone of an event shows on its track: the currency that it counts, with its icon, and the card of its
/// prize.
class MilestonePrizeLook final : public Injectable {
 public:
  using Injectable::Injectable;

  [[nodiscard]] std::shared_ptr<cranwork::Currency> Currency(const std::string& currencyId) const;
  /// The icon of the currency that the milestone counts; the generic one when the content lacks it.
  [[nodiscard]] SpriteRef CurrencyIcon(const cranwork::MilestoneData& milestone) const;
  /// None, with an error, for a prize that is not an amount of a currency.
  [[nodiscard]] std::optional<CardViewData> PrizeCard(const cranwork::MilestoneData& milestone) const;

 private:
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<AssetService> m_assetService{this};
};

}  // namespace qf::game
