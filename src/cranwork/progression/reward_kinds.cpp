/*
 * Works out what each kind of reward would give for a seed, without touching any balance. Plain
 * and tagged currency rewards draw an amount from a range, while gacha and ascension rewards pass
 * seeds on to other rewards through the reward manager. A nested result therefore follows from one
 * seed, as long as the player's state stays the same. Each record's `Create` builds the matching
 * reward and hands itself over as its data.
 */
#include "cranwork/progression/reward_kinds.h"

#include <algorithm>

#include "base/format.h"
#include "base/numeric.h"
#include "cranwork/economy/currency.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/seeded_random.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/entity_cache.h"
#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {
namespace {

double DrawWholeAmount(const RangeRewardData& range, SeededRandom& random) {
  const double min = range.min();
  // Takes the ends through the virtual getters, so computed ranges work too. With 10 to 20 and a
  // draw of 0.25 the value is 12.5, which rounds to the even 12.
  return RoundHalfEven(min + random.NextDouble() * (range.max() - min));
}

[[noreturn]] void ThrowNoValidReward(const Reward& reward) {
  throw RewardException(reward, "No valid reward found for reward:" + reward.staticDataId());
}

}  // namespace

void CurrencyRewardData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_currencyId", _currencyId);
  f("_min", _min);
  f("_max", _max);
}

std::shared_ptr<IEntityController> CurrencyRewardData::Create(DependencyContainer&) const {
  return std::make_shared<CurrencyReward>(SharedFrom(this));
}

const CurrencyRewardData& CurrencyReward::currencyRewardData() const {
  // The base class keeps the record as `RewardData`. The cast relies on `Create` having passed a
  // record of this very type.
  return static_cast<const CurrencyRewardData&>(rewardData());
}

std::vector<CurrencyAmount> CurrencyReward::CalculateRewards(std::int32_t seed) {
  SeededRandom random(seed);
  return {{currencyRewardData()._currencyId, DrawWholeAmount(currencyRewardData(), random)}};
}

void GachaItem::Describe(Fields& f) {
  f("_rewardId", _rewardId);
  f("_weight", _weight);
}

void GachaRewardData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_gachaSlots", _gachaSlots);
  f("_isContentSpecific", _isContentSpecific);
}

std::shared_ptr<IEntityController> GachaRewardData::Create(DependencyContainer& container) const {
  return std::make_shared<GachaReward>(SharedFrom(this), container.Resolve<RewardManager>());
}

const GachaRewardData& GachaReward::gachaRewardData() const {
  return static_cast<const GachaRewardData&>(rewardData());
}

bool GachaReward::IsValid(const GachaItem& item) const {
  const auto reward = _rewardManager.GetReward(item._rewardId);
  // For a gacha inside a gacha this goes down through every level, so records must not refer back
  // to themselves, or the check could recurse without end.
  return reward && reward->CanClaim();
}

std::vector<GachaItem> GachaReward::GetValidItems(const GachaSlot& slot) const {
  // Filters a copy, since the record is shared and must keep all its items.
  auto items = slot._gachaItems;
  std::erase_if(items, [&](const GachaItem& item) { return !IsValid(item); });
  return items;
}

bool GachaReward::CanClaim() const {
  const auto& slots = gachaRewardData()._gachaSlots;
  // Every slot needs at least one valid item, so a single slot without one blocks the whole
  // reward. The empty case is tested apart because `all_of` is true for an empty list.
  return !slots.empty() && std::ranges::all_of(slots, [&](const GachaSlot& slot) {
    return std::ranges::any_of(slot._gachaItems, [&](const GachaItem& item) { return IsValid(item); });
  });
}

std::vector<CurrencyAmount> GachaReward::CalculateRewards(std::int32_t seed) {
  if (!CanClaim()) ThrowNoValidReward(*this);

  SeededRandom random(seed);
  std::vector<CurrencyAmount> amounts;
  const auto& slots = gachaRewardData()._gachaSlots;
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    const auto items = GetValidItems(slots[slot]);
    std::vector<int> weights;
    // Weights are taken from the filtered items, so the picked index refers to `items` and not to
    // the slot's full list. If the first of the weights 70, 20 and 10 is invalid, 20 and 10
    // remain, and index 0 means the item with 20.
    for (const GachaItem& item : items) weights.push_back(item._weight);

    const auto picked = GetRandomWeightedIndex(weights, random.Next());
    // `CanClaim` does not look at weights, so a slot with valid items can still end up without a
    // pick.
    if (!picked) {
      throw RewardException(*this,
                            Format("No valid reward found in slot:{0} of gacha reward:{1} in ", slot, staticDataId()));
    }
    // Each slot takes two draws, one for the pick and one for the seed of the reward won. Changing
    // their number or order would change what an already stored seed gives. The reward exists,
    // because its item passed `IsValid`.
    const auto won = _rewardManager.GetReward(items[*picked]._rewardId)->CalculateRewards(random.Next());
    amounts.insert(amounts.end(), won.begin(), won.end());
  }
  return amounts;
}

void RandomTagsCurrencyRewardData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_min", _min);
  f("_max", _max);
  f("_allowUnobtained", _allowUnobtained);
  f("_tagConsumerData", _tagConsumerData);
}

std::shared_ptr<IEntityController> RandomTagsCurrencyRewardData::Create(DependencyContainer& container) const {
  return std::make_shared<RandomTagsCurrencyReward>(SharedFrom(this), container);
}

RandomTagsCurrencyReward::RandomTagsCurrencyReward(const std::shared_ptr<const RandomTagsCurrencyRewardData>& data,
                                                   const DependencyContainer& container)
    : Reward(data), _entityCache(container.Resolve<IEntityCache>()), _tagFilter(data->_tagConsumerData, container) {}

const RandomTagsCurrencyRewardData& RandomTagsCurrencyReward::randomTagsRewardData() const {
  return static_cast<const RandomTagsCurrencyRewardData&>(rewardData());
}

bool RandomTagsCurrencyReward::CanGrant(const Currency& currency) const {
  // Availability is always required; `_allowUnobtained` lifts only the need to have obtained the
  // currency.
  return currency.available() && (currency.obtained() || randomTagsRewardData()._allowUnobtained);
}

std::vector<std::shared_ptr<Currency>> RandomTagsCurrencyReward::GetValidCurrencies() const {
  // The list reflects the player's current state, so the same seed can pick another currency once
  // the list has changed.
  auto currencies = _entityCache.GetEntities<Currency>();
  std::erase_if(currencies,
                [&](const auto& currency) { return !CanGrant(*currency) || !_tagFilter.Matches(*currency); });
  return currencies;
}

std::vector<CurrencyAmount> RandomTagsCurrencyReward::CalculateRewards(std::int32_t seed) {
  const auto currencies = GetValidCurrencies();
  // Checked before drawing, as an empty list has no index to pick.
  if (currencies.empty()) ThrowNoValidReward(*this);

  SeededRandom random(seed);
  // The currency is drawn first and its amount second, from the same generator. The upper bound
  // must be exclusive: three currencies need an index from 0 to 2.
  const Currency& picked = *currencies[random.Next(0, static_cast<std::int32_t>(currencies.size()))];
  return {{picked.staticDataId(), DrawWholeAmount(randomTagsRewardData(), random)}};
}

void AscensionRewardGroup::Describe(Fields& f) {
  f("_ascensionScoreRequired", _ascensionScoreRequired);
  f("_rewardIds", _rewardIds);
}

void AscensionRewardData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_ascensionRewardGroups", _ascensionRewardGroups);
}

std::shared_ptr<IEntityController> AscensionRewardData::Create(DependencyContainer& container) const {
  return std::make_shared<AscensionReward>(SharedFrom(this), container.Resolve<RewardManager>());
}

const AscensionRewardData& AscensionReward::ascensionRewardData() const {
  return static_cast<const AscensionRewardData&>(rewardData());
}

std::span<const std::string> AscensionReward::GetRewardIds() const {
  std::span<const std::string> ids;
  for (const AscensionRewardGroup& group : ascensionRewardData()._ascensionRewardGroups) {
    // Groups must be sorted by rising score, because the loop stops at the first one out of reach.
    // The last group reached replaces the earlier ones: with groups at 0, 100 and 500, a score of
    // 250 gives only the ids of the group at 100. A score below the first group gives no ids.
    if (group._ascensionScoreRequired > _ascensionScore) break;
    ids = group._rewardIds;
  }
  // A view into the record's own strings, valid only while the record lives.
  return ids;
}

std::vector<CurrencyAmount> AscensionReward::CalculateRewards(std::int32_t seed) {
  // The ids depend on the score at the time of the call, so a preview and a later grant can differ
  // even with the same seed.
  return _rewardManager.CalculateRewards(GetRewardIds(), seed);
}

}  // namespace qf::cranwork
