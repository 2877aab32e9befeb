/*
 * Holds the list of special offers and filters it on demand. The queries read each offer's state
 * when called, and the lists they return are new ones that share the same offers, so a list does
 * not follow later changes.
 */
#include "game/store/store_offers.h"

#include <algorithm>

#include "base/fields.h"

namespace qf::game {

void PiggyBankLevelData::Describe(Fields& f) {
  f("_productId", _productId);
  f("_amount", _amount);
  f("_rewardId", _rewardId);
  f("_level", _level);
}

void OfferCollection::AddOffer(std::vector<std::shared_ptr<ISpecialOffer>> offers) {
  // The queries dereference each offer unchecked, so nulls must go before the list is stored.
  std::erase(offers, nullptr);
  m_offers = std::move(offers);
}

std::vector<std::shared_ptr<ISpecialOffer>> OfferCollection::ActiveFinite() const {
  std::vector<std::shared_ptr<ISpecialOffer>> offers;
  for (const auto& offer : m_offers) {
    if (offer->isActive() && offer->isFinite()) offers.push_back(offer);
  }
  // Starts of 300, 0 and 100 come back as 0, 100, 300.
  std::ranges::stable_sort(offers, {}, [](const auto& offer) { return offer->timeStartedInMilliseconds(); });
  return offers;
}

std::vector<std::shared_ptr<ISpecialOffer>> OfferCollection::ActiveInfinite() const {
  std::vector<std::shared_ptr<ISpecialOffer>> offers;
  for (const auto& offer : m_offers) {
    if (offer->isActive() && !offer->isFinite()) offers.push_back(offer);
  }
  return offers;
}

std::shared_ptr<ISpecialOffer> OfferCollection::WithID(std::string_view id) const {
  const auto found = std::ranges::find_if(m_offers, [id](const auto& offer) { return offer->staticDataId() == id; });
  return found == m_offers.end() ? nullptr : *found;
}

}  // namespace qf::game
