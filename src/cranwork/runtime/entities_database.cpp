/*
 * Hands the records of a database to the static data manager and describes its fields by name.
 * Both Load and Describe put the content record first and then walk one table of lists, so the two
 * agree on the lists and their order.
 */
#include "cranwork/runtime/entities_database.h"

#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/static_data_manager.h"

namespace qf::cranwork {
namespace {

struct ListField {
  std::string_view key;
  std::string_view recordType;
  // A pointer to member, so that one row serves both users: Load reaches a const list through it,
  // Describe one that can be changed.
  EntitiesDatabase::List EntitiesDatabase::*list;
};

// A list without a row here is neither loaded nor described. The order of the rows is the order in
// which records reach the static data manager.
constexpr ListField kListsInLoadingOrder[] = {
    {"_rarityData", "RarityData", &EntitiesDatabase::_rarityData},
    {"_tagData", "TagData", &EntitiesDatabase::_tagData},
    {"_exchangeRateData", "ExchangeRateData", &EntitiesDatabase::_exchangeRateData},
    {"_tradeData", "TradeData", &EntitiesDatabase::_tradeData},
    {"_stageData", "StageData", &EntitiesDatabase::_stageData},
    {"_modifierCategoryData", "ModifierCategoryData", &EntitiesDatabase::_modifierCategoryData},
    {"_generatorEntityData", "GeneratorEntityData", &EntitiesDatabase::_generatorEntityData},
    {"_generatorData", "GeneratorData", &EntitiesDatabase::_generatorData},
    {"_collectorEntityData", "CollectorEntityData", &EntitiesDatabase::_collectorEntityData},
    {"_collectorData", "CollectorData", &EntitiesDatabase::_collectorData},
    {"_generatorBalanceData", "GeneratorBalanceData", &EntitiesDatabase::_generatorBalanceData},
    {"_collectorBalanceData", "CollectorBalanceData", &EntitiesDatabase::_collectorBalanceData},
    {"_characterData", "CharacterData", &EntitiesDatabase::_characterData},
    {"_currencyData", "CurrencyData", &EntitiesDatabase::_currencyData},
    {"_upgradeableCurrencyData", "UpgradeableCurrencyData", &EntitiesDatabase::_upgradeableCurrencyData},
    {"_generatorUnitTargetSequenceData", "GeneratorUnitTargetSequenceData",
     &EntitiesDatabase::_generatorUnitTargetSequenceData},
    {"_generatorUnitTargetData", "GeneratorUnitTargetData", &EntitiesDatabase::_generatorUnitTargetData},
    {"_rewardData", "RewardData", &EntitiesDatabase::_rewardData},
    {"_timedRewardData", "TimedRewardData", &EntitiesDatabase::_timedRewardData},
    {"_goalData", "GoalData", &EntitiesDatabase::_goalData},
    {"_ascensionRewardData", "AscensionRewardData", &EntitiesDatabase::_ascensionRewardData},
    {"_boostData", "BoostData", &EntitiesDatabase::_boostData},
    {"_milestoneData", "MilestoneData", &EntitiesDatabase::_milestoneData},
    {"_eventSettingsData", "EventSettingsData", &EntitiesDatabase::_eventSettingsData},
};

}  // namespace

// The view owns no text, so it is good only as long as the content record's id.
std::string_view EntitiesDatabase::contentId() const {
  return _contentData ? std::string_view(_contentData->id()) : std::string_view();
}

void EntitiesDatabase::Load(IStaticDataManager& staticData) const {
  // A missing content record is passed over without a report, unlike an empty slot in a list.
  if (_contentData) staticData.AddData(_contentData);
  for (const ListField& field : kListsInLoadingOrder) {
    const List& records = this->*field.list;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i]) continue;
      // With {A, null, B} in `_tagData` this reports index 1 of TagData and goes on to B. If the
      // logger throws, the load stops before this list is added.
      CranworkLog::LogException(DataException(
          Format("Index <b>{0}</b> within <b>{1}</b> array in Entities Database is null", i, field.recordType)));
    }
    // The list is passed whole, empty slots included, so AddDataCollection has to cope with null.
    staticData.AddDataCollection(records);
  }
}

void EntitiesDatabase::Describe(Fields& f) {
  f("_contentData", _contentData);
  for (const ListField& field : kListsInLoadingOrder) f(field.key, this->*field.list);
}

}  // namespace qf::cranwork
