#include "game/app/pack/price_rules.h"

#include <gmock/gmock.h>

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A store of two packs of pearls and two of acorns, an offer with its badge, a piggy bank, trunks and a card that is
/// sold.
constexpr const char* kSound = R"json([
  {"$type": "IAPProductData", "_id": "small", "_cost": 199},
  {"$type": "IAPProductData", "_id": "large", "_cost": 499},
  {"$type": "IAPProductData", "_id": "deal", "_cost": 499},
  {"$type": "IAPProductData", "_id": "piggy", "_cost": 99},
  {"$type": "CurrencyRewardData", "_id": "deal_pearls", "_currencyId": "hard_currency", "_min": 400},
  {"$type": "SpecialOfferData", "_id": "offer", "_iapProductId": "deal", "_rewardIds": ["deal_pearls", "trunk"],
   "_discount": "-25%", "_discountAgainst": "pack_2"},
  {"$type": "PiggyBankData", "_id": "piggy_bank", "_piggyBankLevels": [{"_amount": 40, "_productId": "piggy"}]},
  {"$type": "OrvikTimerTrunkData", "_id": "timed", "_durationInSeconds": 2400},
  {"$type": "OrvikRarityData", "_id": "rarity_rare", "_baseCost": 25, "_incrementalCost": 5},
  {"$type": "OrvikUpgradeableCurrencyData", "_id": "card", "_rarityId": "rarity_rare"},
  {"$type": "StoreData", "_id": "store_1", "_cards": [{"_currencyId": "card"}],
   "_trunk": {"_firstTrunkId": "silver", "_firstTrunkPrice": 40, "_timedTrunkId": "timed"},
   "_hardCurrencyBundles": [{"_amount": 100, "_resource": "pack_1", "_iapProductId": "small"},
                            {"_amount": 300, "_resource": "pack_2", "_iapProductId": "large"}],
   "_softCurrencyBundles": [{"_amount": 100, "_price": 10, "_resource": "acorns_1"},
                            {"_amount": 600, "_price": 50, "_resource": "acorns_2"}]}
])json";
constexpr const char* kSettings = R"({"card_bundles_sink_enabled": true, "card_bundles_sink_rarity_rare": 72})";

std::vector<std::string> Check(const Json& records, const Json& settings = Json::Parse(kSettings)) {
  std::vector<PricedRecord> priced;
  for (const Json& record : records.AsArray()) priced.push_back({"main_game", &record});
  return CheckPrices(priced, settings);
}

/// The sound records with one field of one record changed.
Json With(std::string_view id, std::string_view field, Json value) {
  Json records = Json::Parse(kSound);
  for (Json& record : records.AsArray()) {
    if (record["_id"].AsString() == id) record.Set(field, value);
  }
  return records;
}

TEST(PriceRules, HoldSoundPricesAndNameEachContradiction) {
  EXPECT_THAT(Check(Json::Parse(kSound)), IsEmpty());

  const std::pair<Json, const char*> faults[] = {
      // A dearer pack that gives fewer pearls a dollar than a cheaper one.
      {With("store_1", "_hardCurrencyBundles",
            Json::Parse(R"([{"_amount": 100, "_resource": "pack_1", "_iapProductId": "small"},
                           {"_amount": 200, "_resource": "pack_2", "_iapProductId": "large"}])")),
       "pack_2 ($4.99 for 200) gives fewer pearls a dollar than the cheaper pack_1 ($1.99 for 100)"},
      // The offer's pearls beat a dearer pack: what "Best deal" at $4.99 against 700 for $9.99 was.
      {With("deal", "_cost", 299), "pack_2 ($4.99 for 300) gives fewer pearls a dollar than the cheaper offer"},
      {With("offer", "_discount", "-60%"), "its badge says -60%, but against pack_2 ($4.99 for 300) it saves -25%"},
      {With("offer", "_discountAgainst", "pack_3"), "its badge -25% names no pack of store_1 ('pack_3')"},
      {With("timed", "_durationInSeconds", 14400), "opening the timed trunk at once costs up to 240 pearls"},
      // A dearer pack of acorns that gives fewer a pearl, so that one acorn "A little short" sells at the smallest
      // pack's rate would cost less than in the larger.
      {With("store_1", "_softCurrencyBundles", Json::Parse(R"([{"_amount": 100, "_price": 10, "_resource": "acorns_1"},
                           {"_amount": 400, "_price": 50, "_resource": "acorns_2"}])")),
       "store_1: acorns_2 (400 acorns for 50 pearls) gives fewer acorns a pearl than the cheaper acorns_1 (100 for "
       "10)"},
  };
  for (const auto& [records, fault] : faults) EXPECT_THAT(Check(records), testing::Contains(HasSubstr(fault)));

  EXPECT_THAT(Check(Json::Parse(kSound), Json::Parse(R"({"card_bundles_sink_enabled": true})")),
              ElementsAre("rarity_rare: 10 copies cost 18 pearls, 1.8 each, where one copy costs 8 when the player is "
                          "short"))
      << "four times dearer one by one";
}

TEST(PriceRules, ATrunkAndAPackAreTheSameInEveryStore) {
  Json records = Json::Parse(kSound);
  Json second = records.AsArray().back();
  second.Set("_id", "store_2");
  second.Set("_trunk", Json::Parse(R"({"_firstTrunkId": "silver", "_firstTrunkPrice": 200})"));
  second.Set("_hardCurrencyBundles", Json::Parse(R"([{"_amount": 90, "_resource": "pack_1", "_iapProductId": "small"},
                            {"_amount": 300, "_resource": "pack_2", "_iapProductId": "large"}])"));
  records.AsArray().push_back(second);
  EXPECT_THAT(Check(records), ElementsAre(HasSubstr("store_2: small gives 90 pearls, and 100 in another store"),
                                          HasSubstr("store_2: silver costs 200 pearls, and 40 in another store")));
}

}  // namespace
}  // namespace qf::game
