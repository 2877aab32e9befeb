/*
 * Drives whole starts of the game through TestGame, from launch to the game scene, and checks
 * which steps are announced, which content and stage come up and what becomes of the save. Most
 * tests first leave 777 pearls in the save, then break or change one thing, such as a cached file,
 * the server's archive, a scene or the content asked for, and start again. The helpers share one
 * game, so their order matters: whatever blocks a start must be put right before the retry.
 * Finding the pearls again shows that the old save was kept and not replaced by a new one.
 */
#include <gmock/gmock.h>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/assets/zip_archive.h"
#include "engine/audio/audio.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "game/app/installers.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/model/active_content.h"
#include "game/model/downloaded_content.h"
#include "game/model/game_events.h"
#include "game/model/game_host.h"
#include "game/model/offline_progress_info.h"
#include "game/model/scene_names.h"
#include "game/rewards/trunk_rewards.h"
#include "game/services/ab_group_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/background_music.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/local_save.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Published and withdrawn under this same path, so that withdrawing undoes exactly the bad archive
// a test put up.
constexpr const char* kMainGameArchive = "dev/1.0/game_data/main_game.zip";

class GameStart : public testing::Test {
 protected:
  // Resolved anew on each call and not kept, so that after a switch of content it asks the game as
  // it then stands.
  cranwork::CurrencyManager& currencies() { return game.Resolve<cranwork::CurrencyManager>(); }
  double Pearls() { return currencies().GetCurrencyAmount("hard_currency"); }

  /// Starts, and leaves a save that can be told from a new one.
  void StartWithProgress() {
    game.Start();
    currencies().SetCurrencyAmount("hard_currency", 777);
    // The game runs on for a second after the change, because callers quit or break things next
    // and count on the 777 being saved.
    game.Run("wait 1");
  }

  // The content is named before the init scene loads, since the load that follows is the one to
  // pick it up. Naming main_game again gives a second start of the same content.
  void SwitchTo(const std::string& contentId) {
    game.Resolve<ActiveContent>().contentToLoad = contentId;
    game.app().scenes().Load(kInitScene);
    game.Start();
  }

  // A failed start reaches the test as an Error thrown by Start, with the popup's words in its
  // message. A start that succeeds fails this check.
  void ExpectRetryPopup() {
    EXPECT_THAT([&] { game.Start(); }, testing::ThrowsMessage<Error>(HasSubstr("The lamps won't light")));
  }

  // Call it only once the cause of the failure is gone, because the second Start must get through.
  void Retry() {
    game.Run("until node confirm");
    game.Run("tap confirm");
    game.Start();
  }

  // The file exists only after a start has put the save out of use, so its absence tells that the
  // failure was not blamed on the save.
  bool IsASaveSetAside() const { return std::filesystem::exists(game.dataFolder() / "_gamesave.failed"); }

  TestGame game;
};

TEST_F(GameStart, AnnouncesItsStepsAndANewStageOnce) {
  std::vector<std::string> heard;
  Lifetime lifetime;
  // Launched on its own first, because the signal bus must exist, and be listened to, before the
  // first step of the start ends.
  game.Launch();
  SignalBus& signals = game.app().signalBus();
  lifetime += signals.Subscribe<OnMainInitializingSignal>([&](const auto& step) {
    // A step is noted when it ends and not when it begins, so each appears once, in the order of
    // completion.
    if (step.action == "End") heard.emplace_back(step.operation);
  });
  // The event manager is taken from the container that the signal carries, early enough to hear
  // the stage's own events. The handler runs again on the second start and subscribes there too.
  lifetime += signals.Subscribe<OnFrameworkBoundSignal>([&](const OnFrameworkBoundSignal& bound) {
    auto& events = bound.container.Resolve<cranwork::IEventManager>();
    lifetime += events.Subscribe<OrvikNewStagePlayerEvent>([&] { heard.emplace_back("new"); });
    lifetime += events.Subscribe<OrvikStageInitializedEvent>([&] { heard.emplace_back("ready"); });
  });

  game.Start();
  // Taking the list out with exchange leaves it empty, so that the check after the switch sees the
  // second start alone.
  EXPECT_THAT(std::exchange(heard, {}), ElementsAre("Init", "LoadGameData", "LoadContent", "LoadStageGameData",
                                                    "ExtraBinding", "new", "ready", "LoadGameScene"));
  EXPECT_EQ(game.State()["stage"], "stage_001");
  EXPECT_TRUE(currencies().GetCurrency("generator_card_01")->available());
  EXPECT_FALSE(currencies().GetCurrency("generator_card_04")->available());

  // The stage is already under way in the save, so this start makes it ready without announcing it
  // as new.
  SwitchTo("main_game");
  EXPECT_THAT(heard, testing::AllOf(testing::Contains("ready"), testing::Not(testing::Contains("new"))));
  EXPECT_THAT(game.log.errors, IsEmpty());
}

TEST_F(GameStart, TheNextStageStartsFromAFreshLoadThatLosesNothing) {
  game.Start();
  game.Resolve<cranwork::Content>().AdvanceStage();
  // Nothing runs between this change and the switch, so the switch itself has to carry the amount
  // over.
  currencies().SetCurrencyAmount("hard_currency", 777);
  SwitchTo("main_game");

  EXPECT_EQ(game.State()["stage"], "stage_002");
  EXPECT_EQ(Pearls(), 777);
  // The index counts from 0, so stage_002 is 1.
  EXPECT_EQ(game.app().preferences().GetInt("main_current_stage_index"), 1);
  EXPECT_TRUE(currencies().GetCurrency("generator_card_04")->available());
}

TEST_F(GameStart, TheMarshIsHeardFromTheFirstScreenOnAndOnlyOnce) {
  game.Launch();
  // A tenth of a second in, before Start has taken the game to its main scene, the sound must
  // already loop.
  game.Run("wait 0.1");
  EXPECT_TRUE(game.app().audio().IsLooping(AudioManager::kEnvironmentSound));
  game.Start();
  EXPECT_EQ(game.app().audio().switchValue("scene"), "game");
  game.Resolve<IGameHost>().Reload();
  game.Run("until scene Loading");
  game.Run("start");
  // Counted from the root after a reload and a second start: a player made by each start would
  // give 2 here.
  EXPECT_EQ(game.app().scenes().root().FindAllInChildren<BackgroundMusic>().size(), 1u);
}

TEST_F(GameStart, NothingIsWrittenAfterAWipe) {
  StartWithProgress();
  // Saving stops before the wipe. Otherwise a save made during the reload could write
  // main_game.json back.
  game.Resolve<IGameHost>().StopSaving();
  ResetUserLocally(game.app());
  game.Resolve<IGameHost>().Reload();
  game.Run("until scene Loading");
  EXPECT_FALSE(std::filesystem::exists(LocalSaveFolder(game.app()) / "main_game.json"));
}

TEST_F(GameStart, CountsWhatAutomatedGeneratorsEarnedWhileAway) {
  game.Start();
  game.Run("away 100");
  // Nothing is automated yet, so 100 seconds away earn nothing worth a screen.
  EXPECT_FALSE(game.Resolve<OfflineProgressInfo>().showProfitScreen);

  const auto generator = game.Resolve<cranwork::Content>().currentStage()->generatorEntities().front();
  currencies().SetCurrencyAmount("idle_currency", 1000);
  currencies().AddCurrencyAmount("character_card_01a", 1);
  generator->Buy();
  generator->Automate();
  // Read after the purchase, so that its cost does not lower the sum earned.
  const double before = currencies().GetCurrencyAmount("idle_currency");
  game.Run("away 3600");

  const auto& offline = game.Resolve<OfflineProgressInfo>();
  const double earned = currencies().GetCurrencyAmount("idle_currency") - before;
  EXPECT_GT(earned, 0);
  // The generator goes on earning in these five seconds, yet the quantity must stay what the
  // absence alone brought. That is why earned is worked out before the wait.
  game.Run("wait 5");
  EXPECT_EQ(offline.quantity(), earned);
  EXPECT_NEAR(offline.offlineTimestamp(), 3600 * kSecond, kSecond);
}

TEST_F(GameStart, ADamagedCacheIsFetchedAgainAndTheSaveKept) {
  StartWithProgress();
  // The path is worked out while the game still runs, as its services are needed to find it.
  const Path file =
      game.Resolve<CacheManager>().MountFilePath(game.Resolve<DownloadedContent>().contentPath["stage_001"]);
  game.Quit();
  WriteFile(file, "{broken");

  game.Start();
  EXPECT_EQ(Pearls(), 777);
  EXPECT_FALSE(IsASaveSetAside());
}

TEST_F(GameStart, BadDataOnTheServerEndsInTheRetryPopupWithTheSaveKept) {
  StartWithProgress();
  game.Quit();
  game.server().Publish(kMainGameArchive, WriteZip({{"main_game.json", R"({"IContentData": [{"$type": "New"}]})"}}));
  ExpectRetryPopup();
  // Bad data from the server does not count as a failed attempt at loading the save.
  EXPECT_EQ(GetLoadingAttempts(game.app().preferences()), 0);

  game.server().Withdraw(kMainGameArchive);
  Retry();
  EXPECT_EQ(Pearls(), 777);
}

// A stage that the content lacks damages the record that names it, and no more: the start goes on with the rest of the
// save in place.
TEST_F(GameStart, ASaveThatNamesAStageThatIsGoneKeepsTheRestInPlace) {
  StartWithProgress();
  const Path file = LocalSaveFolder(game.app()) / "main_game.json";
  game.Quit();
  // The whole file is replaced and holds no pearls, so the 777 found below come from elsewhere in
  // the save.
  WriteFile(file, R"({"_hasStarted": true, "_currentStageId": "stage_999"})");

  game.Start();
  EXPECT_EQ(game.State()["stage"], "stage_001");
  EXPECT_EQ(Pearls(), 777);
  EXPECT_FALSE(IsASaveSetAside());
  EXPECT_EQ(GetLoadingAttempts(game.app().preferences()), 0);
}

TEST_F(GameStart, AFailureWhileTheSceneIsSetUpEndsInTheRetryPopup) {
  StartWithProgress();
  game.Launch();
  // Defining the scene again replaces its installer, so the start fails late, after the content
  // has loaded. The real installer has to be back before the retry.
  game.app().scenes().Define(kGameScene, "scenes/game", [](Container&) { throw Error("Out of lamp oil"); });
  ExpectRetryPopup();

  game.app().scenes().Define(kGameScene, "scenes/game", InstallGameScene);
  Retry();
  EXPECT_EQ(Pearls(), 777);
}

TEST_F(GameStart, ABrokenEventFallsBackToTheMainGame) {
  StartWithProgress();
  // No such content exists. The start ends in the main game without a popup, and the save is
  // untouched.
  SwitchTo("event_that_is_gone");
  EXPECT_EQ(game.State()["content"], "main_game");
  EXPECT_EQ(Pearls(), 777);
  EXPECT_FALSE(IsASaveSetAside());
}

// Each event that ships is played from the data that the stand-in serves, and all that it names is there.
TEST_F(GameStart, EveryShippedEventStartsWhole) {
  // Editions that run whatever the server's clock says.
  game.server().Publish("backend/events.json", R"([
    {"Id": 1, "Content": "event_001", "StartDate": "2000-01-01T00:00:00Z", "Duration": 1000000, "Deleted": false,
     "Leaderboards": []},
    {"Id": 2, "Content": "event_mi01", "StartDate": "2000-01-01T00:00:00Z", "Duration": 1000000, "Deleted": false,
     "Leaderboards": []}])");
  StartWithProgress();
  for (const std::string id : {"event_local", "event_001", "event_mi01"}) {
    SCOPED_TRACE(id);
    SwitchTo(id);
    // Asserted first, because an event that fails to load falls back to the main game, and the
    // cast to EventContent below would then throw.
    ASSERT_EQ(game.State()["content"], id);
    const auto& staticData = game.Resolve<cranwork::IStaticDataManager>();
    const auto& event = dynamic_cast<const cranwork::EventContent&>(game.Resolve<cranwork::Content>());
    const auto& settings = event.eventSettings().eventSettingsData();
    EXPECT_EQ(settings._claimInContentId, "main_game");
    ASSERT_EQ(settings._milestoneRewards.size(), event.milestones().size());
    auto& rewards = game.Resolve<cranwork::RewardManager>();
    for (const auto& milestone : event.milestones()) {
      // Currencies carry the event's id in front: event_001 counts its milestones in
      // event_001_idle_currency.
      EXPECT_EQ(milestone->milestoneData()._currencyId, id + "_idle_currency");
      const std::string rewardId = settings.GetMappedRewardId(milestone->staticDataId());
      const auto reward = rewards.GetReward(rewardId);
      ASSERT_TRUE(reward) << milestone->staticDataId();
      EXPECT_FALSE(reward->CalculateRewards(0).empty());
      // The milestone panel shows it as a card, and the collect pays it: both know only an amount of a currency.
      EXPECT_TRUE(staticData.GetData<EventCurrencyRewardData>(rewardId)) << rewardId;
    }
    const auto& stage = *event.currentStage();
    EXPECT_GE(stage.generatorEntities().size(), 3u);
    EXPECT_LE(stage.generatorEntities().size(), 5u);
    EXPECT_EQ(event.collectorEntities().size(), 1u);
    for (const char* currency : {"_idle_currency", "_soft_currency"}) {
      EXPECT_TRUE(staticData.HasData<cranwork::CurrencyData>(id + currency));
    }
    int tiers = 0;
    for (const auto& tier : staticData.GetAllData<LeaderboardRewardsData>()) {
      // The records cover more than one content, so those of others are passed over before
      // counting.
      if (tier->contentId != id) continue;
      ++tiers;
      for (const std::string& reward : tier->rewardIds) EXPECT_TRUE(rewards.GetReward(reward)) << reward;
    }
    EXPECT_EQ(tiers, 3);
  }
}

TEST_F(GameStart, AForcedGroupHoldsOnlyWhileItIsSwitchedOn) {
  game.Start();
  auto& groups = game.Resolve<ABGroupManager>();
  // The name is given with a space in front and one inside, and a capital. The suffix below drops
  // the spaces and lowers the case, giving _groupb.
  groups.SetABGroupOnPrefs(" Group B");
  // Storing a name alone changes nothing: the group counts only once the override is switched on.
  EXPECT_EQ(groups.GetABGroupFileSuffix(), "");
  EXPECT_EQ(groups.GetABGroupToDisplay(/*showDefault=*/false), "");
  EXPECT_EQ(groups.GetABGroupToDisplay(/*showDefault=*/true), ":default");

  groups.SetIsOverridenOnPrefs(true);
  EXPECT_EQ(groups.GetABGroupFileSuffix(), "_groupb");
}

}  // namespace
}  // namespace qf::game
