/*
 * Builds a small database by hand, without the test builders: one currency, one payout category,
 * two timed boosts, some generators and two stages. Records refer to each other by id, so the
 * literal ids used here have to match between functions. Once the content is loaded,
 * `AutomateGenerators` sets it earning.
 */
#include "cranwork/testing/idle_content.h"

#include "base/format.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_cache.h"

namespace qf::cranwork {
namespace {

// The list shares ownership of the record, so the returned reference stays valid as the list grows
// and the caller can fill in the other fields.
template <class Data>
Data& Add(EntitiesDatabase::List& list, std::string id) {
  const auto data = std::make_shared<Data>();
  data->_id = std::move(id);
  list.push_back(data);
  return *data;
}

std::vector<std::string> AddGenerators(EntitiesDatabase& database, int count) {
  Add<GeneratorData>(database._generatorData, "mill");
  Add<GeneratorUnitTargetSequenceData>(database._generatorUnitTargetSequenceData, "no_targets");
  auto& balance = Add<GeneratorBalanceData>(database._generatorBalanceData, "balance");
  balance._buyCurrencyId = balance._payoutCurrencyId = "coins";
  balance._automateCurrencyId = balance._generatorUnitCurrencyId = "coins";
  // One coin per one-second cycle gives the rate of one coin a second.
  balance._basePayout = balance._baseDurationInSeconds = 1;
  balance._baseGeneratorUnitCost = balance._rampingCoefficient = 2;

  std::vector<std::string> ids;
  for (int i = 0; i < count; ++i) {
    auto& generator = Add<GeneratorEntityData>(database._generatorEntityData, Format("generator_{0}", i));
    // All generators share these three records, so a change to the balance changes every one of
    // them.
    generator._generatorDataId = "mill";
    generator._generatorBalanceId = "balance";
    generator._generatorUnitTargetSequenceId = "no_targets";
    ids.push_back(generator.id());
  }
  return ids;
}

void AddBoost(EntitiesDatabase& database, std::string id, Millis duration) {
  auto& boost = Add<TimedBoostData>(database._boostData, std::move(id));
  boost._duration = boost._maxDuration = duration;
  // The id has to match the category added in `MakeIdleContent`. Its operation is "*", so the
  // amount 2 turns a payout of 1 into 2.
  boost._modifierDatas = {{._affectAll = true, ._modifierCategoryId = "payout", ._amounts = {2}}};
}

}  // namespace

EntitiesDatabase MakeIdleContent(const std::string& contentId, int generatorCount) {
  EntitiesDatabase database;
  auto& coins = Add<CurrencyData>(database._currencyData, "coins");
  coins._defaultAvailable = true;
  coins._customExchangeValue = 1;

  Add<GeneratorPayoutModifierCategoryData>(database._modifierCategoryData, "payout")._operation = "*";
  AddBoost(database, "short_boost", kMinute);
  AddBoost(database, "long_boost", 2 * kMinute);

  const auto content = std::make_shared<ContentData>();
  content->_id = contentId;
  content->_stageIds = {"stage_1", "stage_2"};
  database._contentData = content;

  const auto generatorIds = AddGenerators(database, generatorCount);
  // Both stages list the same generator ids. A count of zero leaves both lists empty.
  for (const std::string& id : content->_stageIds) {
    Add<StageData>(database._stageData, id)._generatorEntityIds = generatorIds;
  }
  return database;
}

void AutomateGenerators(const DependencyContainer& container) {
  // Covers only what is loaded now, so generators that are loaded later need another call.
  for (const auto& generator : container.Resolve<IEntityCache>().GetEntities<GeneratorEntity>()) {
    generator->Buy();
    generator->Automate();
  }
}

}  // namespace qf::cranwork
