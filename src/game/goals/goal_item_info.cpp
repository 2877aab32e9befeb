/*
 * Turns a goal into its title, description or HUD text. GetText chooses the text key, while
 * GetParameters tests the goal's kind and fills up to two placeholders, with the help of the
 * lookups for currency, generator and tag names. Names and texts are fetched anew on each call
 * from the injected translations and static data, so this class has no state to keep up to date.
 */
#include "game/goals/goal_item_info.h"

#include "base/text.h"
#include "cranwork/economy/currency.h"
#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/generator_goals.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/goals/goal_kinds.h"
#include "game/model/collector_goals.h"
#include "game/model/collectors.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"

namespace qf::game {

using namespace cranwork;

namespace {

/// A word in a tag's id, and the tag whose name then stands in. They are tested in order.
constexpr std::pair<const char*, const char*> kTagFamilies[] = {{"character", "tag_character_card"},
                                                                {"generator", "tag_generator_card"},
                                                                {"upgradeable_currency", "tag_upgradeable_currency"}};

}  // namespace

// The tag's own name wins. Only without one is the family table searched, so an unnamed
// "tag_generator_rare" would go by the name of tag_generator_card. An id that mentions no family
// is still looked up under its own key.
std::string GoalItemInfo::GetTagLocalization(std::string_view tagId) const {
  const auto keyOf = [](std::string_view id) { return Format("tag.{0}.name", id); };
  if (!m_i18n->Has(keyOf(tagId))) {
    for (const auto& [word, family] : kTagFamilies) {
      if (Contains(tagId, word)) return m_i18n->Get(keyOf(family));
    }
  }
  return m_i18n->Get(keyOf(tagId));
}

std::string GoalItemInfo::GetText(const GoalData& goal, std::string_view use) const {
  const auto parameters = GetParameters(goal);
  std::string key = Format("goal.{0}.{1}", goal.id(), use);
  // Without parameters the class part of the key stays blank, as in "goal..title", and both
  // placeholders are empty strings.
  if (!m_i18n->Has(key)) key = Format("goal.{0}.{1}", parameters ? TypeName(typeid(goal)) : "", use);
  const auto [first, second] = parameters.value_or(Parameters{});
  return m_i18n->Get(key, first, second);
}

// The first test that matches decides, and a dynamic_cast also accepts classes derived from its
// target, so moving a test can change what a goal's text receives. A parameter left out of the
// braces is an empty string.
std::optional<GoalItemInfo::Parameters> GoalItemInfo::GetParameters(const GoalData& goal) const {
  const std::string amount = ToDisplayableString(goal._amount);
  const std::string plainAmount = ToText(goal._amount);

  // A stored amount of 4 is written as level 5.
  if (const auto* upgrades = dynamic_cast<const GetUpgradesForCurrencyTypeGoalData*>(&goal)) {
    // The player counts levels from 1.
    return Parameters{CurrencyName(upgrades->currencyId()), ToDisplayableString(goal._amount + 1)};
  }
  if (const auto* currency = dynamic_cast<const CurrencyTypeGoalData*>(&goal)) {
    return Parameters{CurrencyName(currency->currencyId())};
  }
  if (const auto* units = dynamic_cast<const GetGeneratorUnitsForGeneratorTypeGoalData*>(&goal)) {
    return Parameters{plainAmount, GeneratorName(units->_generatorId)};
  }
  if (const auto* generator = dynamic_cast<const GeneratorTypeGoalData*>(&goal)) {
    return Parameters{GeneratorName(generator->_generatorId)};
  }
  // A spending goal is a TaggedGoalData too, so it has to be caught before the next test, which
  // would put the amount in the first placeholder and the tag in the second.
  if (const auto* spend = dynamic_cast<const SpendCurrenciesWithTagsGoalData*>(&goal))
    return Parameters{FirstTagName(*spend)};
  if (const auto* tagged = dynamic_cast<const TaggedGoalData*>(&goal)) return Parameters{amount, FirstTagName(*tagged)};
  if (const auto* units = dynamic_cast<const GetGeneratorUnitsForGeneratorsGoalData*>(&goal)) {
    return Parameters{plainAmount, ToText(units->_generatorAmount)};
  }
  if (const auto* trade = dynamic_cast<const MakeTradeTypeGoalData*>(&goal)) {
    return Parameters{amount, m_i18n->Get("trade." + trade->_tradeId + ".name")};
  }
  if (const auto* collector = dynamic_cast<const CollectFromCollectorTypeGoalData*>(&goal)) {
    return Parameters{plainAmount, m_i18n->Get("currency.collector." + collector->_collectorId + ".name")};
  }
  if (IsGoalOfKind<AutomateGeneratorsGoalData, UpgradeAnyCurrencyGoalData, MakeAnyTradeGoalData, CountedGoalData>(
          goal)) {
    return Parameters{amount};
  }
  if (IsGoalOfKind<GetGeneratorUnitsForAllGeneratorsGoalData, GetTotalGeneratorUnitsGoalData,
                   CollectFromAnyCollectorTypeGoalData>(goal)) {
    return Parameters{plainAmount};
  }
  // The amount is in seconds and is handed on in milliseconds, so 90 becomes 90000.
  if (IsGoalOfKind<TimedGoalData>(goal))
    return Parameters{ToLongDateTime(goal._amount * 1000, 2, /*truncateSeconds=*/true)};
  // Empty parameters are not the same as none: this kind still finds its text under its class
  // name, with nothing to insert.
  if (IsGoalOfKind<HitGeneratorUnitTargetsGoalData>(goal)) return Parameters{};
  return std::nullopt;
}

/// A goal about any card names none.
std::string GoalItemInfo::CurrencyName(std::string_view currencyId) const {
  // An id that the static data does not know ends up with the same generic card name as an empty
  // id.
  const auto currency = currencyId.empty() ? nullptr : m_staticDataManager->GetData<CurrencyData>(currencyId);
  return currency ? m_i18n->GetCurrencyName(*currency) : GetTagLocalization("tag_upgradeable_currency");
}

std::string GoalItemInfo::GeneratorName(std::string_view generatorId) const {
  // A generator goes by the name of its upgradeable currency. An unknown generator gives an empty
  // text, not the generic card name.
  const auto generator = m_staticDataManager->GetData<BaseCollectorData>(generatorId);
  return generator ? CurrencyName(GetUpgradeableCurrencyId(*generator)) : "";
}

std::string GoalItemInfo::FirstTagName(const TaggedGoalData& goal) const {
  const auto& tagIds = goal._tagConsumerData._targetTagIds;
  return tagIds.empty() ? "" : GetTagLocalization(tagIds.front());
}

}  // namespace qf::game
