/*
 * Holds two sets of rules about game data: which kind of record a field's ids must name, and which
 * texts and sprites a record needs. `KindNamedBy` decides by the field's name alone, using the
 * ordered table `kIdFields`. `NeedsOf` decides by the record's class and only lists the needs;
 * looking them up is left to the caller.
 */
#include "game/app/pack/data_rules.h"

#include <array>

#include "cranwork/economy/modifier_data.h"
#include "game/model/collectors.h"
#include "game/model/content_resources.h"
#include "game/model/currencies.h"
#include "game/model/orvik_gacha_reward_data.h"
#include "game/model/orvik_generator_data.h"
#include "game/model/orvik_stage_data.h"
#include "game/model/time_skip.h"

namespace qf::game {
namespace {

// An `ending` is compared without regard to case. An empty `kind` accepts any record, while no
// kind at all means that the ids are not looked up.
struct IdField {
  std::string_view ending;
  std::optional<std::string_view> kind;
};

/// The first that fits the end of a field's name decides. Give no kind for a field whose ids are not those of records.
constexpr auto kIdFields = std::to_array<IdField>({
    {"upgradeableCurrencyId", "IUpgradeableCurrencyData"},
    {"currencyId", "ICurrencyData"},
    {"requirementId", "ICurrencyData"},
    {"rarityId", "IRarityData"},
    {"tagId", "ITagData"},
    {"rewardId", "IRewardData"},
    {"goalId", "IGoalData"},
    {"stageId", "IStageData"},
    {"availableAt", "IStageData"},
    {"contentId", "IContentData"},
    {"characterId", "ICharacterData"},
    {"modifierCategoryId", "IModifierCategoryData"},
    {"generatorId", "IGeneratorData"},
    {"generatorDataId", "IGeneratorData"},
    {"generatorBalanceId", "IGeneratorBalanceData"},
    {"generatorEntityId", "IGeneratorEntityData"},
    {"unitTargetId", "IGeneratorUnitTargetData"},
    {"unitTargetSequenceId", "IGeneratorUnitTargetSequenceData"},
    {"collectorId", "ICollectorData"},
    {"collectorDataId", "ICollectorData"},
    {"collectorBalanceId", "ICollectorBalanceData"},
    {"collectorEntityId", "ICollectorEntityData"},
    {"exchangeRateId", "IExchangeRateData"},
    {"activationConditionId", "IPlotPointActivationConditionData"},
    {"plotPointSequenceId", std::nullopt},
    {"storeId", "IStoreData"},
    {"iapProductId", "IIAPProductData"},
    {"googleId", std::nullopt},
    {"appleId", std::nullopt},
    {"Id", ""},
});

/// Runs `rule` when the record is a `T`.
template <class T, class Rule>
void If(const Record& record, Rule rule) {
  // Derived classes match as well, so several rules may apply to one record and their needs add
  // up.
  if (const auto* typed = dynamic_cast<const T*>(&record)) rule(*typed);
}

}  // namespace

std::optional<std::string_view> KindNamedBy(std::string_view field) {
  // "_rewardIds" is treated as "_rewardId", so the table needs no plurals.
  if (field.ends_with("Ids")) field.remove_suffix(1);
  // The capital counts here: "_rewardId" goes on to the table, but a record's own "_id" does not
  // and so is no reference.
  if (!field.ends_with("Id") && field != "_availableAt") return std::nullopt;
  for (const auto& [ending, kind] : kIdFields) {
    // Order matters, as "_upgradeableCurrencyId" also ends in "currencyId", and every name in "Id"
    // fits the last entry. A longer ending must therefore stand before a shorter one that it
    // contains.
    if (ToLower(field).ends_with(ToLower(ending))) return kind;
  }
  return std::nullopt;
}

// A record that fits none of the rules below has no needs, and both lists stay empty.
RecordNeeds NeedsOf(const Record& record) {
  RecordNeeds needs;
  const auto text = [&](std::string key) { needs.texts.push_back({std::move(key)}); };
  const auto sprite = [&](std::string path) { needs.sprites.push_back(std::move(path)); };
  const auto currency = [&](const auto& data) {
    // Either key will do. For id "gold" with resource "coin", a text for "currency.gold.name" or
    // for "currency.coin.name" satisfies it.
    needs.texts.push_back({"currency." + data.id() + ".name", "currency." + data._resource + ".name"});
    sprite("currencies/" + data._resource);
  };

  If<OrvikCurrencyData>(record, currency);
  If<OrvikTimeSkipCurrencyData>(record, [&](const auto& timeSkip) {
    currency(timeSkip);
    sprite("ui/store/" + timeSkip._resource + "_icon");
  });
  If<OrvikUpgradeableCurrencyData>(record, [&](const auto& card) {
    currency(card);
    sprite("currencies/" + card._resource + "_icon");
    sprite("ui/cards/card_frame_" + card._rarityId);
  });
  If<cranwork::TagData>(record, [&](const auto& tag) {
    // A rarity is a tag here too, so the class decides the prefix: id "rare" needs
    // "rarity.rare.name" if it is a rarity, otherwise "tag.rare.name".
    text((dynamic_cast<const cranwork::RarityData*>(&tag) ? "rarity." : "tag.") + tag.id() + ".name");
  });
  If<cranwork::ModifierCategoryData>(record,
                                     [&](const auto& category) { text("modifier." + category.id() + ".name"); });
  If<OrvikGeneratorData>(record, [&](const auto& generator) {
    text("currency." + generator._resource + ".name");
    sprite("generatorminiatures/" + generator._resource + "_miniature");
  });
  If<OrvikCollectorData>(record,
                         [&](const auto& collector) { text("currency.collector." + collector.id() + ".name"); });
  If<OrvikGachaRewardData>(record, [&](const auto& trunk) {
    // An empty resource means that no picture is named, so none is required.
    if (!trunk._resource.empty()) sprite("gachas/" + trunk._resource);
  });
  If<OrvikStageData>(record, [&](const auto& stage) {
    text("stage." + stage.id() + ".name");
    text("stage." + stage.id() + ".description");
    if (!stage._mementoResource.empty()) sprite("mementos/" + stage._mementoResource);
  });
  If<ContentResourcesData>(record, [&](const auto& resources) {
    if (!resources._loadingScreenBackground.empty()) sprite("ui/ingameloading/" + resources._loadingScreenBackground);
  });
  return needs;
}

}  // namespace qf::game
