#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

class IStaticDataManager;

/// The records of one content, or those that all contents share. In JSON each record names its class by "$type".
struct EntitiesDatabase {
  using List = std::vector<std::shared_ptr<IStaticData>>;

  /// Empty without a content record.
  [[nodiscard]] std::string_view contentId() const;

  /// Adds the content record, then each list in the order below. An empty slot is reported and skipped.
  void Load(IStaticDataManager& staticData) const;
  void Describe(Fields& f);

  std::shared_ptr<IStaticData> _contentData;
  List _rarityData;
  List _tagData;
  List _exchangeRateData;
  List _tradeData;
  List _stageData;
  List _modifierCategoryData;
  List _generatorEntityData;
  List _generatorData;
  List _collectorEntityData;
  List _collectorData;
  List _generatorBalanceData;
  List _collectorBalanceData;
  List _characterData;
  List _currencyData;
  List _upgradeableCurrencyData;
  List _generatorUnitTargetSequenceData;
  List _generatorUnitTargetData;
  List _rewardData;
  List _timedRewardData;
  List _goalData;
  List _ascensionRewardData;
  List _boostData;
  List _milestoneData;
  List _eventSettingsData;
};

}  // namespace qf::cranwork
