/*
 * Checks timed trunks, store goals, the piggy bank and special offers on the real framework, fed
 * with a small set of records and a clock that the tests move by hand. The Offers fixture owns the
 * framework game and binds its services into the scene's container; Load throws the game away and
 * starts it again on the same save, which is how a restart is tested. Time passes through Pass,
 * which has to let the framework see the new time. SpecialOffers adds a log of starts and ends,
 * and sends the stage event that sets offers off.
 */
#include <gmock/gmock.h>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/main.h"
#include "cranwork/runtime/runtime_events.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/story/activation_condition.h"
#include "cranwork/story/plot_point_data_provider.h"
#include "cranwork/testing/dummy_services.h"
#include "engine/inject/signal_bus.h"
#include "game/app/json_loader.h"
#include "game/model/active_content.h"
#include "game/model/downloaded_content.h"
#include "game/model/game_events.h"
#include "game/rewards/gacha_service.h"
#include "game/rewards/module.h"
#include "game/rewards/ui_gacha_screen.h"
#include "game/services/currency_service.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_storage.h"
#include "game/store/piggy_bank.h"
#include "game/store/purchase_service.h"
#include "game/store/special_offer.h"
#include "game/store/store_goals.h"
#include "game/store/store_rewards.h"
#include "game/store/store_signals.h"
#include "game/store/timer_trunk.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/module.h"
#include "support/test_screens.h"

namespace qf::game {
namespace {

using cranwork::CurrencyAmount;
using testing::ElementsAre;

// Rewards that are checked by amount have equal bounds, such as ten with 10 to 10, so their rolls
// are certain; handful, from 1 to 1000, is the one that varies. The ids refer to each other, so
// renaming a record means following it through stages, offers and conditions.
constexpr const char* kData = R"({
  "IContentData": [{"$type": "ContentData", "_id": "main_game", "_stageIds": ["first", "second"]}],
  "IStageData": [
    {"$type": "OrvikStageData", "_id": "first", "_goalDataSequences": [
      {"_goalIds": ["first_trunks"]}, {"_goalIds": ["timed_trunks"]}, {"_goalIds": ["away"]}]},
    {"$type": "OrvikStageData", "_id": "second"}],
  "IGoalData": [
    {"$type": "CollectStoreTrunkGoalData", "_id": "first_trunks", "_amount": 2, "_isFirstTrunk": true},
    {"$type": "CollectTimedTrunkGoalData", "_id": "timed_trunks", "_amount": 2},
    {"$type": "GoAwayGoalData", "_id": "away", "_amount": 7200}],
  "ICurrencyData": [{"$type": "OrvikCurrencyData", "_id": "soft_currency"},
                    {"$type": "OrvikCurrencyData", "_id": "hard_currency"}],
  "IRewardData": [
    {"$type": "CurrencyRewardData", "_id": "ten", "_currencyId": "soft_currency", "_min": 10, "_max": 10},
    {"$type": "CurrencyRewardData", "_id": "pearls", "_currencyId": "hard_currency", "_min": 3, "_max": 3},
    {"$type": "CurrencyRewardData", "_id": "handful", "_currencyId": "soft_currency", "_min": 1, "_max": 1000},
    {"$type": "OrvikGachaRewardData", "_id": "chest", "_resource": "gacha_gold", "_gachaSlots": [
      {"_gachaItems": [{"_rewardId": "ten", "_weight": 1}]}, {"_gachaItems": [{"_rewardId": "pearls", "_weight": 1}]}]}],
  "ITimedRewardData": [{"$type": "OrvikTimerTrunkData", "_id": "timed", "_rewardId": "ten",
                        "_durationInSeconds": 100, "_initialDurationInSeconds": 10}],
  "IIAPProductData": [{"$type": "IAPProductData", "_id": "bank_1"}, {"$type": "IAPProductData", "_id": "bank_2"},
                      {"$type": "IAPProductData", "_id": "bank_3"}, {"$type": "IAPProductData", "_id": "pack"},
                      {"$type": "IAPProductData", "_id": "other_pack"}],
  "IPiggyBankData": [{"$type": "PiggyBankData", "_id": "bank", "_perGoalMinAmount": 4, "_perGoalMaxAmount": 4,
    "_piggyBankLevels": [{"_level": 1, "_amount": 10, "_productId": "bank_1", "_rewardId": "ten"},
                         {"_level": 2, "_amount": 25.5, "_productId": "bank_2", "_rewardId": "ten"},
                         {"_level": 3, "_amount": 40, "_productId": "bank_3", "_rewardId": "pearls"}]}],
  "ISpecialOfferData": [
    {"$type": "SpecialOfferData", "_id": "welcome", "_durationInSeconds": 3600, "_rewardIds": ["ten", "pearls"],
     "_iapProductId": "pack", "_triggerStageId": "first", "_activationConditionId": "on_stage"},
    {"$type": "SpecialOfferData", "_id": "follow_up", "_durationInSeconds": -1, "_rewardIds": ["pearls"],
     "_iapProductId": "pack", "_triggerStageId": "first", "_activationConditionId": "after_welcome"},
    {"$type": "SpecialOfferData", "_id": "elsewhere", "_durationInSeconds": 60, "_iapProductId": "pack",
     "_triggerStageId": "second", "_activationConditionId": "on_stage"},
    {"$type": "SpecialOfferData", "_id": "lucky", "_durationInSeconds": 600, "_rewardIds": ["handful", "handful"],
     "_iapProductId": "pack", "_triggerStageId": "second", "_activationConditionId": "on_stage"}],
  "IPlotPointActivationConditionData": [
    {"$type": "StageInitializedActivationConditionData", "_id": "on_stage"},
    {"$type": "OrvikSpecialOfferEndedActivationConditionData", "_id": "after_welcome",
     "_specialOfferId": "welcome", "_startDelay": 10},
    {"$type": "OrvikSpecialOfferStartedActivationConditionData", "_id": "with_welcome", "_specialOfferId": "welcome"},
    {"$type": "OrvikSpecialOfferStartedActivationConditionData", "_id": "with_Welcome", "_specialOfferId": "Welcome"},
    {"$type": "OrvikSpecialOfferStartedActivationConditionData", "_id": "with_follow_up",
     "_specialOfferId": "follow_up"}]
})";

/// Remote settings that a test writes.
struct Settings final : ISettingsDataStorage {
  Routine Initialize() override { co_return; }
  [[nodiscard]] bool Has(std::string_view key) const override { return texts.contains(std::string(key)); }
  [[nodiscard]] std::string GetRawData(std::string_view key) const override {
    const auto found = texts.find(std::string(key));
    // An unknown key reads as empty text; Has is what tells it from a key that was set to nothing.
    return found == texts.end() ? "" : found->second;
  }
  void SetRawData(std::string_view key, std::string text) override { texts[std::string(key)] = std::move(text); }

  std::map<std::string, std::string> texts;
};

/// The framework on the application's clock, with its scene and its save in the test's folder.
class OfferGame : public cranwork::Context, public cranwork::Main {
 public:
  OfferGame(TestApp& test, cranwork::DummyVessaEventListener& listener, Random& random)
      : Context({listener, test.clock, random, test.folder.path() / "framework", "", Flush::No}), m_test(test) {}
  // Stops the game while this class and its members are still whole, before the bases are
  // destroyed.
  ~OfferGame() override { Stop(); }

  // Null until BindEvents has run, and owned by m_story. LoadData hands records to it, so the
  // binding has to come first.
  cranwork::PlotPointDataProvider* story = nullptr;

 private:
  std::string ContentToLoad() const override { return "main_game"; }
  void LoadData() override {
    RecordRegistry types;
    AddGameRecords(types);
    // Records that do not go to the static data manager reach the story through this callback; the
    // tests fetch their activation conditions from there.
    LoadGameDataJson(kData, types, Resolve<cranwork::IStaticDataManager>(),
                     [this](auto record) { story->AddData(std::move(record)); });
  }

  void BindEvents() override {
    Context::BindEvents();
    auto& framework = Context::dependencyContainer();
    // The bus and the container are those of the test application, so signals and screens caused
    // by the framework can be seen by the test.
    framework.Bind<SignalBus>(m_test.app.signalBus());
    framework.Bind<Container>(m_test.app.scenes().container());
    m_story = std::make_shared<cranwork::PlotPointDataProvider>(Resolve<cranwork::IEventManager>());
    story = m_story.get();
    framework.Bind<cranwork::PlotPointDataProvider>(m_story);
    AddGameEvents(framework);
  }

  TestApp& m_test;
  std::shared_ptr<cranwork::PlotPointDataProvider> m_story;
};

class Offers : public TestScreens {
 protected:
  Offers() {
    Container& scene = app.scenes().container();
    scene.BindInstance(m_settingsManager);
    scene.Bind<CurrencyService>();
    InstallEffects(scene);
    InstallRewards(scene);
    (void)scene.Resolve<GachaService>();
  }

  // The game goes first. The settings are declared after it and would otherwise be destroyed while
  // it is still running.
  ~Offers() override { game.reset(); }

  /// Starts the content, or starts it again as a new load would, on its save.
  void Load() {
    // The old game is stopped before the new one opens the same folder, so the two do not share a
    // save.
    game.reset();
    game.emplace(*this, listener, random);
    game->Start(*game);
    Container& scene = app.scenes().container();
    // Bound again after each load, since the earlier bindings refer to the game that was just
    // destroyed. For the same reason tests must fetch their entities again.
    scene.BindInstance(game->Resolve<cranwork::Content>());
    scene.BindInstance(game->Resolve<cranwork::IEventManager>());
    scene.BindInstance(game->Resolve<cranwork::ITimerService>());
    scene.BindInstance(game->Resolve<cranwork::IStaticDataManager>());
    scene.BindInstance(game->Resolve<cranwork::ILoaderService>());
    scene.BindInstance(game->Resolve<cranwork::CurrencyManager>());
    scene.BindInstance(game->Resolve<cranwork::RewardManager>());
  }

  /// Moves both clocks on, and lets the framework's see it.
  void Pass(double seconds) {
    // The order matters: the clock moves, the framework's update notices what has run out, and the
    // frames then let the screens follow.
    StepSeconds(seconds);
    listener.SendUpdate();
    StepFrames();
  }

  void Set(const std::string& key, std::string value) { m_settings.texts[key] = std::move(value); }

  template <class T>
  std::shared_ptr<T> Entity(std::string_view id) {
    return game->loaderService().template LoadEntity<T, cranwork::IEntityData>(id);
  }
  [[nodiscard]] double Amount(std::string_view id) {
    return game->Resolve<cranwork::CurrencyManager>().GetCurrencyAmount(id);
  }
  [[nodiscard]] Millis Now() { return game->Resolve<cranwork::ITimerService>().timestamp(); }
  [[nodiscard]] cranwork::IEventManager& events() { return game->Resolve<cranwork::IEventManager>(); }

  cranwork::DummyVessaEventListener listener;
  Random random{1};
  std::optional<OfferGame> game;

 private:
  // Declared before the manager, which is built on it.
  Settings m_settings;
  SettingsManager m_settingsManager{m_settings};
};

TEST_F(Offers, TheTimedTrunkOpensEarlyWhenPaidForAndThenRunsItsRegularTime) {
  Load();
  const auto trunk = Entity<OrvikTimerTrunk>("timed");
  trunk->Initialize();
  // The first countdown is the shorter one: 10 seconds, held as 10'000 milliseconds. The regular
  // one is 100 seconds.
  EXPECT_EQ(trunk->targetDuration(), 10'000);
  EXPECT_FALSE(trunk->CanClaim());

  const Millis opened = Now();
  // Claim does not ask CanClaim, which has just said no: this is the way a paid opening goes
  // through early.
  trunk->Claim();
  EXPECT_EQ(Amount("soft_currency"), 10);
  EXPECT_EQ(trunk->targetDuration(), 100'000);
  // The regular countdown runs from the moment of the claim, not from the end of the first one.
  EXPECT_EQ(trunk->timedRewardSavedData().timeStarted(), opened);
  EXPECT_FALSE(trunk->timedRewardSavedData().neverClaimed());
  Settle();
  EXPECT_TRUE(screens().IsShown<UIGachaScreen>());
  log.errors.clear();  // The back end, which is to keep the trunk's cooldown, is not there.

  // A load resumes the regular countdown, and one that ran out meanwhile is ready at once.
  Pass(101);
  Load();
  const auto again = Entity<OrvikTimerTrunk>("timed");
  again->Initialize();
  EXPECT_EQ(again->targetDuration(), 100'000);
  EXPECT_TRUE(again->CanClaim());
}

TEST_F(Offers, StoreTrunkGoalsCountTheirOwnTrunkAndTheTimedOneOncePerActivation) {
  Load();
  std::vector<std::string> opened;
  const Subscription report = app.signalBus().Subscribe<OnStoreItemGachaBoughtSignal>(
      [&](const OnStoreItemGachaBoughtSignal& signal) { opened.push_back(signal.gachaType); });
  // Each opening needs a new event, since Dispatch takes it over. The flag picks the name and also
  // tells the event whether this is the trunk that the goal counts.
  const auto open = [&](bool first) {
    auto event = std::make_unique<GrantStoreGachaRewardPlayerEvent>(
        game->Resolve<cranwork::RewardManager>(), game->Resolve<cranwork::CurrencyManager>(), events(),
        app.scenes().container(), app.signalBus());
    event->Initialize("chest", first ? "gold" : "epic", first);
    events().Dispatch(std::move(event));
  };
  open(false);
  const auto trunks = Entity<cranwork::Goal>("first_trunks");
  // The goal counts first trunks only, so the "epic" one leaves it at 0.
  EXPECT_EQ(trunks->currentProgression(), 0);
  open(true);
  EXPECT_EQ(trunks->currentProgression(), 1);
  // Both chests pay, whether or not they count for the goal: twice 10 acorns and twice 3 pearls.
  EXPECT_EQ(Amount("soft_currency"), 20);
  EXPECT_EQ(Amount("hard_currency"), 6);
  EXPECT_THAT(opened, ElementsAre("epic", "gold"));
  Settle();
  EXPECT_TRUE(screens().IsShown<UIGachaScreen>());

  const auto trunk = Entity<OrvikTimerTrunk>("timed");
  trunk->Initialize();
  trunk->Claim();
  // The second claim in the same activation adds nothing, so the goal stands at 1. Only after
  // Activate does another claim take it to its 2.
  trunk->Claim();
  const auto timed = Entity<cranwork::Goal>("timed_trunks");
  EXPECT_EQ(timed->currentProgression(), 1);
  timed->Activate();
  trunk->Claim();
  EXPECT_EQ(timed->currentProgression(), 2);
}

TEST_F(Offers, TimeAwayAndTimeSkippedCountAndAShortAbsenceSaysHowMuchIsLeftOnce) {
  Load();
  const auto away = Entity<cranwork::Goal>("away");
  // The goal counts seconds, and 1800 of its 7200 are now done.
  app.signalBus().Fire(OnStoreItemTimeSkipBoughtSignal{.timeSkipType = "skip", .timeSkipSeconds = 1800});
  EXPECT_EQ(away->currentProgression(), 1800);

  // Given in milliseconds: 1799.5 seconds. With the 1800 from the skip, 3600.5 of the 7200 are
  // left, and the text must still say 1 hour without a stray remainder.
  events().Send<cranwork::OfflineProgressEvent>(Millis{1'799'500}, std::vector<cranwork::TimerListenerHandle>{});
  Settle();
  ASSERT_TRUE(screens().IsShown<GenericScreen>());
  EXPECT_EQ(TextAt("GenericScreen/description"), "The town needs you gone a little longer: 1 hour more.");
  // Sent while the first message is still open: once that is confirmed, no second one may follow.
  events().Send<cranwork::OfflineProgressEvent>(Millis{60'000}, std::vector<cranwork::TimerListenerHandle>{});
  Press("GenericScreen/confirm");
  Settle();
  EXPECT_FALSE(screens().AnyScreenShown());

  // Past the last stage that is told, nothing is shown, and that holds for the rest of the run.
  Set("go_away_popup_max_stage", "0");
  events().Send<cranwork::OfflineProgressEvent>(Millis{60'000}, std::vector<cranwork::TimerListenerHandle>{});
  Settle();
  EXPECT_FALSE(screens().AnyScreenShown());
  // Raising the limit again changes nothing, as the value read before is kept.
  Set("go_away_popup_max_stage", "15");
  events().Send<cranwork::OfflineProgressEvent>(Millis{60'000}, std::vector<cranwork::TimerListenerHandle>{});
  Settle();
  EXPECT_FALSE(screens().AnyScreenShown());

  // Two hours in one go, which is the whole target by itself.
  events().Send<cranwork::OfflineProgressEvent>(Millis{7'200'000}, std::vector<cranwork::TimerListenerHandle>{});
  EXPECT_TRUE(away->canClaim());
}

/// Completes and claims the active goal of each slot in turn.
void ClaimGoals(cranwork::Content& content, int count) {
  const auto& stage = content.currentStage();
  for (int slot = 0; slot < count; ++slot) {
    auto& goal = *stage->GetActiveGoal(slot);
    // Writes the target straight into the saved progress, so no play is needed. The slot must hold
    // an active goal, as the pointer is not checked; the first stage has three slots.
    goal.goalSavedData().SetProgression(goal.targetProgression());
    stage->ClaimGoal(goal);
  }
}

TEST_F(Offers, ThePiggyBankStartsAtItsStageFillsFromGoalsUpToItsLevelAndMovesOnWhenBought) {
  std::vector<PiggyBankInfoSignal> reports;
  const Subscription report = app.signalBus().Subscribe<PiggyBankInfoSignal>(
      [&](const PiggyBankInfoSignal& signal) { reports.push_back(signal); });
  Load();
  const auto bank = Entity<PiggyBank>("bank");
  {
    // With no setting written, the first stage is below the bank's start, so the bank stays at
    // level 0. The scope ends this manager before the one under test is created, and goals are not
    // counted by both.
    PiggyBankManager below(app.scenes().container(), bank);
    EXPECT_FALSE(below.IsAvailable());
    EXPECT_EQ(bank->currentLevel(), 0);
  }

  Set("piggy_bank_min_stage", "1");
  // Equal bounds make each goal worth exactly 6, in place of the 4 in the record.
  Set("piggy_bank_max_amount", "6");
  Set("piggy_bank_min_amount", "6");
  Set("piggy_bank_iap_product_level_1", "other_pack");
  PiggyBankManager manager(app.scenes().container(), bank);
  ASSERT_TRUE(manager.IsAvailable());
  EXPECT_EQ(manager.CurrentLevel()->level(), 1);
  EXPECT_EQ(manager.GetProductByLevel(*manager.CurrentLevel())->Id(), "other_pack");
  // A product that was chosen for a level is kept, so a setting that changes later does not swap
  // the price under the player.
  Set("piggy_bank_iap_product_level_1", "pack");
  EXPECT_EQ(manager.GetProductByLevel(*manager.CurrentLevel())->Id(), "other_pack");

  ClaimGoals(game->Resolve<cranwork::Content>(), 3);
  // Level 1 holds 10. The first goal adds 6, the second would make 12 and is cut to 4, and the
  // third finds the bank full and sends no report. With the start, that makes three reports.
  EXPECT_EQ(manager.CurrentAmount(), 10);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].action, "piggy_started");
  EXPECT_EQ(reports[1].action, "diamonds_added");
  EXPECT_EQ(reports[1].addedAmount, 6);
  EXPECT_EQ(reports[2].addedAmount, 4);
  EXPECT_EQ(reports[2].productId, "other_pack");
  EXPECT_EQ(reports[2].levelAmount, 10);

  // 140 seconds are reported as 2 whole minutes.
  Pass(140);
  reports.clear();
  manager.OnPiggyBankBought();
  ASSERT_EQ(reports.size(), 2u);
  // The purchase is reported with the old amount of 10 before the bank is emptied and level 2
  // begins.
  EXPECT_EQ(reports[0].action, "piggy_purchased");
  EXPECT_EQ(reports[0].currentAmount, 10);
  EXPECT_EQ(reports[0].timeElapsedInMinutes, 2);
  EXPECT_EQ(reports[1].action, "piggy_started");
  EXPECT_EQ(reports[1].piggyBankLevel, 2);
  EXPECT_EQ(reports[1].levelAmount, 25.5);
  EXPECT_EQ(manager.CurrentAmount(), 0);

  // Past its last level the bank keeps the last level's terms.
  bank->piggyBankSavedData().SetLevel(5);
  manager.RefreshCurrentLevel();
  EXPECT_EQ(manager.CurrentLevel()->level(), 3);
  EXPECT_EQ(manager.CurrentLevel()->amount(), 40);
}

TEST_F(Offers, APiggyBankPurchaseShowsAndReportsWhatItPaidAfterTheBankIsEmptied) {
  Set("piggy_bank_min_stage", "1");
  Load();
  auto manager = std::make_shared<PiggyBankManager>(app.scenes().container(), Entity<PiggyBank>("bank"));
  // Below the level's 10, so the purchase has to pay what the bank holds and not what it could
  // hold.
  manager->AddCurrencyAmount(7.5, {});
  StoreItemPiggyBankReward reward(app.scenes().container(), manager, *manager->CurrentLevel());
  // The level's own reward comes first, then the contents of the bank.
  EXPECT_THAT(reward.Rewards(), ElementsAre(CurrencyAmount{"soft_currency", 10}, CurrencyAmount{"hard_currency", 7.5}));

  ASSERT_TRUE(reward.Consume());
  EXPECT_EQ(Amount("hard_currency"), 7.5);
  EXPECT_EQ(manager->CurrentAmount(), 0);
  EXPECT_EQ(manager->CurrentLevel()->level(), 2);
  // The bank now holds 0, but the reward still tells what was paid out, for the screen and the
  // report that come after the purchase.
  EXPECT_THAT(reward.Rewards(), ElementsAre(CurrencyAmount{"soft_currency", 10}, CurrencyAmount{"hard_currency", 7.5}));
  manager->AddCurrencyAmount(1, {});
  // Once the bank has something in it again, the reward goes back to showing the bank's contents.
  EXPECT_THAT(reward.Rewards(), ElementsAre(CurrencyAmount{"soft_currency", 10}, CurrencyAmount{"hard_currency", 1}));
}

/// Counts the offers' starts and ends, by id.
struct OfferLog {
  // The handlers capture this object's address, so it must stay where it was created; it lives in
  // an optional and is not moved.
  explicit OfferLog(cranwork::IEventManager& events) {
    lifetime += events.Subscribe<SpecialOfferStartedEvent>(
        [this](const SpecialOfferStartedEvent& event) { Note("start " + event.entity->staticDataId()); });
    lifetime += events.Subscribe<SpecialOfferEndedEvent>(
        [this](const SpecialOfferEndedEvent& event) { Note("end " + event.entity->staticDataId()); });
  }
  void Note(const std::string& what) { calls += calls.empty() ? what : " " + what; }
  // Empties the log as it reads it, so each check covers only what happened since the last one.
  std::string Take() { return std::exchange(calls, {}); }

  std::string calls;
  // Declared last and so destroyed first: the subscriptions end before the text they write to.
  Lifetime lifetime;
};

class SpecialOffers : public Offers {
 protected:
  /// Loads the content, then its offers as the store does, and announces the stage as the game does.
  void LoadOffers() {
    // Its subscriptions belong to the event manager that Load is about to destroy.
    log.reset();
    Load();
    // Listens before the offers are loaded and the stage is announced, or the first starts would
    // be missed.
    log.emplace(events());
    offers = game->loaderService().LoadAllEntitiesOfType<SpecialOffer, SpecialOfferData>();
    events().Send<OrvikStageInitializedEvent>();
  }
  [[nodiscard]] SpecialOffer& Offer(std::string_view id) {
    // The result is not checked, so the id must be one of the loaded offers. The reference is good
    // only until offers is filled again.
    return **std::ranges::find_if(offers, [&](const auto& offer) { return offer->staticDataId() == id; });
  }

  std::optional<OfferLog> log;
  std::vector<std::shared_ptr<SpecialOffer>> offers;
};

TEST_F(SpecialOffers, AnOfferThatRunsOutUnboughtSchedulesTheNextOneWhichSurvivesALoad) {
  LoadOffers();
  EXPECT_EQ(log->Take(), "start welcome");
  EXPECT_TRUE(Offer("welcome").isActive());
  // It waits for the second stage, and the content stands at the first.
  EXPECT_FALSE(Offer("elsewhere").isActive());
  EXPECT_EQ(Offer("welcome").IAPProduct()->Id(), "pack");

  // One second past the offer's 3600.
  Pass(3601);
  EXPECT_EQ(log->Take(), "end welcome");
  EXPECT_FALSE(Offer("welcome").isActive());
  const SpecialOfferSavedData& next = Offer("follow_up").specialOfferSavedData();
  EXPECT_TRUE(next.isScheduled());
  // While an offer is scheduled, its start time lies in the future, here a minute from now.
  EXPECT_EQ(next.timeStartedInMilliseconds(), Now() + 60'000);

  // A load neither puts the ended offer on again nor forgets the scheduled one.
  Pass(30);
  LoadOffers();
  EXPECT_EQ(log->Take(), "");
  // 30 seconds before the load and 31 after it make 61, just past the minute, so the schedule was
  // kept and not begun anew.
  Pass(31);
  EXPECT_EQ(log->Take(), "start follow_up");
  EXPECT_TRUE(Offer("follow_up").isActive());
  // Its duration of -1 means that it has no end.
  EXPECT_FALSE(Offer("follow_up").isFinite());
  EXPECT_FALSE(Offer("follow_up").specialOfferSavedData().isScheduled());
  EXPECT_FALSE(Offer("welcome").isActive());
}

TEST_F(SpecialOffers, AStartedOfferMeetsTheConditionsThatNameItExactly) {
  Load();
  std::vector<std::string> met;
  Lifetime listening;
  std::vector<std::shared_ptr<cranwork::PlotPointActivationCondition>> conditions;
  // The two names differ only in a capital letter, and just the one that matches exactly may be
  // met.
  for (const char* id : {"with_welcome", "with_Welcome", "with_follow_up"}) {
    const auto& condition = conditions.emplace_back(
        game->story->GetData<cranwork::IPlotPointActivationConditionData>(id)->CreateCondition());
    // Started before the offers are loaded and the stage is announced, which is why Load is used
    // here and not LoadOffers.
    condition->Start(events(), game->Resolve<cranwork::Content>().currentStage());
    listening += condition->onConditionMet().Subscribe([&met, id] { met.emplace_back(id); });
  }
  offers = game->loaderService().LoadAllEntitiesOfType<SpecialOffer, SpecialOfferData>();
  events().Send<OrvikStageInitializedEvent>();
  EXPECT_THAT(met, ElementsAre("with_welcome"));

  // One that ends, or one that starts later on its schedule, is told apart.
  Pass(3601);
  EXPECT_THAT(met, ElementsAre("with_welcome"));
  Pass(61);
  EXPECT_THAT(met, ElementsAre("with_welcome", "with_follow_up"));
  // Cleaned up while the event manager they listen to still exists.
  for (const auto& condition : conditions) condition->Cleanup();
}

TEST_F(SpecialOffers, ABoughtOfferGrantsItsRewardsEndsAndLeadsToNoOther) {
  // A setting named after the offer replaces the product in its record.
  Set("welcome", "other_pack");
  LoadOffers();
  EXPECT_EQ(Offer("welcome").IAPProduct()->Id(), "other_pack");
  // Throws the start away so that the next check sees the end alone.
  log->Take();
  Offer("welcome").ClaimRewards();
  EXPECT_EQ(Amount("soft_currency"), 10);
  EXPECT_EQ(Amount("hard_currency"), 3);
  EXPECT_EQ(log->Take(), "end welcome");
  EXPECT_TRUE(Offer("welcome").specialOfferSavedData().isClaimed());
  EXPECT_FALSE(Offer("welcome").isActive());
  // Its condition waits for the end of welcome, and welcome did end. An end by purchase must not
  // set it off.
  EXPECT_FALSE(Offer("follow_up").specialOfferSavedData().isScheduled());

  // Names a product that does not exist, so the record's own product is used.
  Set("welcome", "nothing");
  Pass(1);
  LoadOffers();
  EXPECT_EQ(Offer("welcome").IAPProduct()->Id(), "pack");
  // The stage was announced again, but a claimed offer does not come back.
  EXPECT_EQ(log->Take(), "");
}

TEST_F(SpecialOffers, WhatAnOfferShowsIsTheOneRollThatItsPurchaseGrantsAlsoAfterALoad) {
  LoadOffers();
  // Started by hand, as its own trigger is the second stage.
  Offer("lucky").StartSpecialOffer(Now(), true);
  const auto shown = Offer("lucky").RolledRewards();
  ASSERT_EQ(shown.size(), 2u);
  // Two draws from 1 to 1000: a new roll would hardly ever come out the same, so equality shows
  // that the roll was kept.
  EXPECT_EQ(Offer("lucky").RolledRewards(), shown) << "shown again, it is the same roll";
  Pass(1);
  LoadOffers();
  EXPECT_EQ(Offer("lucky").RolledRewards(), shown);
  Offer("lucky").ClaimRewards();
  EXPECT_EQ(Amount("soft_currency"), shown[0].currencyAmount + shown[1].currencyAmount);
}

/// A live event whose current edition began at `start`.
struct OneEdition final : ILiveEventSchedule {
  [[nodiscard]] std::vector<Edition> PlayableEditions() const override {
    // Built on each call from the fields below, so a test can set them at any time before the
    // schedule is read.
    return {{"main_game", 0, 1, false}, {"event_moon", start, hours, true}};
  }
  void RefreshPlayableEvents() override {}

  Millis start = 0;
  float hours = 0;
};

TEST_F(SpecialOffers, InsideALiveEventAnOfferEndsWithTheEditionAlsoAfterALoad) {
  OneEdition edition;
  // The edition began 3 hours ago and lasts 3.5, so half an hour is left. That is 1'800'000
  // milliseconds, less than the offer's own hour, and the offer is shortened to it.
  edition.start = clock.UtcNow() - 3 * kHour;
  edition.hours = 3.5;
  // Bound before the offers are loaded and started, since their duration depends on the schedule.
  app.scenes().container().BindInstance<ILiveEventSchedule>(edition);
  app.container().Resolve<ActiveContent>().contentToLoad = "event_moon";
  LoadOffers();
  EXPECT_EQ(log->Take(), "start welcome");
  EXPECT_EQ(Offer("welcome").specialOfferData().durationInMilliseconds(), 1'800'000);
  const Millis end = Offer("welcome").endTime();

  Pass(600);
  Offer("welcome").specialOfferData().RedefineDurationInSeconds(3600);  // as when the records are read again
  LoadOffers();
  // The start is saved, so with the hour back in the record the end would move half an hour later
  // unless the offer were shortened again.
  EXPECT_EQ(Offer("welcome").endTime(), end);
  EXPECT_EQ(log->Take(), "");
  // 600 and 1201 seconds make 1801, one past the half hour.
  Pass(1201);
  EXPECT_EQ(log->Take(), "end welcome");
}

}  // namespace
}  // namespace qf::game
