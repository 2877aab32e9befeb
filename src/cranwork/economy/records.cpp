/*
 * Registers the economy's static record types, from tags and currencies to boosts and modifier
 * categories, with the registry it is handed.
 */
#include "cranwork/economy/records.h"

#include "cranwork/economy/boost.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/trade.h"
#include "cranwork/economy/upgradeable_currency.h"

namespace qf::cranwork {

// A record type left out of these lists is not registered by this call. `TagConsumerData` is
// absent because it is no `StaticData` of its own, only a filter held inside other records.
void AddEconomyRecords(RecordRegistry& registry) {
  registry.Add<TagData, RarityData, CurrencyData, UpgradeableCurrencyData, ExchangeRateData, TradeData>();
  registry.Add<GeneratorData, GeneratorBalanceData, GeneratorEntityData, GeneratorUnitTargetData,
               GeneratorUnitTargetSequenceData>();
  registry.Add<CollectorData, CollectorBalanceData, CollectorEntityData, CharacterData>();
  registry.Add<BoostData, TimedBoostData>();
  registry.Add<GeneratorPayoutModifierCategoryData, GeneratorSpeedModifierCategoryData,
               GeneratorUnitCostModifierCategoryData, CollectorPayoutModifierCategoryData,
               CollectorSpeedModifierCategoryData, AscensionPowerModifierCategoryData>();
}

}  // namespace qf::cranwork
