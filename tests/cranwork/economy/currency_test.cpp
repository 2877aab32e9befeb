/*
 * Covers the amounts of currencies, their lookup by id, tag and rarity, and cards that are
 * upgraded to strengthen a generator. Changes are made on the currency itself, through the manager
 * or by player events, and handlers note what is announced and in which order. Bad requests are
 * gathered by Reports, without which they would throw. The last test joins the parts: a card read
 * from JSON is obtained, charged for its levels and seen in a generator's payout.
 */
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/economy_fixture.h"
#include "cranwork/economy/records.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/user_events.h"

namespace qf::cranwork {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using CurrencyTest = EconomyFixture;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST_F(CurrencyTest, AnyChangeObtainsItOnceAndNothingFloorsIt) {
  On<CurrencyChangedEvent>(
      [&](const auto& e) { heard.push_back(Format("{0} to {1} by {2}", e.oldValue, e.newValue, e.difference)); },
      coins);
  On<CurrencyObtainedEvent>([&] { heard.push_back("obtained"); });
  EXPECT_FALSE(coins->available());

  // Adding nothing still counts as a change, and it is enough to obtain the currency and make it
  // available.
  coins->Add(0);
  EXPECT_TRUE(coins->available());
  // The amount may fall below zero, here to -5, so the step to 7 is reported as a difference of
  // 12. The currency was obtained before and is not announced again.
  currencies.RemoveCurrencyAmount("coins", 5);
  currencies.SetCurrencyAmount("coins", 7);
  EXPECT_THAT(heard, ElementsAre("0 to 0 by 0", "obtained", "0 to -5 by -5", "-5 to 7 by 12"));

  // Availability can be withdrawn again, but having been obtained stays on record.
  events.SendFor<ToggleAvailablePlayerEvent>(coins, coins, false);
  EXPECT_TRUE(coins->obtained());
  EXPECT_THAT(IdsOf(currencies.GetAllCurrenciesWithAvailability(false)), ElementsAre("coins"));
}

TEST_F(CurrencyTest, StoresOnlyFiniteAmounts) {
  Reports reports;
  coins->Set(3);
  // A value that is not finite is reported and dropped, leaving the 3 that was there.
  coins->Add(kInfinity);
  coins->Set(std::nan(""));
  EXPECT_EQ(coins->Get(), 3);
  EXPECT_EQ(reports.errors.size(), 2u);

  // Beyond the most that a record holds, the next start would read the amount as damage.
  coins->Add(1.5e308);
  // Twice 1.5e308 is more than a double can hold, about 1.8e308, so an unchecked sum would be
  // infinite.
  coins->Add(1.5e308);
  EXPECT_EQ(coins->Get(), kMostInRecord);
}

TEST_F(CurrencyTest, BadRequestsAreReportedAndChangeNothing) {
  Reports reports;
  currencies.AddCurrencyAmount("gems", 1);
  EXPECT_EQ(currencies.GetCurrency<UpgradeableCurrency>("coins"), nullptr);
  EXPECT_FALSE(currencies.HasCurrencyAmount("coins", -1));
  // Asking for zero is valid and reports nothing; the four reports come from the other calls, in
  // their order.
  EXPECT_TRUE(currencies.HasCurrencyAmount("coins", 0));
  EXPECT_EQ(coins->GetExchangeValue(), 0);
  EXPECT_THAT(reports.errors,
              ElementsAre(HasSubstr("Currency id: gems not found"),
                          HasSubstr("Cannot cast from source type: Currency to return type: UpgradeableCurrency"),
                          HasSubstr("Negative value of -1"), HasSubstr("must greater than 0, currently 0")));
}

TEST_F(CurrencyTest, SettingAContentBuildsItsCurrenciesAndClearingItForgetsThem) {
  Add<UpgradeableCurrencyData>("card")._defaultAvailable = true;
  // The manager builds a currency for the card's record, which no test code has loaded, and lists
  // the coins from the fixture once.
  events.Send<SetContentPlayerEvent>("main");
  EXPECT_THAT(IdsOf(currencies.GetAllCurrencies()), ElementsAre("coins", "card"));
  const auto card = currencies.GetUpgradeableCurrency("card");
  EXPECT_TRUE(card->available());
  EXPECT_THAT(KeysOf(card->currencySavedData()),
              ElementsAre("_timeCreated", "_timeModified", "_amount", "_available", "_obtained", "_upgradeLevel"));

  // The manager forgets its currencies even though the test still holds pointers to both.
  events.Send<ClearContentPlayerEvent>();
  EXPECT_THAT(currencies.GetAllCurrencies(), IsEmpty());
}

TEST_F(CurrencyTest, IsFoundByItsTagsAndByItsRarity) {
  using Ids = std::vector<std::string>;
  Add<TagData>("red");
  Add<RarityData>("rare")._defaultExchangeValue = 2.5;
  Add<CurrencyData>("brick")._tagIds = {"red"};
  auto& ruby = Add<CurrencyData>("ruby");
  ruby._tagIds = {"red"};
  // The rarity gives the ruby its exchange value and also serves as one of its tags, so a search
  // for "rare" finds it.
  ruby._rarityId = "rare";
  Load<Currency>("brick");
  EXPECT_EQ(Load<Currency>("ruby")->GetExchangeValue(), 2.5);

  EXPECT_THAT(IdsOf(currencies.GetCurrenciesWithTag("rare")), ElementsAre("ruby"));
  // Tags are matched by exact case.
  EXPECT_THAT(currencies.GetCurrenciesWithTag("Rare"), IsEmpty());
  // Unknown tags are left out of the search as long as one is known; with none known the answer is
  // no list at all, rather than an empty one.
  EXPECT_THAT(IdsOf(*currencies.GetCurrenciesWithAllTags(Ids{"red", "rare", "unknown"})), ElementsAre("ruby"));
  // The ruby has both tags but is listed once.
  EXPECT_THAT(IdsOf(*currencies.GetCurrenciesWithAnyTag(Ids{"rare", "red"})), ElementsAre("brick", "ruby"));
  EXPECT_EQ(currencies.GetCurrenciesWithAllTags(Ids{"unknown"}), std::nullopt);

  const auto& tags = context.Resolve<TagService>();
  // An empty set of tags matches nothing, even when all of them are asked for, where plain logic
  // would answer true.
  EXPECT_THAT(tags.GetTaggedEntitiesWithAllTags<Currency>(Tags{}), IsEmpty());
  const Tags& rubyTags = Load<Currency>("ruby")->tagDatas();
  EXPECT_FALSE(tags.ContainsAllTags(rubyTags, Tags{}));
  EXPECT_FALSE(tags.ContainsAnyTags(rubyTags, Tags{}));
  EXPECT_TRUE(tags.ContainsAllTags(rubyTags, Ids{"rare", "unknown"}));
  EXPECT_FALSE(tags.ContainsAnyTags(rubyTags, Ids{"Rare", "unknown"}));
  EXPECT_THROW((void)tags.GetTag("unknown"), TagNotFoundException);
}

TEST_F(CurrencyTest, ACardFromGameDataAppliesOnceObtainedAndPaysForEachLevel) {
  // The registry maps the "$type" in the JSON to a record class, so it must be filled before the
  // JSON is read.
  RecordRegistry types;
  AddEconomyRecords(types);
  const Json json = Json::Parse(R"({"$type": "UpgradeableCurrencyData", "_id": "card",
    "_upgradeLevelDatas": [
      {"_upgradeRequirements": [{"_requirementId": "card", "_requiredAmount": 10},
                                {"_requirementId": "coins", "_requiredAmount": 500}]},
      {"_upgradeRequirements": []}],
    "_upgradeableCurrencyModifierDatas": [
      {"_modifiableId": "mill_data", "_modifierCategoryId": "payout", "_amounts": [2, 3]}]})");
  context.Resolve<IStaticDataManager>().AddData(
      FromJson<std::shared_ptr<IStaticData>>(json, {.types = &types, .strict = true}));
  const auto card = Load<UpgradeableCurrency>("card");
  AddGenerator("mill");
  const auto mill = StartBought("mill");
  EXPECT_EQ(mill->payout(), 100);

  On<CurrencyChangedEvent>([&] { heard.push_back("changed"); }, card);
  On<CurrencyObtainedEvent>([&] { heard.push_back("obtained"); }, card);
  On<ModifierIndexChangedEvent>(
      [&](const auto& e) { heard.push_back(Format("{0}>{1}", e.previousIndex, e.newIndex)); });
  // Obtaining the card switches on its modifier at level 0, amount 2, so the payout of 100 becomes
  // 200. The index event comes between the change and the obtaining.
  card->Add(10);
  EXPECT_EQ(mill->payout(), 200);

  coins->Set(499);
  // One coin short of 500, so the upgrade takes nothing, not even the 10 cards that are there.
  card->Upgrade();
  EXPECT_EQ(card->GetUpgradeRequirement("coins"), 500);
  // The coins are the last requirement of this level: 250 of 500 is a half.
  EXPECT_FLOAT_EQ(card->GetNextUpgradeRequirement()->back().GetUpgradeProgression(250), 0.5f);

  coins->Add(1);
  card->Upgrade();
  EXPECT_EQ(card->Get(), 0);
  EXPECT_EQ(coins->Get(), 0);
  EXPECT_EQ(mill->payout(), 300);

  // The second level costs nothing, so no change of the card is heard with it, and the call after
  // it finds no level left. Index 2 lies past the two amounts, and the payout stays at the last,
  // 3.
  card->Upgrade();
  card->Upgrade();
  EXPECT_TRUE(card->isMaxLevel());
  // At the highest level there is no next requirement, which is answered with -1.
  EXPECT_EQ(card->GetUpgradeRequirement("coins"), -1);
  EXPECT_EQ(mill->payout(), 300);
  EXPECT_THAT(heard, ElementsAre("changed", "0>0", "obtained", "changed", "0>1", "1>2"));
}

}  // namespace
}  // namespace qf::cranwork
