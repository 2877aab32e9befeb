/*
 * Computes the chance and the amount range of each currency in a reward by walking its tree. The
 * public Run starts at probability 1, and each level passes its share down, so the rows that come
 * back are already measured against the whole trunk. Items of one slot are combined as
 * alternatives and slots as independent draws. Currencies also add to category rows, which are
 * merged by the same two rules on the way up.
 */
#include "game/rewards/gacha_odds.h"

#include <chrono>

#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/reward_manager.h"
#include "game/rewards/random_tag_reward.h"
#include "game/rewards/trunk_rewards.h"

namespace qf::game {
namespace {

using namespace cranwork;
using Row = StoreGachaProbabilitiesData;
using Table = StoreGachaProbabilitiesCalculator::Table;

constexpr std::string_view kTagCategories[] = {"rarity_common", "rarity_rare", "rarity_epic", kGeneratorCardTag};

/// For outcomes of which only one can happen.
void AddAlternative(Table& table, const std::string& key, const Row& row) {
  // The first row is copied whole, because merging it into a zero row would pull the minimum down
  // to 0. Chances of 0.3 for 5 to 10 and 0.2 for 2 to 4 make 0.5 for 2 to 10.
  Row* sum = table.Find(key);
  if (!sum) {
    table[key] = row;
    return;
  }
  sum->probability += row.probability;
  sum->minimalAmount = std::min(sum->minimalAmount, row.minimalAmount);
  sum->maximalAmount = std::max(sum->maximalAmount, row.maximalAmount);
}

/// For outcomes that can happen together.
void AddIndependent(Row& sum, const Row& row) {
  // The chance of at least one of the two: 0.5 and 0.5 give 0.75. A row of zeros leaves the other
  // unchanged, so a new entry can serve as the starting sum.
  sum.probability = sum.probability + row.probability - row.probability * sum.probability;
  sum.minimalAmount += row.minimalAmount;
  sum.maximalAmount += row.maximalAmount;
}

}  // namespace

Table StoreGachaProbabilitiesCalculator::Run(const std::string& rewardId) {
  using namespace std::chrono;
  // Cleared here and not in the recursive Run, which fills it for DebugProbabilities.
  m_subtreeProbabilities = {};
  const auto start = steady_clock::now();
  Table table = Run(rewardId, 1);
  LogInfo("[StoreGachaProbabilitiesCalculator.Run('{0}')]: elapsed milliseconds = {1}", rewardId,
          duration_cast<milliseconds>(steady_clock::now() - start).count());
  return table;
}

// The first matching kind wins. A null reward matches none of the casts and gives an empty table.
Table StoreGachaProbabilitiesCalculator::Run(const std::string& rewardId, double probability) {
  const auto reward = m_rewardManager->GetReward(rewardId);
  Table table;
  if (const auto* trunk = dynamic_cast<const GachaReward*>(reward.get())) {
    table = OddsOf(trunk->gachaRewardData(), probability);
  } else if (const auto* drawn = dynamic_cast<const OrvikRandomTagCurrencyDynamicReward*>(reward.get())) {
    table = OddsOf(*drawn, probability);
  } else if (const auto* plain = dynamic_cast<const CurrencyReward*>(reward.get())) {
    table = OddsOf(plain->currencyRewardData(), probability);
  }
  // A reward reached by several routes keeps the table of the last one, scaled by that route's
  // probability.
  m_subtreeProbabilities[rewardId] = table;
  return table;
}

Table StoreGachaProbabilitiesCalculator::OddsOf(const GachaRewardData& trunk, double probability) {
  Table table;
  for (const GachaSlot& slot : trunk._gachaSlots) {
    double totalWeight = 0;
    for (const GachaItem& item : slot._gachaItems) totalWeight += item._weight;
    // Skipping the slot avoids a division by zero, and the other slots still count.
    if (totalWeight <= 0) {
      LogError("{0}", "[StoreGachaProbabilitiesCalculator]{Run}: totalWeight is zero");
      continue;
    }
    // A slot's items are summed apart from the other slots, since one currency may come from
    // several items. At probability 1, weights 1 and 3 give 0.25 and 0.75; two slots that each
    // give a currency 0.25 then make 0.4375.
    Table slotTable;
    for (const GachaItem& item : slot._gachaItems) {
      for (const auto& [key, row] : Run(item._rewardId, probability * item._weight / totalWeight)) {
        AddAlternative(slotTable, key, row);
      }
    }
    for (const auto& [key, row] : slotTable) AddIndependent(table[key], row);
  }
  return table;
}

Table StoreGachaProbabilitiesCalculator::OddsOf(const OrvikRandomTagCurrencyDynamicReward& reward,
                                                double probability) const {
  Table cards;
  for (const auto& [tagId, tagWeight] : reward.data()._weights.table()) {
    if (tagWeight == 0) continue;
    const auto candidates = reward.GetCurrencyWeights(tagId);
    // The total covers all candidates, including those the next loop skips for lacking the tag.
    double totalWeight = 0;
    for (const auto& candidate : candidates) totalWeight += candidate.weight;
    for (const auto& [card, weight] : candidates) {
      // A card found under several tags collects a share from each. Tag weight 0.6, probability
      // 0.5 and card weight 1 of 4 add 0.075.
      if (!TagService::ContainsTag(card->tagDatas(), tagId)) continue;
      // The tags' weights count as they are authored, so they should add up to 1.
      cards[card->staticDataId()].probability += tagWeight * probability * weight / totalWeight;
    }
  }
  for (auto& [id, row] : cards) {
    // A lone card is certain to receive at least the reward's minimum; with several, any one of
    // them may get nothing.
    row.minimalAmount = cards.size() == 1 ? reward.data().min() : 0;
    row.maximalAmount = reward.data().max();
  }
  return probability > 0 ? WithCategories(cards) : cards;
}

Table StoreGachaProbabilitiesCalculator::OddsOf(const CurrencyRewardData& reward, double probability) const {
  // For a timed reward the upper bound comes from its own field instead of max().
  const auto* timed = dynamic_cast<const SoftCurrencyTimedGachaRewardData*>(&reward);
  Table table;
  table[reward._currencyId] = {probability, reward.min(), timed ? timed->_maximalAmount : reward.max()};
  return WithCategories(table);
}

Table StoreGachaProbabilitiesCalculator::WithCategories(const Table& currencies) const {
  // Categories go into a copy while the loop reads the original, so a category row is never taken
  // for a currency. Two cards at 0.2 and 0.3 give "cards" 0.5, and a currency with several of the
  // tags counts under each.
  Table table = currencies;
  for (const auto& [id, row] : currencies) {
    const auto currency = m_currencyManager->GetCurrency(id);
    if (!currency) continue;
    if (dynamic_cast<const UpgradeableCurrency*>(currency.get())) AddAlternative(table, std::string(kCards), row);
    for (const std::string_view tagId : kTagCategories) {
      if (TagService::ContainsTag(currency->tagDatas(), tagId)) AddAlternative(table, std::string(tagId), row);
    }
  }
  return table;
}

void StoreGachaProbabilitiesCalculator::DebugProbabilities(const std::string& rewardId) const {
  std::string text = Format("[StoreGachaProbabilitiesCalculator.DebugProbabilities('{0}')]:\n", rewardId);
  // A reward the last run did not reach logs just the heading. Probabilities are printed as
  // percentages, 0.25 as 25.
  if (const Table* table = m_subtreeProbabilities.Find(rewardId)) {
    for (const auto& [key, row] : *table) {
      text += Format("currency = {0}, probability = {1}, minimalAmount = {2}, maximalAmount = {3}\n", key,
                     row.probability * 100, row.minimalAmount, row.maximalAmount);
    }
  }
  LogInfo("{0}", text);
}

}  // namespace qf::game
