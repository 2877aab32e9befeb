/*
 * Picks the sprite paths for a goal and its progress from the goal's type. `GetGoalIconPaths` goes
 * through the types in order and the first match decides, beginning with goals that bring their
 * own icon. Depending on the type, the path is fixed, built from a currency's record by
 * `CurrencyPath`, or chosen by the words in tag ids. A goal of no listed type gets the generic
 * icon twice, whereas a missing record yields an empty path.
 */
#include "game/services/goal_icons.h"

#include "base/format.h"
#include "base/text.h"
#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/generator_goals.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/model/collectors.h"
#include "game/model/currencies.h"
#include "game/model/goal_kind.h"
#include "game/services/entity_lookups.h"
#include "game/services/own_art.h"

namespace qf::game {

using namespace cranwork;

namespace {

constexpr const char* kAutomateIcon = "Sprites/UI/WorldUI/world_automate_icon.png";
// The file is spelt so.
constexpr const char* kUnitTargetIcon = "Sprites/UI/WorldUI/world_unit_targer_icon.png";

/// A word in a tag's id, and the end of its icon's name. They are tested in order.
struct TagIcon {
  const char* word;
  const char* icon;
};

// The order decides when an id contains several words: "generator_epic" gives the epic card here,
// but the generator icon in `kUpgradeIcons`.
constexpr TagIcon kCollectIcons[] = {{"upgradeable_currency", "card_generic"},
                                     {"common", "card_common"},
                                     {"epic", "card_epic"},
                                     {"rare", "card_rare"},
                                     {"generator", "card_generator"}};

constexpr TagIcon kUpgradeIcons[] = {{"generator", "upgrade_generator"},
                                     {"character", "upgrade_character"},
                                     {"upgradeable_currency", "card_generic"},
                                     {"common", "card_common"},
                                     {"epic", "card_epic"},
                                     {"rare", "card_rare"}};

std::string IconOfFirstKnownTag(TagIds tagIds, std::span<const TagIcon> icons) {
  // The order of the tags comes before that of the words: an earlier tag with any known word beats
  // a later one. A match on "upgradeable_currency" yields the same path as the fallback, yet it
  // ends the search.
  for (const std::string& id : tagIds) {
    for (const auto& [word, icon] : icons) {
      if (Contains(id, word)) return Format("Sprites/UI/Icons/icon_goal_{0}.png", icon);
    }
  }
  return kGenericGoalIcon;
}

// The suffix goes between the resource and the extension: "coin" with "_icon" gives
// "Sprites/Currencies/coin_icon.png". An unknown id gives an empty path, not the generic icon.
std::string CurrencyPath(std::string_view currencyId, const char* suffix, const IStaticDataManager& staticData) {
  const auto currency = staticData.GetData<CurrencyData>(currencyId);
  return currency ? Format("Sprites/Currencies/{0}{1}.png", GetResourceFromCurrencyData(*currency), suffix) : "";
}

GoalIconPaths Both(std::string_view path) { return {std::string(path), std::string(path)}; }

}  // namespace

GoalIconPaths GetGoalIconPaths(const GoalData& goal, const IStaticDataManager& staticData) {
  if (const auto* own = dynamic_cast<const IGoalDataWithIcon*>(&goal)) return Both(own->iconPath());
  if (IsGoalOfKind<AutomateGeneratorTypeGoalData>(goal)) return Both(kAutomateIcon);
  if (IsGoalOfKind<HitGeneratorUnitTargetsGoalData, GetTotalGeneratorUnitsGoalData,
                   GetGeneratorUnitsForGeneratorsGoalData, GetGeneratorUnitsForAllGeneratorsGoalData>(goal)) {
    return Both(kUnitTargetIcon);
  }
  if (IsGoalOfKind<CollectFromGeneratorTypeGoalData, GetGeneratorUnitsForGeneratorTypeGoalData,
                   BuyGeneratorTypeGoalData>(goal)) {
    // The cast is unchecked, so a goal type added to the list above must derive from
    // `GeneratorTypeGoalData`. The same holds for `CurrencyTypeGoalData` below.
    return {GetProducerIconPath(static_cast<const GeneratorTypeGoalData&>(goal)._generatorId, staticData),
            kUnitTargetIcon};
  }
  if (const auto* cards = dynamic_cast<const CollectUpgradeableCurrencyTypeGoalData*>(&goal)) {
    if (cards->currencyId().empty()) return {};
    // Only the goal's sprite is named, so the progress keeps its generic default.
    return {.goal = CurrencyPath(cards->currencyId(), "_icon", staticData)};
  }
  if (IsGoalOfKind<SpendCurrencyTypeGoalData, CollectCurrencyTypeGoalData>(goal)) {
    return Both(CurrencyPath(static_cast<const CurrencyTypeGoalData&>(goal).currencyId(), "", staticData));
  }
  if (const auto* collect = dynamic_cast<const CollectCurrenciesWithTagsGoalData*>(&goal)) {
    return {.goal = IconOfFirstKnownTag(collect->_tagConsumerData._targetTagIds, kCollectIcons)};
  }
  if (const auto* upgrade = dynamic_cast<const UpgradeCurrenciesWithTagsGoalData*>(&goal)) {
    auto tagIds = upgrade->_tagConsumerData._targetTagIds;
    // Ids without a tag record must not choose the icon. They are erased from a copy, as the goal
    // is const; if none remain, the generic icon is used.
    std::erase_if(tagIds, [&](const std::string& id) { return !staticData.HasData<TagData>(id); });
    return Both(IconOfFirstKnownTag(tagIds, kUpgradeIcons));
  }
  return {};
}

std::string GetProducerIconPath(std::string_view producerId, const IStaticDataManager& staticData) {
  // Two lookups follow one another, from the producer to its card's id and from there to the
  // card's record. If either record is missing, the path is empty.
  const auto producer = staticData.GetData<BaseCollectorData>(producerId);
  return producer ? CurrencyPath(GetUpgradeableCurrencyId(*producer), "_icon", staticData) : "";
}

}  // namespace qf::game
