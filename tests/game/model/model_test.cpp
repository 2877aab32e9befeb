/*
 * Runs the game's collectors, currencies, rewards and saved state on a small set of JSON records,
 * without an engine. Each fixture owns a temporary folder and a game started on it, which loads
 * those records as it comes up. The tests load entities by id, act on them, then compare exact
 * amounts or the signals heard on the game's bus. To check saving, they send the quit and build a
 * second game on the same folder, so what it knows has come through that folder.
 */
#include <gmock/gmock.h>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/main.h"
#include "cranwork/testing/dummy_context.h"
#include "engine/inject/signal_bus.h"
#include "game/app/json_loader.h"
#include "game/app/registries.h"
#include "game/model/ascension.h"
#include "game/model/characters.h"
#include "game/model/collectors.h"
#include "game/model/content_resources.h"
#include "game/model/currencies.h"
#include "game/model/time_skip.h"
#include "game/model/timer_trunk_action.h"
#include "support/temp_folder.h"

namespace qf::game {
namespace {

using cranwork::CurrencyAmount;
using testing::ElementsAre;
using testing::IsEmpty;

// The records refer to each other by id, so an id changed here must change wherever it is named,
// in the tests too. The last key, ISomethingElse, is of a kind that the reader passes over: the
// game starts in spite of its type Nothing, while the same type under IStageData is refused.
constexpr const char* kData = R"({
  "IContentData": [{"$type": "ContentData", "_id": "main_game", "_stageIds": ["stage"],
                    "_collectorEntityIds": ["plain", "rolled", "vip", "fisher", "oaken"],
                    "_startingCurrencyAmounts": [{"currencyId": "vip_card", "currencyAmount": 1}]}],
  "IRarityData": [{"$type": "OrvikRarityData", "_id": "rarity_vip"}],
  "IStageData": [{"$type": "OrvikStageData", "_id": "stage",
                  "_goalDataSequences": [{"_goalIds": ["from_oak"]}, {"_goalIds": ["from_any"]}]}],
  "IGoalData": [{"$type": "CollectFromCollectorTypeGoalData", "_id": "from_oak", "_amount": 9, "_collectorId": "oak"},
                {"$type": "CollectFromAnyCollectorTypeGoalData", "_id": "from_any", "_amount": 9}],
  "IModifierCategoryData": [{"$type": "AscensionPowerModifierCategoryData", "_id": "power", "_operation": "*"}],
  "ICurrencyData": [
    {"$type": "OrvikCurrencyData", "_id": "a"}, {"$type": "OrvikCurrencyData", "_id": "b"},
    {"$type": "OrvikTimeSkipCurrencyData", "_id": "skip", "_maxStorage": 5},
    {"$type": "OrvikUpgradeableCurrencyData", "_id": "vip_card", "_rarityId": "rarity_vip",
     "_upgradeableCurrencyModifierDatas": [{"_affectAll": true, "_modifierCategoryId": "power", "_amounts": [2]}]},
    {"$type": "OrvikUpgradeableCurrencyData", "_id": "fish_card"}],
  "ICharacterData": [{"$type": "OrvikCharacterData", "_id": "hero", "_associatedCurrencyIds": ["coat", "cape"]}],
  "ICollectorData": [{"$type": "OrvikCollectorData", "_id": "oak"},
                     {"$type": "OrvikCollectorData", "_id": "clam", "_associatedCurrencyIds": ["vip_card"]}],
  "ICollectorBalanceData": [
    {"$type": "OrvikCollectorBalanceData", "_id": "fifty", "_buyCurrencyId": "a", "_basePayout": 50,
     "_payoutCurrencyId": "a"},
    {"$type": "OrvikCollectorBalanceData", "_id": "seven", "_buyCurrencyId": "a", "_basePayout": 7,
     "_payoutRewardId": "both"},
    {"$type": "OrvikCollectorBalanceData", "_id": "upgraded", "_buyCurrencyId": "a", "_basePayout": 1.5,
     "_payoutRewardId": "fish"},
    {"$type": "OrvikCollectorBalanceData", "_id": "upgraded_acorns", "_buyCurrencyId": "a", "_basePayout": 2.5,
     "_payoutRewardId": "ten"}],
  "ICollectorEntityData": [
    {"$type": "OrvikCollectorEntityData", "_id": "plain", "_collectorDataId": "oak", "_collectorBalanceId": "fifty"},
    {"$type": "OrvikCollectorEntityData", "_id": "rolled", "_collectorDataId": "oak", "_collectorBalanceId": "seven"},
    {"$type": "OrvikCollectorEntityData", "_id": "vip", "_collectorDataId": "clam", "_collectorBalanceId": "seven"},
    {"$type": "OrvikCollectorEntityData", "_id": "fisher", "_collectorDataId": "oak",
     "_collectorBalanceId": "upgraded"},
    {"$type": "OrvikCollectorEntityData", "_id": "oaken", "_collectorDataId": "oak",
     "_collectorBalanceId": "upgraded_acorns"}],
  "IRewardData": [
    {"$type": "CurrencyRewardData", "_id": "ten", "_currencyId": "a", "_min": 10, "_max": 10},
    {"$type": "CurrencyRewardData", "_id": "twenty", "_currencyId": "b", "_min": 20, "_max": 20},
    {"$type": "CurrencyRewardData", "_id": "fish", "_currencyId": "fish_card", "_min": 1, "_max": 1},
    {"$type": "OrvikGachaRewardData", "_id": "both", "_gachaSlots": [
      {"_gachaItems": [{"_rewardId": "ten", "_weight": 1}]}, {"_gachaItems": [{"_rewardId": "twenty", "_weight": 1}]}]}],
  "ITimedRewardData": [{"$type": "TimerTrunkData", "_id": "trunk", "_rewardId": "ten", "_durationInSeconds": 90.5}],
  "OrvikAscensionRewardData": [{"$type": "OrvikAscensionRewardData", "_id": "prizes", "_ascensionRewardGroups": [
    {"_ascensionScoreRequired": 5, "_rewardIds": ["ten"]}, {"_ascensionScoreRequired": 20, "_rewardIds": ["twenty"]},
    {"_ascensionScoreRequired": 100, "_rewardIds": ["ten"]}, {"_ascensionScoreRequired": 1, "_rewardIds": ["ten"]}]}],
  "IContentResourcesData": [
    {"$type": "ContentResourcesData", "_id": "main_game", "_floatingRewardEnabled": "TRUE", "_lastPlotPointEnabled": "1"},
    {"$type": "ContentResourcesData", "_id": "event_moon.two"}],
  "ISomethingElse": [{"$type": "Nothing"}]
})";

void Load(std::string_view text, cranwork::IStaticDataManager& staticData) {
  RecordRegistry types;
  AddGameRecords(types);
  LoadGameDataJson(text, types, staticData);
}

/// The game's records and events on the framework, without an engine.
class ModelGame : public cranwork::DummyOutside, public cranwork::Context, public cranwork::Main {
 public:
  // Start runs in the constructor's body, when the bases and signals are already built and virtual
  // calls reach the overrides below. They would not reach those of a class derived from this one.
  explicit ModelGame(const TempFolder& folder) : Context(EnvironmentIn(folder.path())) { Start(*this); }
  // Stop runs here, before signals and the bases are destroyed, so the game shuts down while they
  // still exist.
  ~ModelGame() override { Stop(); }

  template <class T>
  std::shared_ptr<T> Entity(std::string_view id) {
    return loaderService().LoadEntity<T, cranwork::IEntityData>(id);
  }

  // Buys the collector, lets time pass, then collects count at once. No record sets a price, and
  // the exact totals in the tests show that Buy takes nothing from "a". A refused collection fails
  // the test but still returns the collector, so the later checks run.
  std::shared_ptr<OrvikCollectorEntity> Collect(std::string_view id, int count) {
    auto collector = Entity<OrvikCollectorEntity>(id);
    collector->Buy();
    deviceClock.Advance(1);
    listener.SendUpdate();
    EXPECT_TRUE(collector->Collect(count));
    return collector;
  }

  double Amount(std::string_view id) { return Resolve<cranwork::CurrencyManager>().GetCurrencyAmount(id); }

  // Tests subscribe here and hear what the game sends, so this must be the very bus that
  // BindEvents puts in the container.
  SignalBus signals;

 private:
  std::string ContentToLoad() const override { return "main_game"; }
  void LoadData() override { Load(kData, Resolve<cranwork::IStaticDataManager>()); }

  void BindEvents() override {
    Context::BindEvents();
    Context::dependencyContainer().Bind<SignalBus>(signals);
    AddGameEvents(Context::dependencyContainer());
  }

  std::unique_ptr<cranwork::Economy> CreateEconomy(cranwork::CurrencyManager& currencies,
                                                   cranwork::ModifierManager& modifiers) override {
    return std::make_unique<QuillfensEconomy>(currencies, modifiers);
  }
};

// The folder is declared before the game, so it is built first and destroyed last. Calling emplace
// on the game destroys the old one before it builds the next, so the two never share the folder at
// one time.
class Model : public testing::Test {
 protected:
  TempFolder folder;
  std::optional<ModelGame> game{std::in_place, folder};
};

TEST_F(Model, CollectorsPayTheirPayoutOrTheRollAndCountForGoals) {
  const auto plain = game->Collect("plain", 3);
  // The amount given is that of one collection, 50, while the balance grows by 50 * 3 = 150.
  EXPECT_THAT(plain->currentCurrencyIdGiven(), ElementsAre(CurrencyAmount{"a", 50}));
  EXPECT_FALSE(plain->isGacha());
  EXPECT_EQ(game->Amount("a"), 150);

  const auto rolled = game->Collect("rolled", 2);
  // With a reward to roll, the amounts given already include the count: 7 * 2 = 14 of each
  // currency. The reward names the currencies, but its own 10 and 20 are not used.
  EXPECT_THAT(rolled->currentCurrencyIdGiven(), ElementsAre(CurrencyAmount{"a", 14}, CurrencyAmount{"b", 14}));
  EXPECT_TRUE(rolled->isGacha());
  EXPECT_FALSE(rolled->CanCollect());

  // This collector shares its balance record with "rolled", yet it pays the reward's own 10 and 20
  // and not 7 of each. Its type, "clam", is tied to vip_card, which is held from the start and has
  // the rarity rarity_vip.
  EXPECT_THAT(game->Collect("vip", 1)->currentCurrencyIdGiven(),
              ElementsAre(CurrencyAmount{"a", 10}, CurrencyAmount{"b", 20}));
  EXPECT_EQ(game->Amount("b"), 34);
  // Both "plain" and "rolled" are of type "oak", so their 3 + 2 collections count here. The one of
  // "vip" counts only for from_any, which makes 6.
  EXPECT_EQ(game->Entity<cranwork::Goal>("from_oak")->currentProgression(), 5);
  EXPECT_EQ(game->Entity<cranwork::Goal>("from_any")->currentProgression(), 6);
}

TEST_F(Model, CardsComeWholeFromAnUpgradedCollectorAndAStoredFractionReadsAsItsFloor) {
  // The count is applied before the fraction is dropped: 1.5 * 3 = 4.5 gives 4, where rounding
  // down first would give 3.
  EXPECT_THAT(game->Collect("fisher", 3)->currentCurrencyIdGiven(), ElementsAre(CurrencyAmount{"fish_card", 4}));
  EXPECT_EQ(game->Amount("fish_card"), 4);
  // And so do acorns, or any currency that a collector brings.
  const double held = game->Amount("a");
  EXPECT_THAT(game->Collect("oaken", 3)->currentCurrencyIdGiven(), ElementsAre(CurrencyAmount{"a", 7}));
  EXPECT_EQ(game->Amount("a"), held + 7);

  // As an older game stored it.
  game->Entity<cranwork::UpgradeableCurrency>("fish_card")->currencySavedData().SetAmount(3.875);
  // The quit goes out while the old game still exists; the one built next on the same folder reads
  // 3.
  game->listener.SendApplicationQuit();
  game.emplace(folder);
  EXPECT_EQ(game->Amount("fish_card"), 3);
}

TEST_F(Model, TimeSkipsAnnounceTheWholeGainAndThenTheExcess) {
  const auto skips = game->Entity<OrvikTimeSkipCurrency>("skip");
  skips->Add(4);
  std::vector<std::pair<int, double>> heard;
  // Declared after heard, so it is destroyed first, while the vector that the handlers write to
  // still exists.
  Lifetime lifetime;
  lifetime += game->signals.Subscribe<OnOrvikTimeSkipReceivedSignal>(
      [&](const auto& signal) { heard.emplace_back(signal.amount, signal.currency.Get()); });
  lifetime += game->signals.Subscribe<OnOrvikTimeSkipRemoveSignal>(
      [&](const auto& signal) { heard.emplace_back(-signal.amount, signal.currency.Get()); });

  skips->Add(3);
  // 4 + 3 = 7 is 2 over the _maxStorage of 5. Both handlers read the currency at 7, so the excess
  // is taken off only after its removal has been announced.
  EXPECT_THAT(heard, ElementsAre(testing::Pair(3, 7), testing::Pair(-2, 7)));
  EXPECT_EQ(skips->Get(), 5);
}

TEST_F(Model, ACostumeSurvivesARestart) {
  // Looks the character up anew on each call, because the game is replaced in between and a
  // reference into the old one would dangle.
  const auto costume = [&] {
    return dynamic_cast<OrvikCharacterSavedData&>(game->Entity<cranwork::Character>("hero")->characterSavedData())
        .costume();
  };
  EXPECT_EQ(costume(), "coat");
  game->eventManager().Send<CharacterCostumeChangedEvent>(game->Entity<cranwork::Character>("hero"), "cape");
  game->listener.SendApplicationQuit();
  game.emplace(folder);
  EXPECT_EQ(costume(), "cape");
}

TEST_F(Model, AscensionPaysEveryGroupUpToTheFirstOutOfReachAndItsPowerCompounds) {
  auto& economy = dynamic_cast<QuillfensEconomy&>(game->Resolve<cranwork::Economy>());
  const auto prizes = game->Resolve<cranwork::RewardManager>().GetReward("prizes");
  EXPECT_TRUE(prizes->CanClaim());

  economy.SetScore(2);
  // The last group asks for only 1, but the first asks for 5 and is out of reach, which ends the
  // payment there.
  EXPECT_THAT(prizes->CalculateRewards(1), IsEmpty());
  economy.SetScore(10);
  // The group of 20 is paid at a score of 10, so the thresholds are not held against the bare
  // score; the power for that score, without modifiers, is 20, as checked below. The group of 100
  // then ends the payment before the last one.
  EXPECT_THAT(prizes->CalculateRewards(1), ElementsAre(CurrencyAmount{"a", 10}, CurrencyAmount{"b", 20}));

  const auto stage = game->Entity<cranwork::Stage>("stage");
  EXPECT_EQ(economy.GetAscensionPower(*stage, /*applyModifiers=*/false, 999), 20);
  // The vip_card held from the start multiplies the power by its amount: 20 * 2 = 40.
  EXPECT_EQ(economy.GetAscensionPower(*stage, /*applyModifiers=*/true, 999), 40);
}

TEST_F(Model, AnOpenedTrunkAnnouncesItsCooldownInWholeSeconds) {
  std::optional<OnTimerTrunkOpenedSignal> opened;
  const Subscription listening =
      game->signals.Subscribe<OnTimerTrunkOpenedSignal>([&](const auto& signal) { opened = signal; });
  const auto trunk = game->Entity<cranwork::TimerTrunk>("trunk");
  trunk->Initialize();
  trunk->Claim();

  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->cooldownSeconds, 90);
  EXPECT_THAT(opened->rewardResults, ElementsAre(CurrencyAmount{"a", 10}));
}

TEST_F(Model, ResourcesMatchByPartOfAnIdAndLeaveTheContentInTheCache) {
  const ContentResourcesManager resources(game->Resolve<cranwork::IStaticDataManager>());
  EXPECT_EQ(resources.GetContentResources("event_moon")->id(), "event_moon.two");
  // No id contains "event_sun", so the record of main_game is returned. Its flags are text, of
  // which "TRUE" reads as true but "1" as false.
  const ContentResourcesData& fallback = *resources.GetContentResources("event_sun");
  EXPECT_TRUE(fallback.floatingRewardEnabled());
  EXPECT_FALSE(fallback.lastPlotPointEnabled());
  EXPECT_TRUE(game->Resolve<cranwork::IEntityCache>().GetEntity<cranwork::Content>("main_game"));
}

TEST_F(Model, TheReaderKeepsTheFirstRecordOfAnIdAndRefusesBrokenFiles) {
  auto& staticData = game->Resolve<cranwork::IStaticDataManager>();
  const auto first = staticData.GetData<cranwork::StageData>("stage");
  Load(kData, staticData);
  EXPECT_THAT(staticData.GetAllData<cranwork::StageData>(), ElementsAre(first));

  // In order: text cut short, a root that is not an object, a record without a $type, the type
  // Nothing, and CurrencyData listed among the stages.
  for (const char* broken :
       {"{", "[]", R"({"IStageData": [{"_id": "x"}]})", R"({"IStageData": [{"$type": "Nothing"}]})",
        R"({"IStageData": [{"$type": "CurrencyData"}]})"}) {
    EXPECT_THROW(Load(broken, staticData), JsonError) << broken;
  }
}

TEST(Rarities, CompareByPriority) {
  const auto compare = [](std::string first, std::string second) {
    cranwork::RarityData a, b;
    a._id = std::move(first);
    b._id = std::move(second);
    return CompareRarityDataTo(a, b);
  };
  EXPECT_EQ(compare("rarity_vip", "rarity_common"), 1);
  // An id without a priority of its own ranks below rarity_common, and two such ids tie.
  EXPECT_EQ(compare("other", "rarity_common"), -1);
  EXPECT_EQ(compare("other", "another"), 0);
}

}  // namespace
}  // namespace qf::game
