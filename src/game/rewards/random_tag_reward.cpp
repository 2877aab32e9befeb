/*
 * Rolls copies of one upgradeable card with draws from a single seeded generator: a tag by its
 * weight, a card under that tag, and the amount. A tag without an eligible card is struck out and
 * another is drawn; when no tag with a weight is left, a fixed sum of soft currency is given. The
 * player's cards and stage are read at each roll, so a seed repeats its result only while they
 * stay the same.
 */
#include "game/rewards/random_tag_reward.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/log.h"
#include "base/random.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"

namespace qf::game {
namespace {

using namespace cranwork;

/// The first whose running sum reaches a draw up to the total. `items` is not empty.
template <class Item>
auto DrawWeighted(const std::vector<Item>& items, Random& random) {
  double total = 0;
  for (const Item& item : items) total += item.weight;
  const double drawn = random.NextDouble() * total;
  double sum = 0;
  // With weights 2, 1 and 1 and a draw of 2.5 the sums run 2, 3, and the second item is taken. The
  // last item is never tested: it is the answer when no earlier sum reaches the draw, so rounding
  // cannot lead to end().
  return std::find_if(items.begin(), items.end() - 1, [&](const Item& item) { return (sum += item.weight) >= drawn; });
}

/// The copies held, those spent on its levels, and one.
double CollectedAmount(const UpgradeableCurrency& card) {
  double amount = 1 + card.Get();
  // A card at level n has paid the prices of levels 0 to n - 1, of which only those asked in the
  // card itself count. With 3 held and 2 and 4 spent, the amount is 1 + 3 + 6 = 10.
  for (int level = 0; level < card.level(); ++level) {
    for (const UpgradeRequirement& price : card.GetLevelUpgradeData(level)->_upgradeRequirements) {
      if (price._requirementId == card.staticDataId()) amount += price._requiredAmount;
    }
  }
  return amount;
}

}  // namespace

auto OrvikRandomTagCurrencyDynamicRewardWeightsData::table() const -> std::array<WeightedTag, 4> {
  return {{{kGeneratorCardTag, _generatorWeight},
           {"rarity_common", _commonWeight},
           {"rarity_rare", _rareWeight},
           {"rarity_epic", _epicWeight}}};
}

void OrvikRandomTagCurrencyDynamicRewardWeightsData::Describe(Fields& f) {
  f("_generatorWeight", _generatorWeight);
  f("_commonWeight", _commonWeight);
  f("_rareWeight", _rareWeight);
  f("_epicWeight", _epicWeight);
  f("_divisorMultiplier", _divisorMultiplier);
}

void OrvikRandomTagCurrencyDynamicRewardData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_resource", _resource);
  f("_min", _min);
  f("_max", _max);
  f("_weights", _weights);
}

std::shared_ptr<IEntityController> OrvikRandomTagCurrencyDynamicRewardData::Create(
    DependencyContainer& container) const {
  return std::make_shared<OrvikRandomTagCurrencyDynamicReward>(SharedFrom(this), container);
}

const OrvikRandomTagCurrencyDynamicRewardData& OrvikRandomTagCurrencyDynamicReward::data() const {
  return static_cast<const OrvikRandomTagCurrencyDynamicRewardData&>(rewardData());
}

std::vector<std::shared_ptr<UpgradeableCurrency>> OrvikRandomTagCurrencyDynamicReward::GetCurrenciesForTag(
    std::string_view tagId) const {
  std::set<std::string> stageCards;
  // Without a current stage the set stays empty, and the generator tag then matches no card.
  if (const auto& stage = m_dependencyContainer.Resolve<Content>().currentStage()) {
    for (const auto& generator : stage->generatorEntities()) stageCards.insert(GetUpgradeableCurrencyId(*generator));
  }
  return m_dependencyContainer.Resolve<CurrencyManager>().GetAllCurrencies<UpgradeableCurrency>(
      [&](const UpgradeableCurrency& card) {
        const bool matches = tagId == kGeneratorCardTag ? stageCards.contains(card.staticDataId())
                                                        : TagService::ContainsTag(card.tagDatas(), tagId);
        return matches && card.obtained() && !card.isMaxLevel();
      });
}

auto OrvikRandomTagCurrencyDynamicReward::GetCurrencyWeights(std::string_view tagId) const -> std::vector<Candidate> {
  const auto cards = GetCurrenciesForTag(tagId);
  double most = 0;
  for (const auto& card : cards) most = std::max(most, CollectedAmount(*card));
  const double divisor = data()._weights._divisorMultiplier * most;

  std::vector<Candidate> candidates;
  for (const auto& card : cards) {
    // With a multiplier of 0.5 and a highest amount of 10 the divisor is 5: a card at 4 weighs 6 /
    // 5 + 1 = 2.2, and the one at 10 weighs 1. A multiplier of 0 would mean dividing by zero, so
    // the cards then weigh 1 each.
    candidates.push_back({card, divisor <= 0 ? 1 : (most - CollectedAmount(*card)) / divisor + 1});
  }
  return candidates;
}

std::vector<CurrencyAmount> OrvikRandomTagCurrencyDynamicReward::CalculateRewards(std::int32_t seed) {
  // Drawn from the seed, as every other reward: the card that a screen shows is the card that its claim grants.
  Random random(static_cast<std::uint32_t>(seed));
  const auto table = data()._weights.table();
  std::vector untried(table.begin(), table.end());
  while (std::ranges::any_of(untried, [](const auto& tag) { return tag.weight > 0; })) {
    const auto tag = DrawWeighted(untried, random);
    const auto candidates = GetCurrencyWeights(tag->tagId);
    // Erased before the check, so that each pass shortens the list and the loop ends. The iterator
    // is invalid from here on, which is why the tag's cards are fetched first.
    untried.erase(tag);
    if (candidates.empty()) continue;
    const std::string& cardId = DrawWeighted(candidates, random)->card->staticDataId();
    // A range of 3 to 6 and a draw of 0.5 give 4.5, cut to 4.
    return {{cardId, std::trunc(data()._min + random.NextDouble() * (data()._max - data()._min))}};
  }
  LogInfo("[OrvikRandomTagCurrencyDynamicReward->CalculateRewards]: Couldn't find valid currencies");
  return {{SoftCurrencyId(), kFallbackAmount}};
}

// A reward can be rolled before there is a scene, and so a `CurrencyService`, to ask.
std::string OrvikRandomTagCurrencyDynamicReward::SoftCurrencyId() const {
  const std::string plain(CurrencyService::kSoftCurrencyId);
  const std::string own = m_dependencyContainer.Resolve<Content>().staticDataId() + "_" + plain;
  // A currency prefixed with the current content's id is preferred, provided that it has a record.
  return m_dependencyContainer.Resolve<IStaticDataManager>().GetData<CurrencyData>(own) ? own : plain;
}

}  // namespace qf::game
