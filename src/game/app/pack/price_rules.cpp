/*
 * Compares what money and pearls buy across the game data and collects a sentence for each price
 * rule that is broken. The records are first indexed by id and by type; then each store's sales
 * are put together from its packs, its own offers and the sales common to all stores, and handed
 * to the checks. Amounts and trunk prices are remembered from store to store, so that a later
 * store is compared with the first that named the same product or trunk. The card bundles are
 * checked once, after the stores.
 */
#include "game/app/pack/price_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>

#include "base/format.h"
#include "game/cards/buy_missing_item_screen.h"
#include "game/model/currencies.h"

namespace qf::game {
namespace {

constexpr const char* kHardCurrency = "hard_currency";
// A month counts as 30 days, so that a payout every 86400 seconds is paid 30 times in it.
constexpr double kSecondsInAMonth = 30.0 * 86400;
/// A bundle of copies is a bulk discount on one copy "A little short" sells, of no more than this.
constexpr double kMostBundleDiscount = 0.2;

/// Something sold for money that gives pearls.
struct Sale {
  std::string name;
  double cents = 0;
  double pearls = 0;

  // Pearls for each cent, so a higher rate is the better buy: 500 pearls for 400 cents give 1.25.
  [[nodiscard]] double rate() const { return pearls / cents; }
  [[nodiscard]] std::string Describe() const { return Format("{0} (${1:0.00} for {2})", name, cents / 100, pearls); }
};

// A value that is no number gives the fallback instead of an error, so the checks below see an
// unfilled field as 0 and mostly pass over it.
double Number(const Json& json, double otherwise = 0) { return json.isNumber() ? json.AsDouble() : otherwise; }
std::string String(const Json& json) { return json.isString() ? json.AsString() : std::string(); }

class PriceCheck {
 public:
  // Keeps pointers into the records' JSON and a reference to the settings, so both must outlive
  // the check.
  PriceCheck(const std::vector<PricedRecord>& records, const Json& settings) : m_settings(settings) {
    for (const auto& record : records) {
      const std::string id = String((*record.json)["_id"]);
      // The first record with an id wins here, while the list by type keeps them all, in the order
      // given.
      m_byId.emplace(id, record);
      m_byType[String((*record.json)["$type"])].push_back(record);
    }
  }

  // Callable on a temporary alone, since it moves the faults out and leaves nothing for a second
  // call.
  std::vector<std::string> Run() && {
    const std::vector<Sale> common = PiggyAndClub();
    // These two maps live outside the loop because they compare stores with each other; the first
    // store to name a trunk or product sets the value that the others must match.
    std::map<std::string, double> trunkPrices;
    std::map<std::string, double> packAmounts;
    for (const PricedRecord& store : Of("StoreData")) {
      const Json& json = *store.json;
      const std::string storeId = String(json["_id"]);
      std::vector<Sale> sales = common;
      std::ranges::copy(OffersOf(store.contentId), std::back_inserter(sales));
      std::map<std::string, Sale> packs;
      for (const Json& bundle :
           json["_hardCurrencyBundles"].isArray() ? json["_hardCurrencyBundles"].AsArray() : Json::Array{}) {
        const std::string product = String(bundle["_iapProductId"]);
        const Sale pack{String(bundle["_resource"]), Cents(product), Number(bundle["_amount"])};
        // A pack whose product is unknown or has no cost takes no part in the comparisons, and a
        // badge that names it is reported as naming no pack.
        if (pack.cents <= 0) continue;
        // One product, one amount: the shop charges the same for it wherever it is bought.
        if (const auto [known, added] = packAmounts.try_emplace(product, pack.pearls);
            !added && known->second != pack.pearls) {
          Fault(Format("{0}: {1} gives {2} pearls, and {3} in another store", storeId, product, pack.pearls,
                       known->second));
        }
        // Keyed by the resource, which is what a badge's `_discountAgainst` refers to; the first
        // pack with a resource is the one kept.
        packs.emplace(pack.name, pack);
        sales.push_back(pack);
      }
      CheckMoreMoneyBuysMore(sales);
      CheckAcornPacks(json, storeId);
      CheckBadges(store.contentId, packs, storeId);
      CheckTrunks(json, storeId, trunkPrices);
    }
    CheckCardBundles();
    return std::move(m_faults);
  }

 private:
  [[nodiscard]] const std::vector<PricedRecord>& Of(const std::string& type) const {
    // One lasting empty list, so that a type without records still gives a valid reference to loop
    // over.
    static const std::vector<PricedRecord> none;
    const auto found = m_byType.find(type);
    return found == m_byType.end() ? none : found->second;
  }
  [[nodiscard]] const Json* Record(const std::string& id) const {
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second.json;
  }
  // An unknown product costs 0, which the callers read as "not sold for money".
  [[nodiscard]] double Cents(const std::string& productId) const {
    const Json* product = Record(productId);
    return product ? Number((*product)["_cost"]) : 0;
  }
  /// The pearls that a reward of one amount pays, or 0.
  [[nodiscard]] double PearlsOf(const std::string& rewardId) const {
    // Rewards in other currencies count as 0, so an offer of 100 pearls and some acorns is rated
    // on its 100 pearls alone.
    const Json* reward = Record(rewardId);
    if (!reward || String((*reward)["_currencyId"]) != kHardCurrency) return 0;
    return Number((*reward)["_min"]);
  }
  // The same fault can turn up in several stores, because the piggy bank and the club are among
  // the sales of each; it is listed once, where it was first found. The set takes a copy before
  // the text is moved into the list.
  void Fault(std::string fault) {
    if (m_said.insert(fault).second) m_faults.push_back(std::move(fault));
  }

  /// The content's own offers: a live event's are sold in its store alone.
  [[nodiscard]] std::vector<Sale> OffersOf(const std::string& contentId) const {
    std::vector<Sale> sales;
    for (const PricedRecord& offer : Of("SpecialOfferData")) {
      if (offer.contentId != contentId) continue;
      double pearls = 0;
      for (const Json& reward :
           (*offer.json)["_rewardIds"].isArray() ? (*offer.json)["_rewardIds"].AsArray() : Json::Array{}) {
        pearls += PearlsOf(String(reward));
      }
      const double cents = Cents(String((*offer.json)["_iapProductId"]));
      // An offer without pearls has no rate to compare, so it is left out.
      if (cents > 0 && pearls > 0) sales.push_back({String((*offer.json)["_id"]), cents, pearls});
    }
    return sales;
  }

  /// What every store sells beside its packs.
  [[nodiscard]] std::vector<Sale> PiggyAndClub() const {
    std::vector<Sale> sales;
    for (const PricedRecord& piggy : Of("PiggyBankData")) {
      for (const Json& level : (*piggy.json)["_piggyBankLevels"].AsArray()) {
        const double cents = Cents(String(level["_productId"]));
        if (cents > 0) sales.push_back({String(level["_productId"]), cents, Number(level["_amount"])});
      }
    }
    // The club pays its clam's pearls every period, or those of the reward that the settings name for its product.
    const Json* clam = nullptr;
    for (const PricedRecord& balance : Of("OrvikCollectorBalanceData")) {
      if (PearlsOf(String((*balance.json)["_payoutRewardId"])) > 0) clam = balance.json;
    }
    for (const PricedRecord& product : Of("IAPProductData")) {
      const Json& json = *product.json;
      if (String(json["_productType"]) != "subscription" || !clam) continue;
      const std::string rewardKey = Format("vip_collector_payout_{0}_reward_id", String(json["_googleId"]));
      // A reward named in the settings replaces the clam's base payout, even when it pays no
      // pearls; the length of the period is the clam's in both cases.
      const double perPeriod =
          m_settings.Find(rewardKey) ? PearlsOf(String(m_settings[rewardKey])) : Number((*clam)["_basePayout"]);
      const double period = Number((*clam)["_baseDurationInSeconds"], 86400);
      // The cost is set against a month of payouts: 50 pearls every 86400 seconds make 50 *
      // 2592000 / 86400 = 1500 pearls.
      sales.push_back(
          {String(json["_id"]) + " (a month)", Number(json["_cost"]), perPeriod * kSecondsInAMonth / period});
    }
    return sales;
  }

  // Takes its own copy of the sales, because it sorts them by price. Each sale is then held
  // against every cheaper one, not just its neighbour, so the report names each cheaper sale that
  // beats it. With 100 pearls for 200 cents (0.5 a cent) and 240 for 500 (0.48), the dearer one is
  // a fault. Sales of equal price are not compared.
  void CheckMoreMoneyBuysMore(std::vector<Sale> sales) {
    std::ranges::sort(sales, {}, &Sale::cents);
    for (std::size_t dearer = 0; dearer < sales.size(); ++dearer) {
      for (std::size_t cheaper = 0; cheaper < dearer; ++cheaper) {
        if (sales[cheaper].cents < sales[dearer].cents && sales[dearer].rate() < sales[cheaper].rate()) {
          Fault(Format("{0} gives fewer pearls a dollar than the cheaper {1}", sales[dearer].Describe(),
                       sales[cheaper].Describe()));
        }
      }
    }
  }

  /// More pearls never buy fewer acorns a pearl, so the smallest pack, whose rate "A little short" asks for missing
  /// acorns, is the dearest a piece and the largest the cheapest.
  void CheckAcornPacks(const Json& store, const std::string& storeId) {
    struct Pack {
      std::string name;
      double pearls = 0;
      double acorns = 0;
    };
    std::vector<Pack> packs;
    for (const Json& bundle :
         store["_softCurrencyBundles"].isArray() ? store["_softCurrencyBundles"].AsArray() : Json::Array{}) {
      Pack pack{String(bundle["_resource"]), Number(bundle["_price"]), Number(bundle["_amount"])};
      // Both amounts must be above zero, since the rates below divide by the pearls.
      if (pack.pearls > 0 && pack.acorns > 0) packs.push_back(std::move(pack));
    }
    std::ranges::sort(packs, {}, &Pack::pearls);
    for (std::size_t dearer = 1; dearer < packs.size(); ++dearer) {
      for (std::size_t cheaper = 0; cheaper < dearer; ++cheaper) {
        const Pack& big = packs[dearer];
        const Pack& small = packs[cheaper];
        // For example, 100 acorns for 10 pearls give 10 a pearl, so 270 acorns for 30 pearls, at 9
        // a pearl, are a fault.
        if (small.pearls < big.pearls && big.acorns / big.pearls < small.acorns / small.pearls) {
          Fault(
              Format("{0}: {1} ({2} acorns for {3} pearls) gives fewer acorns a pearl than the cheaper {4} ({5} for "
                     "{6})",
                     storeId, big.name, big.acorns, big.pearls, small.name, small.acorns, small.pearls));
        }
      }
    }
  }

  /// "-N%" is the offer's saving on each pearl against the pack whose resource `_discountAgainst` names, rounded
  /// down.
  void CheckBadges(const std::string& contentId, const std::map<std::string, Sale>& packs, const std::string& storeId) {
    for (const PricedRecord& offer : Of("SpecialOfferData")) {
      if (offer.contentId != contentId) continue;
      const Json& json = *offer.json;
      const std::string id = String(json["_id"]);
      const std::string badge = String(json["_discount"]);
      if (badge.empty()) continue;
      const std::string against = String(json["_discountAgainst"]);
      const auto pack = packs.find(against);
      // Without a pack there is no price to compare with, so the fault is noted and the next offer
      // is taken.
      if (pack == packs.end()) {
        Fault(Format("{0}: its badge {1} names no pack of {2} ('{3}')", id, badge, storeId, against));
        continue;
      }
      double pearls = 0;
      for (const Json& reward : json["_rewardIds"].AsArray()) pearls += PearlsOf(String(reward));
      const double cents = Cents(String(json["_iapProductId"]));
      // Compares the cents for one pearl in the offer and in the pack. A pack of 500 pearls for
      // 500 cents costs 1 a pearl; an offer of 1000 for the same money costs 0.5, which saves 0.5
      // and must read "-50%".
      const double saving = 1 - (cents / pearls) / (pack->second.cents / pack->second.pearls);
      // The small addition keeps a saving such as 49.9999999999, which is 50 but for
      // floating-point error, from being rounded down to 49.
      const std::string truth = Format("-{0}%", static_cast<int>(std::floor(saving * 100 + 1e-6)));
      if (badge != truth) {
        Fault(
            Format("{0}: its badge says {1}, but against {2} it saves {3}", id, badge, pack->second.Describe(), truth));
      }
    }
  }

  void CheckTrunks(const Json& store, const std::string& storeId, std::map<std::string, double>& prices) {
    const Json& trunks = store["_trunk"];
    for (const auto& [idField, priceField] :
         {std::pair{"_firstTrunkId", "_firstTrunkPrice"}, std::pair{"_secondTrunkId", "_secondTrunkPrice"}}) {
      const std::string id = String(trunks[idField]);
      // A store may leave either slot empty, and an empty slot has no price to check.
      if (id.empty()) continue;
      const double price = Number(trunks[priceField]);
      // What a trunk holds is the same in every store, so its price is too.
      if (const auto [known, added] = prices.try_emplace(id, price); !added && known->second != price) {
        Fault(Format("{0}: {1} costs {2} pearls, and {3} in another store", storeId, id, price, known->second));
      }
    }
    const Json* timed = Record(String(trunks["_timedTrunkId"]));
    const double first = Number(trunks["_firstTrunkPrice"]);
    // Without a timed trunk, or a price for the first one, there is nothing to compare.
    if (!timed || first <= 0) return;
    const double ratio = std::max(1.0, Number(m_settings["timed_trunk_diamond_value_ratio"], 1));
    // The cost is taken at the full duration, when it is highest: each minute costs `ratio`
    // pearls, rounded up at the end. 10800 seconds are 180 minutes, so 180 pearls at a ratio of 1
    // and 270 at 1.5.
    const double openNow = std::ceil(Number((*timed)["_durationInSeconds"]) / 60 * ratio);
    if (openNow > first) {
      Fault(Format("{0}: opening the timed trunk at once costs up to {1} pearls, more than the {2} of {3}", storeId,
                   openNow, first, String(trunks["_firstTrunkId"])));
    }
  }

  void CheckCardBundles() {
    // A switch that is absent or off ends the check, as no bundles are sold then.
    if (!m_settings["card_bundles_sink_enabled"].isBool() || !m_settings["card_bundles_sink_enabled"].AsBool()) return;
    // At least 1, because the bundle's price is divided by it.
    const double size = std::max(1.0, Number(m_settings["store_card_bundle_amount"], 10));
    // Prices depend on the rarity and not on the card, so each rarity is checked once however many
    // cards share it.
    std::set<std::string> rarities;
    for (const PricedRecord& store : Of("StoreData")) {
      if (store.contentId != "main_game") continue;
      for (const Json& card : (*store.json)["_cards"].AsArray()) {
        // A card names its currency, and that record names the rarity; a card without such a
        // record is passed over.
        if (const Json* data = Record(String(card["_currencyId"]))) rarities.insert(String((*data)["_rarityId"]));
      }
    }
    for (const std::string& rarityId : rarities) {
      const Json* rarity = Record(rarityId);
      if (!rarity) continue;
      OrvikRarityData prices;
      prices._baseCost = Number((*rarity)["_baseCost"]);
      prices._incrementalCost = Number((*rarity)["_incrementalCost"]);
      // Calls the game's own price functions instead of repeating their formula, so a change to
      // them also changes what this check demands.
      const double one = MissingItemsPrice(CardsPrice(1, 0, prices), 0, 0);
      const double bundle = Number(m_settings[Format("card_bundles_sink_{0}", rarityId)], 18);
      const double each = bundle / size;
      // The price of each copy must lie between 80% and 100% of a single one. If one copy costs 2
      // pearls, a bundle of 10 may cost from 16 to 20: 18 makes 1.8 each and passes, 15 makes 1.5
      // and is a fault.
      if (each > one || each < one * (1 - kMostBundleDiscount)) {
        Fault(Format("{0}: {1} copies cost {2} pearls, {3} each, where one copy costs {4} when the player is short",
                     rarityId, size, bundle, each, one));
      }
    }
  }

  const Json& m_settings;
  std::map<std::string, PricedRecord> m_byId;
  std::map<std::string, std::vector<PricedRecord>> m_byType;
  std::vector<std::string> m_faults;
  // The faults already listed, by their whole text.
  std::set<std::string> m_said;
};

}  // namespace

std::vector<std::string> CheckPrices(const std::vector<PricedRecord>& records, const Json& settings) {
  return PriceCheck(records, settings).Run();
}

}  // namespace qf::game
