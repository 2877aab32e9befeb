#include "game/live_events/event_screens.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "base/format.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/runtime/dependency_container.h"
#include "engine/application.h"
#include "engine/assets/assets.h"
#include "engine/assets/zip_archive.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "game/account/set_nickname_screen.h"
#include "game/live_events/content_event_manager.h"
#include "game/live_events/event_reward_screen.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/live_events/ui_leaderboard_screen.h"
#include "game/model/active_content.h"
#include "game/model/game_signals.h"
#include "game/save/save_game_listener.h"
#include "game/services/device_prefs.h"
#include "game/services/i18n.h"
#include "game/services/live_events_service.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "server/server.h"
#include "support/test_game.h"
#include "veltrane/resources/attributes.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

using server::Fault;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kEdition = 7;

/// A small live event, "event_fixture", of one stall with its own glow, which borrows the main game's art: three
/// milestones that pay acorns (of a record whose range reaches below the 40 that the screens show), a character's
/// cards and pearls in the main game, and a board whose first place wins
/// 100 pearls, places 2 and 3 win 50 and places 4 to 10 win 20.
constexpr const char* kFixtureRecords = R"({
  "IContentData": [
    {"$type": "EventContentData", "_id": "event_fixture", "_stageIds": ["event_fixture_stage"],
     "_milestoneDataIds": ["fixture_m1", "fixture_m2", "fixture_m3"],
     "_startingCurrencyAmounts": [{"currencyId": "event_fixture_idle_currency", "currencyAmount": 5}]}],
  "IContentResourcesData": [
    {"$type": "ContentResourcesData", "_id": "event_fixture", "_soundtrackResource": "music_ingame",
     "_loadingScreenBackground": "loading_background", "_worldCameraColor": "#2b3596",
     "_bottomMapResource": "bmap_default", "_topMapResource": "tmap_default"}],
  "ICurrencyData": [
    {"$type": "OrvikCurrencyData", "_id": "event_fixture_idle_currency", "_resource": "glow",
     "_tagIds": ["tag_idle_currency"], "_isContentSpecific": true, "_defaultAvailable": true}],
  "IStageData": [
    {"$type": "OrvikStageData", "_id": "event_fixture_stage", "_storeId": "store_001",
     "_startCurrencyId": "event_fixture_idle_currency", "_startCurrencyAmount": 5,
     "_generatorEntityIds": ["event_fixture_generator_01"], "_numberOfGoalsRequired": 0, "_goalDataSequences": []}],
  "IRewardData": [
    {"$type": "EventCurrencyRewardData", "_id": "fixture_prize_acorns", "_currencyId": "soft_currency", "_min": 10, "_max": 40},
    {"$type": "EventCurrencyRewardData", "_id": "fixture_prize_cards", "_currencyId": "character_card_e1", "_min": 3, "_max": 3},
    {"$type": "EventCurrencyRewardData", "_id": "fixture_prize_pearls", "_currencyId": "hard_currency", "_min": 25, "_max": 25},
    {"$type": "CurrencyRewardData", "_id": "fixture_board_gold", "_currencyId": "hard_currency", "_min": 100, "_max": 100},
    {"$type": "CurrencyRewardData", "_id": "fixture_board_silver", "_currencyId": "hard_currency", "_min": 50, "_max": 50},
    {"$type": "CurrencyRewardData", "_id": "fixture_board_bronze", "_currencyId": "hard_currency", "_min": 20, "_max": 20}],
  "IMilestoneData": [
    {"$type": "MilestoneData", "_id": "fixture_m1", "_currencyId": "event_fixture_idle_currency", "_targetAmount": 100, "_rewardId": "fixture_prize_acorns"},
    {"$type": "MilestoneData", "_id": "fixture_m2", "_currencyId": "event_fixture_idle_currency", "_targetAmount": 500, "_rewardId": "fixture_prize_cards"},
    {"$type": "MilestoneData", "_id": "fixture_m3", "_currencyId": "event_fixture_idle_currency", "_targetAmount": 2000, "_rewardId": "fixture_prize_pearls"}],
  "IEventSettingsData": [
    {"$type": "OrvikEventSettingsData", "_id": "event_fixture_settings", "_eventContentId": "event_fixture",
     "_claimInContentId": "main_game", "_eventDurationInSeconds": 28800,
     "_milestoneRewards": [{"_milestoneId": "fixture_m1", "_rewardId": "fixture_prize_acorns"},
                           {"_milestoneId": "fixture_m2", "_rewardId": "fixture_prize_cards"},
                           {"_milestoneId": "fixture_m3", "_rewardId": "fixture_prize_pearls"}]}],
  "ILeaderboardRewardsData": [
    {"$type": "LeaderboardRewardsData", "_id": "fixture_board_1", "contentId": "event_fixture", "resource": "PlayersListGold", "position": 1, "rewardIds": ["fixture_board_gold"]},
    {"$type": "LeaderboardRewardsData", "_id": "fixture_board_2", "contentId": "event_fixture", "resource": "PlayersListSilver", "position": 3, "rewardIds": ["fixture_board_silver"]},
    {"$type": "LeaderboardRewardsData", "_id": "fixture_board_3", "contentId": "event_fixture", "resource": "PlayersListBronze", "position": 10, "rewardIds": ["fixture_board_bronze"]}]
})";

constexpr const char* kFixtureStage = R"({
  "IGeneratorBalanceData": [
    {"$type": "GeneratorBalanceData", "_id": "event_fixture_balance_01", "_costToBuy": 5,
     "_buyCurrencyId": "event_fixture_idle_currency", "_baseGeneratorUnitCost": 4, "_rampingCoefficient": 1.15,
     "_generatorUnitCurrencyId": "event_fixture_idle_currency", "_basePayout": 1, "_baseDurationInSeconds": 2,
     "_payoutCurrencyId": "event_fixture_idle_currency", "_costToAutomate": 30,
     "_automateCurrencyId": "event_fixture_idle_currency"}],
  "IGeneratorEntityData": [
    {"$type": "GeneratorEntityData", "_id": "event_fixture_generator_01", "_generatorDataId": "generator_01",
     "_generatorUnitTargetSequenceId": "unit_targets", "_generatorBalanceId": "event_fixture_balance_01"}]
})";

class FixedAttribute final : public ISyncedPlayerAttribute {
 public:
  std::optional<veltrane::AttributeItem> GetAttributeItem() override { return item; }
  veltrane::AttributeItem item;
};

class EventScreens : public testing::Test {
 protected:
  EventScreens() {
    game.server().Publish("remote_settings.json", R"({"min_stage_to_show_event": 1, "time_to_check_for_new_events": 30,
                                                      "event_leaderboard_reward_enabled": true})");
    game.server().Publish(
        "dev/1.0/game_data/event_fixture.zip",
        WriteZip({{"event_fixture.json", kFixtureRecords}, {"event_fixture_stage.json", kFixtureStage}}));
    Json::Object edition{{"Id", kEdition},
                         {"Content", "event_fixture"},
                         {"StartDate", ToIso8601(game.clock().UtcNow() - kHour)},
                         {"Duration", 8}};
    edition.emplace_back(
        "Leaderboards",
        Json::Array{Json::Object{{"Name", "main"},
                                 {"Capacity", 30},
                                 {"AttributeNames", Json::Array{"attributes_timestamp", "currency_per_second",
                                                                "currency_amount", "boost_milliseconds_remaining"}}}});
    game.server().Publish("backend/events.json", Json(Json::Array{edition}).Dump());
    game.Start();
    Poll();
  }

  void Poll() {
    auto& manager = *game.Find<ContentEventManager>();
    manager.CheckServerNow();
    for (int second = 0; second < 20 && manager.isCheckingServer(); ++second) game.Run("wait 0.5");
  }

  veltrane::Event Edition() { return *game.Resolve<OrvikPlayerEventsService>().GetEventByEdition(kEdition); }
  cranwork::EventSettings& Settings() {
    return *game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::EventContentService>().GetEventSettings(
        "event_fixture");
  }
  double Amount(std::string_view currency) {
    return game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::CurrencyManager>().GetCurrencyAmount(
        currency);
  }
  veltrane::VeltraneSDK& sdk() { return game.Resolve<veltrane::VeltraneSDK>(); }
  ScreenManager& screens() { return game.Resolve<ScreenManager>(); }
  std::string TextAt(std::string_view path) {
    return Handle<Text>(game.app().scenes().root().Find(path)->Get<Text>())->text();
  }

  /// The family's numbers of the edition, synced with the save, so that the board holds it among thirty.
  void SyncScore(double amount) {
    auto& listener = game.Resolve<SaveGameListener>();
    for (const auto& [suffix, value] :
         std::vector<std::pair<std::string, double>>{{"attributes_timestamp", double(game.clock().UtcNow())},
                                                     {"currency_per_second", 0},
                                                     {"currency_amount", amount},
                                                     {"boost_milliseconds_remaining", 0}}) {
      auto attribute = std::make_shared<FixedAttribute>();
      attribute->item = {.name = Format("event_fixture.{0}.{1}", kEdition, suffix), .value = value};
      listener.AddSyncedAttribute(attribute);
    }
    listener.ForceSyncSaveProgress();
    game.Run("wait 2");
  }

  /// The family joined the edition, reached its first two milestones, and the edition then ran out.
  void PlayAndEnd(double eventAcorns) {
    game.Resolve<OrvikPlayerEventsService>().StartEvent(Edition());
    game.Resolve<LeaderboardManager>().SetPlayerLeaderboardKey("7-main-1");
    game.Resolve<PrefsManager>().Set("event_fixturesoft_currency", static_cast<int>(eventAcorns));
    game.Run("away 28800");
    EndWithTwoMilestones();
  }

  /// As the event leaves its settings when the family comes back from it.
  void EndWithTwoMilestones(int reached = 2) {
    auto& settings = Settings();
    const Millis end = Edition().EndDate().millis();
    settings.StartEvent(end - 8 * kHour);
    settings.SetMilestoneCompletionTime("fixture_m1", end - 2 * kHour);
    if (reached > 1) settings.SetMilestoneCompletionTime("fixture_m2", end - kHour);
    settings.EndEvent(end);
  }

  void OpenEvent() {
    game.Resolve<game::EventScreens>().ShowEvent(Edition());
    game.Run("wait 2");
  }

  TestGame game;
};

TEST_F(EventScreens, ARunningEventShowsEveryPrizeAndJoinsOnceBeforeEntering) {
  // The starter event lives on the device alone; an edition of the back end is joined there all the same.
  game.Resolve<OrvikPlayerEventsService>().StartStarterEvent("event_starter", 8);
  // A board names the family: without a nickname it is asked for one first.
  OpenEvent();
  game.Run("tap EventRewardScreen/confirm");
  EXPECT_TRUE(screens().IsShown<SetNicknameScreen>());
  screens().Hide<SetNicknameScreen>();
  Lifetime lifetime;
  sdk().player().UpdateNickname(lifetime, "Tobin");
  game.Run("wait 1");
  auto& screen = screens().GetScreen<EventRewardScreen>();
  ASSERT_TRUE(screen.IsShown());
  EXPECT_EQ(game.app().scenes().root().Find("milestoneCards")->children().size(), 3u);
  EXPECT_THAT(TextAt("EventRewardScreen/subtitle"), HasSubstr("Ends in"));

  int joins = 0;
  Lifetime joined;
  joined += game.app().signalBus().Subscribe<OnLeaderboardJoinedSignal>([&](const auto&) { ++joins; });
  game.Run("tap EventRewardScreen/confirm");
  game.Run("tap EventRewardScreen/confirm");
  game.Run("wait 3");
  game.Run("until scene Game");
  EXPECT_EQ(game.State()["content"].Dump(), "\"event_fixture\"");
  EXPECT_EQ(joins, 1);
  EXPECT_EQ(std::ranges::count(game.server().TakeRequestLog(), Format("PUT /api/eventplayers/{0}/players", kEdition)),
            1);
  EXPECT_FALSE(game.Resolve<LeaderboardManager>().GetPlayerLeaderboardKey().empty());
  EXPECT_THAT(game.Resolve<OrvikPlayerEventsService>().PlayerEventEditions(), ElementsAre(kEdition));
}

// A family without a name is asked for one; "To the event" then takes it in.
TEST_F(EventScreens, ANewNameLeadsOnIntoTheEvent) {
  OpenEvent();
  game.Run("tap EventRewardScreen/confirm");
  game.Run("until screen SetNicknameScreen");
  game.Run("tap SetNicknameScreen/name");
  game.Run("type Tobin");
  game.Run("tap SetNicknameScreen/confirm");
  game.Run("until screen GenericScreen");
  game.Run("tap GenericScreen/confirm");
  game.Run("wait 3");
  game.Run("until scene Game");
  EXPECT_EQ(game.State()["content"].Dump(), "\"event_fixture\"");
}

TEST_F(EventScreens, TheOverScreenCollectsOnceAndThenCloses) {
  SyncScore(1e9);
  // A quarter of which is 250.75 acorns: the whole ones are shown, and paid.
  PlayAndEnd(1003);
  const double acorns = Amount("soft_currency");
  const double pearls = Amount("hard_currency");
  const double cards = Amount("character_card_e1");
  OpenEvent();
  auto& screen = screens().GetScreen<EventRewardScreen>();
  ASSERT_TRUE(screen.IsShown());
  EXPECT_FALSE(screen.AllowHideUsingEscape()) << "the back key does not close it before the prizes are collected";
  EXPECT_EQ(game.app().scenes().root().Find("milestoneCards")->children().size(), 2u);
  EXPECT_EQ(game.app().scenes().root().Find("milestoneCards")->children().front()->Get<CardView>()->data().amountWon,
            "x40")
      << "what the collect below pays";
  EXPECT_EQ(game.app().scenes().root().Find("bonusCard")->Get<CardView>()->data().amountWon, "x250");
  EXPECT_EQ(TextAt("EventRewardScreen/bonusText"), "Your event acorns, turned into town acorns");
  // An event that names its own currency says which.
  Json texts = Json::Parse(game.app().assets().Read(I18N::kBuiltInTexts).value());
  texts.Set("currency.event_fixture_soft_currency.name", "Glow Drops");
  game.Resolve<I18N>().Deserialize(texts, texts);
  OpenEvent();
  EXPECT_EQ(TextAt("EventRewardScreen/bonusText"), "Your Glow Drops, turned into town acorns");
  EXPECT_EQ(game.app().scenes().root().Find("boardCards")->children().size(), 1u);
  EXPECT_FALSE(game.app().scenes().root().Find("nextMilestone")->activeSelf()) << "pearls are not sold for pearls";
  EXPECT_TRUE(game.app().scenes().root().Find("EventRewardScreen/results")->activeSelf());
  EXPECT_FALSE(game.app().scenes().root().Find("EventRewardScreen/boardTab")->activeSelf())
      << "the main game's tab holds no board";

  // Its ranking steps it aside, and it comes back when the ranking closes.
  game.Run("tap EventRewardScreen/results");
  game.Run("wait 1");
  EXPECT_TRUE(screens().IsShown<UILeaderboardScreen>());
  EXPECT_FALSE(screens().IsShown<EventRewardScreen>());
  screens().Hide<UILeaderboardScreen>();
  game.Run("wait 2");
  ASSERT_TRUE(screen.IsShown());

  int claims = 0;
  Lifetime lifetime;
  lifetime += game.app().signalBus().Subscribe<OnClaimRewardsEventSignal>([&](const auto&) { ++claims; });
  // A second collect, from another showing of the screen, while the first waits for the back end, is not sent.
  game.server().Inject({.route = "PUT /api/players/updateplayer", .kind = Fault::Kind::Stall});
  (void)game.server().TakeRequestLog();
  screen.GotItButton().Click();
  game.Run("wait 1");
  game.Resolve<game::EventScreens>().ShowEvent(Edition());
  game.Run("wait 2");
  screen.GotItButton().Click();
  game.Run("wait 1");
  EXPECT_EQ(std::ranges::count(game.server().TakeRequestLog(), "PUT /api/players/updateplayer"), 1);

  // Killed meanwhile, it has paid nothing, and collects once when it is back.
  game.Kill();
  game.server().ClearFaults();
  game.Start();
  Poll();
  EXPECT_DOUBLE_EQ(Amount("soft_currency"), acorns);
  EXPECT_THAT(game.Resolve<OrvikPlayerEventsService>().PlayerEventEditions(), ElementsAre(kEdition));
  lifetime += game.app().signalBus().Subscribe<OnClaimRewardsEventSignal>([&](const auto&) { ++claims; });
  EndWithTwoMilestones();
  OpenEvent();
  game.Run("tap EventRewardScreen/gotIt");
  game.Run("wait 2");
  EXPECT_EQ(claims, 1);
  EXPECT_DOUBLE_EQ(Amount("soft_currency"), acorns + 40 + 250);
  EXPECT_DOUBLE_EQ(Amount("character_card_e1"), cards + 3);
  EXPECT_DOUBLE_EQ(Amount("hard_currency"), pearls + 100);
  EXPECT_FALSE(screens().IsShown<EventRewardScreen>());
  EXPECT_TRUE(game.Resolve<OrvikPlayerEventsService>().PlayerEventEditions().empty());

  game.Restart();
  EXPECT_DOUBLE_EQ(Amount("soft_currency"), acorns + 40 + 250);
  EXPECT_DOUBLE_EQ(Amount("hard_currency"), pearls + 100);
}

/// A moment of the collect at which the game is killed.
struct CollectStep {
  const char* name;
  /// What the back end does with the collect's update.
  std::optional<Fault::Kind> fault;
};

void PrintTo(const CollectStep& step, std::ostream* out) { *out << step.name; }

class KilledWhileCollecting : public EventScreens, public testing::WithParamInterface<CollectStep> {};

// A kill as the collect's answer is lost, or right after the prizes have been paid, before anything else is written:
// back again, every prize is paid exactly once.
TEST_P(KilledWhileCollecting, PaysEachPrizeOnce) {
  const CollectStep& step = GetParam();
  SyncScore(1e9);
  PlayAndEnd(1000);
  const double acorns = Amount("soft_currency");
  const double pearls = Amount("hard_currency");
  if (step.fault) game.server().Inject({.route = "PUT /api/players/updateplayer", .kind = *step.fault, .times = 1});
  OpenEvent();
  game.Run("tap EventRewardScreen/gotIt");
  for (int frame = 0; frame < 600 && screens().IsShown<EventRewardScreen>(); ++frame) game.driver().WaitFrames(1);
  game.Kill();
  game.server().ClearFaults();
  game.Start();
  Poll();
  if (!game.Resolve<OrvikPlayerEventsService>().PlayerEventEditions().empty()) {
    EXPECT_DOUBLE_EQ(Amount("soft_currency"), acorns);
    EndWithTwoMilestones();
    OpenEvent();
    game.Run("tap EventRewardScreen/gotIt");
    game.Run("wait 2");
  }
  EXPECT_DOUBLE_EQ(Amount("soft_currency"), acorns + 40 + 250);
  EXPECT_DOUBLE_EQ(Amount("hard_currency"), pearls + 100);
  EXPECT_TRUE(game.Resolve<OrvikPlayerEventsService>().PlayerEventEditions().empty());
  game.Restart();
  EXPECT_DOUBLE_EQ(Amount("soft_currency"), acorns + 40 + 250);
  EXPECT_DOUBLE_EQ(Amount("hard_currency"), pearls + 100);
  std::erase_if(game.log.errors, [](const std::string& line) {
    return line.starts_with("WebRequest returned") || line.find("OnUpdatePlayerError") != std::string::npos;
  });
}

INSTANTIATE_TEST_SUITE_P(At, KilledWhileCollecting,
                         testing::Values(CollectStep{"AnswerLost", Fault::Kind::LoseAnswer},
                                         CollectStep{"JustPaid", std::nullopt}),
                         testing::PrintToStringParamName());

TEST_F(EventScreens, ABoardThatCannotBeReadKeepsItsPrizesForTheNextCollect) {
  SyncScore(1e9);
  PlayAndEnd(0);
  const double pearls = Amount("hard_currency");
  game.server().Inject({.route = Format("GET /api/events/{0}/leaderboards", kEdition), .kind = Fault::Kind::Fail});
  OpenEvent();
  game.Run("tap EventRewardScreen/gotIt");
  game.Run("wait 2");
  EXPECT_FALSE(screens().IsShown<EventRewardScreen>()) << "the over screen closes on a failure too";
  ASSERT_TRUE(screens().IsShown<GenericScreen>());
  EXPECT_EQ(screens().GetScreen<GenericScreen>().title(), "screen.generic.event_button_title");
  EXPECT_DOUBLE_EQ(Amount("hard_currency"), pearls);
  EXPECT_THAT(game.Resolve<OrvikPlayerEventsService>().PlayerEventEditions(), ElementsAre(kEdition));
  EXPECT_EQ(game.Resolve<LeaderboardManager>().GetPlayerLeaderboardKey(), "7-main-1");
  game.Run("tap GenericScreen/confirm");

  game.server().ClearFaults();
  OpenEvent();
  game.Run("tap EventRewardScreen/gotIt");
  game.Run("wait 2");
  EXPECT_DOUBLE_EQ(Amount("hard_currency"), pearls + 100);
  EXPECT_TRUE(game.Resolve<OrvikPlayerEventsService>().PlayerEventEditions().empty());
}

TEST_F(EventScreens, TheBoardRanksTheFamilyAmongItsRivalsAndShowsNamesAsTyped) {
  Lifetime lifetime;
  const auto named = sdk().player().UpdateNickname(lifetime, "Tobin");
  ASSERT_TRUE(game.Await(named) && named.succeeded());
  SyncScore(1e9);
  game.Resolve<OrvikPlayerEventsService>().StartEvent(Edition());
  screens().Open<UILeaderboardScreen>();
  game.Run("wait 2");
  std::vector<std::string> ranks;
  for (Node* block : game.app().scenes().root().Find("UILeaderboardScreen/blocks")->children()) {
    if (block->activeSelf()) ranks.push_back(Handle<Text>(block->Find("rank")->Get<Text>())->text());
  }
  // Outside the event the board is one list; its tiers, read with the event's data, pay the places.
  EXPECT_THAT(ranks, ElementsAre("Rank 1+"));
  std::vector<int> tiers;
  const veltrane::Event edition = Edition();
  for (const auto& tier : game.Resolve<LeaderboardManager>().GetLeaderboardRewards(&edition))
    tiers.push_back(tier->data().position);
  EXPECT_THAT(tiers, ElementsAre(1, 3, 10));
  auto& list = *game.app().scenes().root().Find("UILeaderboardScreen/blocks")->children().front()->Find("rows");
  ASSERT_EQ(list.children().size(), 30u) << "the family among its rivals";
  EXPECT_EQ(Handle<Text>(list.children().front()->Find("name")->Get<Text>())->text(), "Tobin");
  EXPECT_EQ(game.Resolve<LeaderboardManager>().GetPlayerPosition(), 1);
  // The crew's title is a title, whatever the group's key.
  EXPECT_EQ(Handle<Text>(game.app().scenes().root().Find("UILeaderboardScreen/crewTitle")->Get<Text>())->text(),
            "Your group");

  // Whatever a name holds is shown as typed.
  auto& row = Template::Named(game.app(), "screens/uileaderboardscreen/row")->Instantiate<UILeaderboardItem>(list);
  auto& part = *list.parent()->Get<UILeaderboardPart>();
  row.SetValues("p1", "<b>{0}</b>", 12, false, part);
  const auto& name = *Handle<Text>(row.node().Find("name")->Get<Text>());
  EXPECT_EQ(name.text(), "<b>{0}</b>");
  EXPECT_FALSE(name.format().rich);

  // A row's flag brings the report button beside it; that button asks at once.
  const auto reportButton = [&] { return game.app().scenes().root().Find("UILeaderboardScreen/reportButton"); };
  const auto flag = [&](Node& reported) {
    // Every row is a "row": this one is tapped by a name of its own.
    reported.SetName("reported");
    game.Run("tap " + reported.Find("report")->Path());
    reported.SetName("row");
    EXPECT_TRUE(reportButton()->isActive());
    EXPECT_FALSE(screens().IsShown<GenericScreen>());
  };
  const auto report = [&](Node& reported) {
    flag(reported);
    game.Run("tap UILeaderboardScreen/reportButton");
    EXPECT_FALSE(reportButton()->isActive());
    game.Run("until node GenericScreen/confirm");
    game.Run("tap GenericScreen/confirm");
    game.Run("wait 1");
  };
  const auto reportsSent = [&] {
    const auto log = game.server().TakeRequestLog();
    return std::ranges::count_if(log, [](const std::string& line) { return line.ends_with("/reportname"); });
  };
  // A press elsewhere puts the button away, and asks nothing.
  Node& rival = *list.children()[1];
  flag(rival);
  game.Run("tap UILeaderboardScreen/crewTitle");
  EXPECT_FALSE(reportButton()->isActive());
  EXPECT_FALSE(screens().IsShown<GenericScreen>());
  // So does the list moving away under it, as a mouse's wheel moves it.
  flag(rival);
  auto& scroll = *game.app().scenes().root().Find("UILeaderboardScreen/list")->Get<ScrollView>();
  scroll.SetVerticalNormalizedPosition(0.5f);
  game.Run("wait 0.1");
  EXPECT_FALSE(reportButton()->isActive());
  scroll.SetVerticalNormalizedPosition(1);
  game.Run("wait 0.1");
  // The rivals that fill the board are reported like players: once on this device, and once to the back end.
  std::ignore = reportsSent();
  const std::string rivalName = Handle<Text>(rival.Find("name")->Get<Text>())->text();
  report(rival);
  EXPECT_EQ(reportsSent(), 1);
  EXPECT_FALSE(rival.Find("report")->activeSelf());
  EXPECT_TRUE(game.Resolve<DevicePrefsUtility>().GetBool("has_reported_" + rivalName));
  // One that the back end refuses may be tried again.
  row.SetPosition(1);
  game.Run("wait 1");
  report(row.node());
  EXPECT_TRUE(row.node().Find("report")->activeSelf());
  EXPECT_FALSE(game.Resolve<DevicePrefsUtility>().GetBool("has_reported_<b>{0}</b>"));
  // A dialog that outlives its row reports nothing.
  Node& last = *list.children()[3];
  flag(last);
  game.Run("tap UILeaderboardScreen/reportButton");
  game.Run("until node GenericScreen/confirm");
  const std::string lastName = Handle<Text>(last.Find("name")->Get<Text>())->text();
  screens().Hide<UILeaderboardScreen>();
  game.Run("wait 1");
  if (screens().IsShown<GenericScreen>()) game.Run("tap GenericScreen/confirm");
  game.Run("wait 1");
  EXPECT_FALSE(game.Resolve<DevicePrefsUtility>().GetBool("has_reported_" + lastName));
  screens().Open<UILeaderboardScreen>();
  game.Run("wait 2");

  // A name that may not be shown gets one of the list's: the same for a player, the next one when it is taken.
  const auto& board = screens().GetScreen<UILeaderboardScreen>();
  std::vector<int> used;
  const std::string first = board.GetRandomPlayerName("player-1234567", used);
  std::vector<int> fresh;
  EXPECT_EQ(board.GetRandomPlayerName("x12345y", fresh), first) << "the first five digits seed the draw";
  const std::string taken = board.GetRandomPlayerName("x12345y", used);
  EXPECT_NE(taken, first);
  EXPECT_FALSE(taken.empty());
  EXPECT_EQ(board.GetRandomPlayerName("no-digits", used), "no-digits");
  game.Run("tap UILeaderboardScreen/friendsTab");
  EXPECT_TRUE(game.app().scenes().root().Find("UILeaderboardScreen/friends")->activeSelf());
  EXPECT_FALSE(game.app().scenes().root().Find("UILeaderboardScreen/crew")->activeSelf());
  // Logged out, the tab says what its board is for, beside the way in.
  EXPECT_TRUE(game.app().scenes().root().Find("UILeaderboardScreen/friendsInfo")->isActive());
  EXPECT_TRUE(game.app().scenes().root().Find("UILeaderboardScreen/facebook")->isActive());
}

// A prize tier gives its rows their look: the family's row alone stands out in the tier's colour, each score lies on
// the tier's backing, each place on its picture, and their figures are drawn its way. Its prizes stand between its rank
// and its players, in a strip as high as its cards need.
TEST_F(EventScreens, ATierDrawsItsRowsItsWayAndShowsItsPrizesBeforeItsPlayers) {
  screens().Open<UILeaderboardScreen>();
  game.Run("wait 2");
  Node& blocks = *game.app().scenes().root().Find("UILeaderboardScreen/blocks");
  auto& gold = Template::Named(game.app(), "screens/uileaderboardscreen/players_list_gold")
                   ->Instantiate<UILeaderboardPart>(blocks);
  gold.SetRewardsAndRank({"reward_pearls_few"}, "1");
  const Node& prizes = *gold.node().Find("prizes");
  EXPECT_LT(prizes.siblingIndex(), gold.ContentContainer().siblingIndex());
  EXPECT_TRUE(prizes.activeSelf());
  EXPECT_EQ(gold.node().Find("prizeCards")->children().size(), 1u);
  EXPECT_EQ(gold.node().Find("prizeCards")->ownSize().y, UILeaderboardPart::RewardsHeight(CardViewType::Small));
  EXPECT_EQ(LayoutSettingsOf(*gold.node().Find("prizeList")).minHeight, 200);
  EXPECT_EQ(UILeaderboardPart::RewardsHeight(CardViewType::Medium), 260);
  EXPECT_EQ(UILeaderboardPart::RewardsHeight(CardViewType::Big), 325);

  const auto row = [&](bool isPlayer) -> UILeaderboardItem& {
    auto& made = Template::Named(game.app(), "screens/uileaderboardscreen/row")
                     ->Instantiate<UILeaderboardItem>(gold.ContentContainer());
    made.SetValues(isPlayer ? "me" : "p1", "Sedge", 12, isPlayer, gold);
    return made;
  };
  const auto image = [](const UILeaderboardItem& item, std::string_view path) -> Image& {
    return *Handle<Image>(path.empty() ? item.node().Get<Image>() : item.node().Find(path)->Get<Image>());
  };
  const auto text = [](const UILeaderboardItem& item, std::string_view path) -> const Text& {
    return *Handle<Text>(item.node().Find(path)->Get<Text>());
  };
  const auto& rival = row(false);
  const auto& family = row(true);
  EXPECT_FALSE(image(rival, "").enabled());
  EXPECT_TRUE(image(family, "").enabled());
  EXPECT_EQ(image(family, "").color(), gold.PlayerBackground());
  for (const UILeaderboardItem* each : {&rival, &family}) {
    EXPECT_EQ(image(*each, "scoreBox").color(), *Color::Parse("#FFEFB8"));
    EXPECT_EQ(image(*each, "place/backing").sprite(), gold.PositionSprite());
    EXPECT_EQ(text(*each, "place/label").effects().outlineColor, *Color::Parse("#8A5200"));
    EXPECT_EQ(text(*each, "score").effects().outline, gold.PlayerScoreTextMaterial().outline);
  }
  ASSERT_NE(gold.PositionSprite(), nullptr);
  const auto plain = Template::Named(game.app(), "screens/uileaderboardscreen/players_list_no_reward");
  EXPECT_NE(plain->Instantiate<UILeaderboardPart>(blocks).PositionSprite(), gold.PositionSprite());
}

TEST_F(EventScreens, TheBoardBringsTheFamilysRowToItsMiddleAndItsArrowsLeadBackThere) {
  SyncScore(0);
  game.Resolve<OrvikPlayerEventsService>().StartEvent(Edition());
  const auto rows = [&] {
    return game.app().scenes().root().Find("UILeaderboardScreen/blocks")->children().front()->Find("rows");
  };
  screens().Open<UILeaderboardScreen>();
  game.Run("wait 2");
  // Between the rivals of places 12 and 13, so that the family's row lies well inside the list.
  const double between = (rows()->children()[11]->Get<UILeaderboardItem>()->Score() +
                          rows()->children()[12]->Get<UILeaderboardItem>()->Score()) /
                         2;
  screens().Hide<UILeaderboardScreen>();
  game.Run("wait 1");
  SyncScore(between);
  screens().Open<UILeaderboardScreen>();
  game.Run("wait 2");
  ASSERT_EQ(game.Resolve<LeaderboardManager>().GetPlayerPosition(), 13);
  Node* family = rows()->children()[12];
  ASSERT_TRUE(family->Get<UILeaderboardItem>()->IsPlayer());
  auto& list = *game.app().scenes().root().Find("UILeaderboardScreen/list")->Get<ScrollView>();
  const float centred = list.PositionCentering(*family).y;
  ASSERT_GT(centred, 0.05f);
  ASSERT_LT(centred, 0.95f);
  EXPECT_NEAR(list.verticalNormalizedPosition(), centred, 1e-3f);

  // While the row lies beyond the list's view, the arrow on its side shows; a tap on it brings the row back.
  const auto shown = [&](const char* arrow) {
    return game.app().scenes().root().Find(std::string("UILeaderboardScreen/") + arrow)->isActive();
  };
  EXPECT_FALSE(shown("scrollUp") || shown("scrollDown"));
  for (const auto& [end, arrow, other] :
       {std::tuple{1.0f, "scrollDown", "scrollUp"}, {0.0f, "scrollUp", "scrollDown"}}) {
    list.SetVerticalNormalizedPosition(end);
    game.Run("wait 0.2");
    EXPECT_TRUE(shown(arrow)) << arrow;
    EXPECT_FALSE(shown(other)) << arrow;
    game.Run(std::string("tap UILeaderboardScreen/") + arrow);
    game.Run("wait 1");
    EXPECT_NEAR(list.verticalNormalizedPosition(), centred, 1e-3f) << arrow;
    EXPECT_FALSE(shown("scrollUp") || shown("scrollDown")) << arrow;
  }
  // A little way off, while the row still shows, they stay hidden.
  list.SetVerticalNormalizedPosition(centred + 0.02f);
  game.Run("wait 0.2");
  EXPECT_FALSE(shown("scrollUp") || shown("scrollDown"));
}

TEST_F(EventScreens, InsideTheEventItsHudShowsWhatItOffersAndItsEndLeadsBackToCollect) {
  Lifetime named;
  sdk().player().UpdateNickname(named, "Tobin");
  game.Run("wait 1");
  OpenEvent();
  game.Run("tap EventRewardScreen/confirm");
  game.Run("wait 3");
  game.Run("until scene Game");
  ASSERT_EQ(game.State()["content"].Dump(), "\"event_fixture\"");

  game.Run("tap milestonePanel/info");
  game.Run("wait 1");
  auto& screen = screens().GetScreen<EventRewardScreen>();
  ASSERT_TRUE(screen.IsShown());
  EXPECT_EQ(game.app().scenes().root().Find("milestoneCards")->children().size(), 3u);
  EXPECT_TRUE(screen.AllowHideUsingEscape());
  game.Run("tap EventRewardScreen/gotIt");
  game.Run("wait 1");
  EXPECT_FALSE(screens().IsShown<EventRewardScreen>());

  // Its board is split into its prize tiers.
  game.Run("tap leaderboardTab");
  game.Run("wait 2");
  ASSERT_TRUE(screens().IsShown<UILeaderboardScreen>());
  std::vector<std::string> ranks;
  for (Node* block : game.app().scenes().root().Find("UILeaderboardScreen/blocks")->children()) {
    if (block->activeSelf()) ranks.push_back(Handle<Text>(block->Find("rank")->Get<Text>())->text());
  }
  EXPECT_THAT(ranks, testing::Contains("Rank 1"));
  game.Run("tap homeTab");
  game.Run("wait 1");

  // The family reaches the first milestone.
  game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::CurrencyManager>().AddCurrencyAmount(
      "event_fixture_idle_currency", 150);
  game.Run("wait 1");

  // Its time runs out: the over screen has nothing to collect here, and leads back to the main game.
  game.Run("away 28800");
  int leaving = 0;
  Lifetime lifetime;
  lifetime += game.app().signalBus().Subscribe<OnLeavingEventSignal>([&](const auto&) { ++leaving; });
  game.app().signalBus().Fire(OnEndEventSignal{});
  game.Run("wait 2");
  ASSERT_TRUE(screen.IsShown());
  EXPECT_FALSE(screen.AllowHideUsingEscape());
  // Once its board is read, a button leads to the board's tab, and the screen comes back with the event's end.
  game.Run("until node EventRewardScreen/boardTab");
  game.Run("tap EventRewardScreen/boardTab");
  game.Run("wait 2");
  EXPECT_FALSE(screens().IsShown<EventRewardScreen>());
  EXPECT_TRUE(screens().IsShown<UILeaderboardScreen>());
  game.Run("tap homeTab");
  game.Run("wait 1");
  game.app().signalBus().Fire(OnEndEventSignal{});
  game.Run("wait 2");
  ASSERT_TRUE(screen.IsShown());
  EXPECT_EQ(TextAt("EventRewardScreen/gotIt/label"), "Got it");
  game.Run("tap EventRewardScreen/gotIt");
  game.Run("wait 3");
  game.Run("until scene Game");
  EXPECT_EQ(leaving, 1);
  EXPECT_EQ(game.State()["content"].Dump(), "\"main_game\"");

  // Back in the main game its prize is collected, once.
  Poll();
  const double acorns = Amount("soft_currency");
  OpenEvent();
  game.Run("tap EventRewardScreen/gotIt");
  game.Run("wait 2");
  EXPECT_DOUBLE_EQ(Amount("soft_currency"), acorns + 40);
  EXPECT_TRUE(game.Resolve<OrvikPlayerEventsService>().PlayerEventEditions().empty());
  EXPECT_FALSE(Settings().CanClaimRewards("main_game"));
}

TEST_F(EventScreens, TheNextMilestoneIsBoughtForPearlsOnceAndCollectedWithTheOthers) {
  game.Resolve<OrvikPlayerEventsService>().StartEvent(Edition());
  game.Run("away 28800");
  EndWithTwoMilestones(1);
  auto& currencies = game.Resolve<cranwork::DependencyContainer>().Resolve<cranwork::CurrencyManager>();
  currencies.SetCurrencyAmount("hard_currency", 30);
  OpenEvent();
  const auto cards = [this] { return game.app().scenes().root().Find("milestoneCards")->children().size(); };
  EXPECT_EQ(cards(), 1u);
  ASSERT_TRUE(game.app().scenes().root().Find("nextMilestone")->activeSelf());
  EXPECT_EQ(TextAt("EventRewardScreen/buy/label"), "50");

  // Without pearls enough it leads to the store's pearls, and changes nothing.
  game.Run("tap EventRewardScreen/buy");
  game.Run("until node GenericRewardScreen/confirm");
  game.Run("tap GenericRewardScreen/confirm");
  game.Run("wait 1");
  EXPECT_FALSE(screens().IsShown<EventRewardScreen>());
  EXPECT_DOUBLE_EQ(Amount("hard_currency"), 30);
  game.Run("tap homeTab");

  currencies.SetCurrencyAmount("hard_currency", 80);
  OpenEvent();
  game.Run("tap EventRewardScreen/buy");
  game.Run("until node GenericRewardScreen/confirm");
  game.Run("tap GenericRewardScreen/confirm");
  game.Run("wait 1");
  EXPECT_DOUBLE_EQ(Amount("hard_currency"), 30);
  EXPECT_EQ(cards(), 2u);
  EXPECT_FALSE(game.app().scenes().root().Find("nextMilestone")->activeSelf());
  // Once one is bought no other is offered, the next showing included.
  screens().GetScreen<EventRewardScreen>().Refresh();
  game.Run("wait 1");
  EXPECT_FALSE(game.app().scenes().root().Find("nextMilestone")->activeSelf());

  const double before = Amount("character_card_e1");
  game.Run("tap EventRewardScreen/gotIt");
  game.Run("wait 2");
  EXPECT_DOUBLE_EQ(Amount("character_card_e1"), before + 3);
}

}  // namespace
}  // namespace qf::game
