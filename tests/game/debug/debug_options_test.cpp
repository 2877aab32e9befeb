#include "game/debug/debug_options.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <regex>

#include "base/text.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/debug/debug_panel.h"
#include "engine/device/preferences.h"
#include "engine/net/http_client.h"
#include "engine/render/screen_space.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "game/adverts/floating_reward.h"
#include "game/boss_fight/boss_fight_service.h"
#include "game/model/active_content.h"
#include "game/services/debug_access.h"
#include "game/services/server_clock.h"
#include "game/services/start_up_hooks.h"
#include "game/store/store_data.h"
#include "game/store/store_items.h"
#include "game/store/store_manager.h"
#include "game/store/store_offers.h"
#include "game/store/ui_store_screen.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/camera/camera_mover.h"
#include "server/server.h"
#include "support/test_game.h"
#include "veltrane/http/veltrane_http.h"

namespace qf::game {
namespace {

/// Rows that end the process, so that what they set takes effect at the next start.
bool EndsTheProcess(const DebugRow& row) {
  return row.name == "Reset" || row.name == "ClearServer" || row.name == "Apply" || row.name == "ApplyABGroup" ||
         row.name == "OverrideApply";
}

/// The errors that a row logs by design when it is pressed or set once on a town three stages on.
const std::map<std::string, std::vector<std::string_view>, std::less<>> kExpectedErrors = {
    {"Custom Snapshot/LoadSheetSnapshot", {"[DebugOptions.LoadSheetSnapshot] The sheet did not come: 404"}},
    {"Friends/AddFriends", {"[DebugOptions.AddFriends]: Invalid friend amount", "AddFriends failed"}},
    {"Logging/ForceException", {"Forced exception", "ForceException failed"}},
};

/// The device in a time zone fourteen hours ahead of UTC, where the test clock's evening is already the next day.
class AheadOfUtc {
 public:
  AheadOfUtc() : m_had(std::getenv("TZ") != nullptr), m_zone(m_had ? std::getenv("TZ") : "") {
    setenv("TZ", "UTC-14", 1);
    tzset();
  }
  AheadOfUtc(const AheadOfUtc&) = delete;
  AheadOfUtc& operator=(const AheadOfUtc&) = delete;
  ~AheadOfUtc() {
    m_had ? setenv("TZ", m_zone.c_str(), 1) : unsetenv("TZ");
    tzset();
  }

 private:
  bool m_had;
  std::string m_zone;
};

class DebugOptionsTest : public testing::Test {
 protected:
  void SetUp() override {
    game.server().Publish("backend/debuggers.json", R"(["*"])");
    game.Start();
  }

  DebugPanel& panel() { return game.app().debugPanel(); }

  void OpenPanel() {
    const auto& access = game.app().container().Resolve<DebugAccess>();
    ASSERT_TRUE(panel().Open(access.entryCode));
  }

  void Set(std::string_view path, std::string_view value) { game.Run(Format("debug set {0}={1}", path, value)); }
  void Press(std::string_view path) { game.Run(Format("debug press {0}", path)); }

  [[nodiscard]] double Amount(std::string_view id) {
    return game.Resolve<cranwork::CurrencyManager>().GetCurrency(id)->Get();
  }
  [[nodiscard]] std::string Stage() { return game.State()["stage"].AsString(); }

  TestGame game;
};

// Every field and button of the table, once and in its order, on a town three stages on. Those that end the process
// are followed by a start; the game then still starts, saves and plays.
TEST_F(DebugOptionsTest, EveryRowOnceOnAPlayedGame) {
  game.Run("play stage 3");
  OpenPanel();
  const std::size_t count = panel().table().rows().size();
  for (std::size_t index = 0; index < count; ++index) {
    const DebugRow& row = panel().table().rows()[index];
    // The row goes with the application, when it ends.
    const std::string name = row.name;
    const std::string path = row.group + "/" + name;
    SCOPED_TRACE(path);
    const std::size_t errorsBefore = game.log.errors.size();
    if (!panel().isOpen()) OpenPanel();
    ASSERT_TRUE(DebugTable::IsEnabled(row));
    switch (row.kind) {
      case DebugKind::Button:
        // Friends are whole numbers, and the field's "1e6" is refused.
        if (row.name == "ForceException" || row.name == "AddFriends") {
          EXPECT_FALSE(DebugTable::Press(row));
        } else {
          EXPECT_TRUE(DebugTable::Press(row));
        }
        break;
      case DebugKind::Toggle:
        EXPECT_TRUE(DebugTable::Set(row, DebugTable::Value(row) == "true" ? "false" : "true"));
        break;
      case DebugKind::Choice:
        // The local event is one that the content has.
        EXPECT_TRUE(DebugTable::Set(row, name == "EventPreffix" ? "event_local" : row.choices.back()));
        break;
      case DebugKind::ReadOnly: EXPECT_FALSE(DebugTable::Value(row).empty()); break;
      default: {
        // Stay on a stage past the third for what follows; the rest keep what they hold.
        const std::string value = row.name == "StageIndex" ? "4" : DebugTable::Value(row);
        EXPECT_TRUE(DebugTable::Set(row, value));
      }
    }
    const bool ends = EndsTheProcess(row);
    if (ends) {
      game.Run("wait 5");
      EXPECT_TRUE(game.app().isQuitRequested());
    } else {
      game.Run("wait 1");
    }
    if (ends || game.app().isQuitRequested()) {
      game.Restart();
      if (name == "Reset" || name == "ClearServer") game.Run("play stage 3");
    }
    // Scenes and screens that the row brought up stay under the panel; the town comes back for the next.
    if (game.app().scenes().currentName() != "Game" || game.app().scenes().isLoading()) game.Run("until scene Game");
    // What this row reports by design on this game, and nothing else.
    if (const auto expected = kExpectedErrors.find(path); expected != kExpectedErrors.end()) {
      const auto first = game.log.errors.begin() + static_cast<std::ptrdiff_t>(errorsBefore);
      game.log.errors.erase(std::remove_if(first, game.log.errors.end(),
                                           [&](const std::string& line) {
                                             return std::ranges::any_of(expected->second, [&](std::string_view part) {
                                               return line.find(part) != line.npos;
                                             });
                                           }),
                            game.log.errors.end());
    }
  }
  panel().Hide();
  // The debug event made without a name is "event_local.", which no event's data is named: every load says so.
  std::erase_if(game.log.errors, [](const std::string& line) {
    return line.find("Failed to load data for event: event_local.!") != line.npos;
  });
  EXPECT_THAT(game.log.errors, testing::IsEmpty());

  game.Restart();
  game.Run("play 30");
  const std::string stage = Stage();
  game.Restart();
  EXPECT_EQ(Stage(), stage);
}

// The panel shows every row once, in the makers' order, and each group in one run under one header: a row that is
// lost, added, renamed or moved shows here.
TEST_F(DebugOptionsTest, ThePanelListsEveryRowInItsOrder) {
  const std::pair<std::string_view, std::vector<std::string_view>> kGroups[] = {
      {"Game Data",
       {"Reset", "Reload", "ClearCache", "SkipTutorial", "ClearServer", "ClearSocialIDs", "SavePersistence"}},
      {"Snapshot", {"SnapshotId", "SnapshotAPI", "CreateSnapshot", "LoadSnapshot"}},
      {"Custom Snapshot", {"SheetSnapshot", "LoadSheetSnapshot", "SaveToClipboard"}},
      {"Events",
       {"EventPreffix", "OverrideStarterEventDuration", "DebugEvent", "EventName", "Duration", "CreateEvent",
        "FinishLocalEvents"}},
      {"Stage & Goals",
       {"StageIndex", "SetStage", "CompleteFirstGoal", "CompleteSecondGoal", "CompleteThirdGoal", "CompleteAllGoals",
        "CompleteMilestone", "CompleteAllMilestones"}},
      {"Currency",
       {"Amount", "AddIdle", "RemoveIdle", "AddTapes", "RemoveTapes", "AddDiamonds", "RemoveDiamonds", "AddTimedBoost",
        "TimeSkipIdSelector", "TimeSkipAmount", "AddTimeSkipCurrency"}},
      {"Store", {"RestartTimedTrunk", "RefreshStoreCards", "ForceNewTrade", "SpecialOfferId", "StartSpecialOffer"}},
      {"Piggy Bank",
       {"PiggyBankLevel", "SetPiggyBankLevel", "PiggyBankAmount", "AddDiamondsInPiggyBank", "RemoveDiamondsInPiggyBank",
        "ResetPiggyBank"}},
      {"Plot Point", {"PlotPointId", "ApprovedArt", "Skip", "Play"}},
      {"Mementos", {"MementoId", "Watch"}},
      {"Upgradable Currency",
       {"CardIdSelector", "CardAmount", "CardIdField", "SkipNewCardFeedback", "AddCards", "RemoveCards", "AddAllCards",
        "RemoveAllCards"}},
      {"Content Bucket", {"ContentBucket", "Override", "Apply"}},
      {"Content AB Group", {"ContentABGroup", "OverrideABGroup", "ApplyABGroup"}},
      {"API Info",
       {"APIVersion", "APIVersionOverride", "APIEnvironment", "APIEnvironmentOverride", "SkipMaintenanceStep",
        "OverrideApply", "SaveRequestHistory"}},
      {"Time Travel", {"Seconds", "Travel"}},
      {"Boss Fight",
       {"EnemyId", "PlayerId", "OverrideBossFightDuration", "BossFightDuration", "EndlessBossFight",
        "ForceFinishFight"}},
      {"Push Notifications", {"SecondsUntilPush", "SendPush", "TestAppPause"}},
      {"Camera Drag", {"DragEndSensibility", "DragEndSpeed"}},
      {"Friends", {"FriendsAmount", "TotalFriends", "AddFriends"}},
      {"Floating Reward", {"HoverboardDuration", "HoverboardAmplitude", "HoverboardInterval", "ShowHoverboardReward"}},
      {"Feedback Speed", {"Speed", "OverrideSpeed"}},
      {"Leaderboards", {"DebugNames", "FakePlayersAmount", "AddFakePlayers"}},
      {"Logging", {"Logs", "Warnings", "Errors", "CopyConsoleToClipboard", "ForceException", "CopyErrorLogs"}},
      {"Advertise", {"IsForceAdsFail"}},
      {"InAppReview", {"AskinAppReview", "AskStoreReview"}},
      {"", {"IsPlotPointDebugMode"}},
  };
  std::vector<std::string> expected;
  for (const auto& [group, names] : kGroups) {
    for (const std::string_view name : names) expected.push_back(Format("{0}/{1}", group, name));
  }
  std::vector<std::string> rows;
  std::vector<std::string> groups;
  for (const DebugRow& row : panel().table().rows()) {
    rows.push_back(row.group + "/" + row.name);
    if (groups.empty() || groups.back() != row.group) groups.push_back(row.group);
  }
  EXPECT_THAT(rows, testing::ElementsAreArray(expected));
  EXPECT_EQ(groups, panel().table().Groups()) << "a group is split";
}

// Typed values that the game keeps as floats, and the content bucket that goes into addresses, are refused when
// they cannot mean anything, and the field keeps what it held.
TEST_F(DebugOptionsTest, FieldsRefuseWhatTheyCannotHold) {
  OpenPanel();
  const DebugTable& table = panel().table();
  struct Case {
    const char* row;
    const char* typed;
    bool taken;
  };
  const Case cases[] = {
      {"Events/Duration", "2.5", true},
      {"Events/Duration", "-1", false},
      {"Events/Duration", "1e39", false},
      {"Boss Fight/BossFightDuration", "30", true},
      {"Boss Fight/BossFightDuration", "-30", false},
      {"Boss Fight/BossFightDuration", "inf", false},
      {"Feedback Speed/Speed", "2", true},
      {"Feedback Speed/Speed", "-2", false},
      {"Feedback Speed/Speed", "1e300", false},
      {"Time Travel/Seconds", "90", true},
      {"Time Travel/Seconds", "-90", false},
      {"Time Travel/Seconds", "4e38", false},
      {"Camera Drag/DragEndSpeed", "1e39", false},
      {"Camera Drag/DragEndSensibility", "-1", false},
      {"Floating Reward/HoverboardDuration", "nan", false},
      {"Content Bucket/ContentBucket", "Dev/1.0", true},
      {"Content Bucket/ContentBucket", "../live", false},
      {"Content Bucket/ContentBucket", "dev/../../x", false},
      {"Content Bucket/ContentBucket", "/etc", false},
      {"Content Bucket/ContentBucket", "dev//1.0", false},
      {"Content Bucket/ContentBucket", "dev?x=1", false},
      {"Content Bucket/ContentBucket", "dev%2f..", false},
      {"Content Bucket/ContentBucket", "dev#1", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(Format("{0} = {1}", test.row, test.typed));
    const DebugRow& row = *table.Find(test.row);
    const std::string before = DebugTable::Value(row);
    EXPECT_EQ(DebugTable::Set(row, test.typed), test.taken);
    if (!test.taken) EXPECT_EQ(DebugTable::Value(row), before);
  }
  EXPECT_EQ(game.app().preferences().GetString("content_bucket"), "dev/1.0");
  std::erase_if(game.log.errors, [](const auto& line) { return line.find("[DebugPanel]") != line.npos; });
}

// The camera's glide and the floating reward take the panel's values; values at 0 are filled from the flying object.
TEST_F(DebugOptionsTest, TheCameraDragAndTheFloatingRewardTakeThePanelsValues) {
  // The floating reward flies from the third stage on.
  game.Run("play stage 3");
  game.Restart();
  OpenPanel();
  Set("DragEndSensibility", "7");
  Set("DragEndSpeed", "3.5");
  auto* mover = game.app().scenes().Find<CameraMover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_FLOAT_EQ(mover->DragEndSensibility(), 7);
  EXPECT_FLOAT_EQ(mover->DragEndSpeed(), 3.5f);
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("DragEndSpeed")), "3.5");

  auto* controller = game.app().scenes().Find<FloatingRewardController>(Search::All);
  ASSERT_TRUE(controller && controller->floatingRewardPointer());
  const FloatingRewardPointer& pointer = *controller->floatingRewardPointer();
  const float interval = pointer.interval();
  Set("HoverboardDuration", "9");
  Press("ShowHoverboardReward");
  EXPECT_FLOAT_EQ(pointer.duration(), 9);
  EXPECT_FLOAT_EQ(pointer.interval(), interval);
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("HoverboardInterval")), Format("{0}", interval));
  EXPECT_TRUE(pointer.IsPlaying());
}

// A test of the pause does to the notices what a pause does, and pauses nothing.
TEST_F(DebugOptionsTest, TheTestOfThePauseOnlySchedulesTheNotices) {
  OpenPanel();
  int pauses = 0;
  const Subscription watch = game.app().pauseChanged().Subscribe([&pauses](bool) { ++pauses; });
  Press("TestAppPause");
  EXPECT_EQ(pauses, 0);
  EXPECT_FALSE(game.app().isPaused());
}

// The request history leaves the device without the player's, the device's or a social network's ids; the whole
// history stays in the data folder.
TEST_F(DebugOptionsTest, TheUploadedRequestHistoryHoldsNoIds) {
  std::vector<veltrane::RequestData> history(2);
  history[0].url = "http://host/api/players/social/G123?x=1";
  history[0].headers["X-Player-Id"].push_back("P77");
  history[0].headers["X-Device-Id"].push_back("D55");
  history[0].headers["Content-Type"].push_back("application/json");
  history[1].url = "http://host/api/players/D55";
  DebugOptions::Redact(history, "P77", "D55");
  EXPECT_EQ(history[0].url, "http://host/api/players/social/(withheld)?x=1");
  EXPECT_THAT(*history[0].headers.Find("X-Player-Id"), testing::ElementsAre("(withheld)"));
  EXPECT_THAT(*history[0].headers.Find("X-Device-Id"), testing::ElementsAre("(withheld)"));
  EXPECT_THAT(*history[0].headers.Find("Content-Type"), testing::ElementsAre("application/json"));
  EXPECT_EQ(history[1].url, "http://host/api/players/(withheld)");

  OpenPanel();
  std::string clipboard;
  panel().SetClipboard([&clipboard](const std::string& text) { clipboard = text; });
  Press("SaveRequestHistory");
  game.Run("wait 1");
  ASSERT_THAT(clipboard, testing::HasSubstr("/store/"));
  std::string uploaded;
  const Lifetime lifetime;
  game.app().http().Send({.url = clipboard}, lifetime, [&uploaded](const HttpCall& call) { uploaded = call.body(); });
  game.Run("wait 1");
  const std::string& device = game.app().device().id();
  ASSERT_THAT(uploaded, testing::HasSubstr("X-Device-Id"));
  EXPECT_THAT(uploaded, testing::Not(testing::HasSubstr(device)));
  const auto local = ReadFile(game.app().device().dataFolder() / "request_history.json");
  ASSERT_TRUE(local);
  EXPECT_THAT(*local, testing::HasSubstr(device));
}

// The console's report: its header, the summary only beside logs or warnings, its size limit, and what a failed
// upload leaves on the clipboard.
TEST_F(DebugOptionsTest, TheLogReportHasItsShapeAndItsLimits) {
  OpenPanel();
  std::optional<std::string> clipboard;
  panel().SetClipboard([&clipboard](const std::string& text) { clipboard = text; });
  const auto console = [this] { return panel().console(); };
  const AheadOfUtc zone;
  LogError("first failure");
  const std::size_t number = console().size();
  Press("CopyConsoleToClipboard");
  ASSERT_TRUE(clipboard);
  const CivilTime local = ToCivil(game.clock().UtcNow() + 14 * kHour);
  EXPECT_THAT(*clipboard, testing::StartsWith("Debugbay Console Log:\n"));
  EXPECT_THAT(*clipboard,
              testing::HasSubstr(Format("\n{0:0000}-{1:00}-{2:00} {3:00}:{4:00}:{5:00} Local Time\n\n", local.year,
                                        local.month, local.day, local.hour, local.minute, local.second)));
  EXPECT_THAT(*clipboard, testing::HasSubstr(
                              Format("\n---------------------------\n#{0} - [ERROR] (x1)\nfirst failure\n", number)));
  EXPECT_THAT(*clipboard, testing::Not(testing::HasSubstr("Error Summary")));

  Set("Logs", "true");
  Press("CopyConsoleToClipboard");
  EXPECT_THAT(*clipboard, testing::HasSubstr("Error Summary " + std::string(60, '=') + "\n\n"));
  EXPECT_THAT(*clipboard, testing::HasSubstr(Format("#{0} first failure\n", number)));
  EXPECT_THAT(*clipboard, testing::HasSubstr("\nEnd Summary " + std::string(62, '=') + "\n\n"));
  Set("Logs", "false");

  // Errors alone, so that the copy's own line does not count: a report of exactly the limit is copied, one more
  // character is not. Each error carries the calls that led to it, the same from one place.
  const auto logError = [](const std::string& message) { LogError(message); };
  Press("CopyConsoleToClipboard");
  const std::size_t base = clipboard->size();
  logError("x");
  Press("CopyConsoleToClipboard");
  EXPECT_THAT(*clipboard, testing::ContainsRegex("\n#[0-9]+ - \\[ERROR\\] \\(x1\\)\nx\n\n.*\\+0x[0-9a-f]+\\)\n"));
  const std::size_t perEntry = clipboard->size() - base - 1;
  const std::size_t room = 1045000 - clipboard->size() - perEntry;
  logError(std::string(room, 'y'));
  Press("CopyConsoleToClipboard");
  EXPECT_EQ(clipboard->size(), 1045000U);
  LogError("z");
  clipboard.reset();
  Press("CopyConsoleToClipboard");
  EXPECT_FALSE(clipboard);
  EXPECT_THAT(game.log.infos, testing::Contains("The log is too large to be copied, you may need to trim it down"));

  // Only warnings, and none came: nothing is sent.
  Set("Errors", "false");
  Set("Warnings", "true");
  const std::size_t warnings = std::ranges::count_if(
      console(), [](const ConsoleEntry& entry) { return entry.type == ConsoleEntry::Type::Warning; });
  if (warnings == 0) {
    Press("CopyErrorLogs");
    EXPECT_THAT(game.log.infos, testing::Contains("Nothing to save on S3!"));
  }
  // A failed upload leaves the readable records on the clipboard.
  Set("Warnings", "false");
  Set("Errors", "true");
  game.server().Inject({.route = "PUT /store", .kind = server::Fault::Kind::Fail});
  clipboard.reset();
  Press("CopyErrorLogs");
  game.Run("wait 1");
  ASSERT_TRUE(clipboard);
  // Each record, its type, message and stack lines, one after another.
  EXPECT_THAT(*clipboard, testing::ContainsRegex("Error\nfirst failure\n.*\\+0x[0-9a-f]+\\)\n\nError\nx\n"));
  game.log.errors.clear();
}

// The entry code is the day on the device, not in UTC.
TEST(DebugOptionsEntryCode, IsTheDeviceDay) {
  const AheadOfUtc zone;
  {
    TestGame game;
    game.Start();
    const Millis now = game.clock().UtcNow();
    const CivilTime utc = ToCivil(now);
    const CivilTime local = ToCivil(now + 14 * kHour);
    ASSERT_NE(utc.day, local.day);
    EXPECT_EQ(game.app().container().Resolve<DebugAccess>().entryCode, Format("{0:00}{1:00}", local.day, local.month));
  }
}

// No amount takes a balance or the friends below 0, which no saved record may hold: each is refused, and the next
// start finds every record sound.
TEST_F(DebugOptionsTest, NoAmountTakesABalanceBelowZero) {
  OpenPanel();
  const auto& friends = game.Resolve<IFriendsCount>();
  const std::int64_t friendsBefore = friends.TotalFriends();
  const std::vector<std::string> ids = {"idle_currency", "soft_currency",     "hard_currency",
                                        "time_skip_1",   "generator_card_01", "generator_card_02"};
  std::map<std::string, double> before;
  for (const std::string& id : ids) before[id] = Amount(id);
  Set("Amount", "-1e9");
  Set("TimeSkipAmount", "-3");
  Set("CardAmount", "-5");
  Set("FriendsAmount", "-100");
  for (const char* button :
       {"AddIdle", "RemoveIdle", "AddTapes", "RemoveTapes", "AddDiamonds", "RemoveDiamonds", "AddTimeSkipCurrency",
        "AddCards", "RemoveCards", "AddAllCards", "RemoveAllCards", "AddFriends"}) {
    EXPECT_THROW(Press(button), Error) << button;
  }
  for (const std::string& id : ids) EXPECT_EQ(Amount(id), before[id]) << id;
  EXPECT_EQ(friends.TotalFriends(), friendsBefore);
  EXPECT_THAT(game.log.errors, testing::Contains(testing::HasSubstr("Invalid currency amount")));
  EXPECT_THAT(game.log.errors, testing::Contains(testing::HasSubstr("Invalid friend amount")));

  game.log.errors.clear();
  game.Restart();
  EXPECT_THAT(game.log.errors, testing::Not(testing::Contains(testing::HasSubstr("impossible number"))));
  for (const std::string& id : ids) EXPECT_EQ(Amount(id), before[id]) << id;
}

// Time travels no further than the next start reads back, so that the clock never goes back at that start.
TEST_F(DebugOptionsTest, TimeTravelsNoFurtherThanTheNextStartReads) {
  OpenPanel();
  Set("Seconds", "3e38");
  Press("Travel");
  const float offset = game.Resolve<ServerClock>().DebugAdditionalTime();
  EXPECT_FLOAT_EQ(offset, ServerClock::kMostDebugAdditionalTime);
  game.Restart();
  EXPECT_FLOAT_EQ(game.Resolve<ServerClock>().DebugAdditionalTime(), offset);
}

// Each cheat changes what it says, and refuses what it cannot do without changing anything.
TEST_F(DebugOptionsTest, EachCheatChangesTheStateAsItSays) {
  OpenPanel();
  const std::string idle = "idle_currency";
  Set("Amount", "1e6");
  Press("AddIdle");
  const double rich = Amount(idle);
  EXPECT_GE(rich, 1e6);
  Set("Amount", "10");
  Press("RemoveIdle");
  EXPECT_DOUBLE_EQ(Amount(idle), rich - 10);
  Set("Amount", "1e12");
  Press("RemoveIdle");
  EXPECT_EQ(Amount(idle), 0);
  EXPECT_THAT(game.log.warnings, testing::Contains(testing::HasSubstr("has less units than 1e12")));

  // A typed infinity or NaN never reaches the save.
  const double pearls = Amount("hard_currency");
  for (const char* typed : {"inf", "nan", "1e400", "-inf", "1zz", "0zz", "x"}) {
    Set("Amount", typed);
    EXPECT_THROW(Press("AddDiamonds"), Error) << typed;
    EXPECT_EQ(Amount("hard_currency"), pearls) << typed;
  }
  Set("Amount", "5");
  Press("AddDiamonds");
  EXPECT_EQ(Amount("hard_currency"), pearls + 5);
  Set("Amount", "1.5K");
  Press("AddDiamonds");
  EXPECT_EQ(Amount("hard_currency"), pearls + 1505);

  // Cards and time skips: the field, once typed, wins over the selector, until the selector is set again.
  const double skips = Amount("time_skip_1");
  Press("AddTimeSkipCurrency");
  EXPECT_EQ(Amount("time_skip_1"), skips + 10);
  const double first = Amount("generator_card_01");
  const double second = Amount("generator_card_02");
  Press("AddCards");
  EXPECT_EQ(Amount("generator_card_01"), first + 10);
  Set("CardIdField", " Generator_Card_02 ");
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("CardIdField")), "generator_card_02");
  Press("AddCards");
  EXPECT_EQ(Amount("generator_card_02"), second + 10);
  Set("CardIdSelector", "generator_card_01");
  Press("RemoveCards");
  EXPECT_EQ(Amount("generator_card_01"), first);

  // Friends take whole numbers only.
  auto& friends = game.Resolve<IFriendsCount>();
  const auto before = friends.TotalFriends();
  Set("FriendsAmount", "1e6");
  EXPECT_THROW(Press("AddFriends"), Error);
  EXPECT_EQ(friends.TotalFriends(), before);
  Set("FriendsAmount", "25");
  Press("AddFriends");
  EXPECT_EQ(friends.TotalFriends(), before + 25);
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("TotalFriends")), Format("{0}", before + 25));

  // The first goal is complete, and the stage is then done goal by goal.
  Press("CompleteFirstGoal");
  const auto& stage = *game.Resolve<cranwork::Content>().currentStage();
  EXPECT_TRUE(std::ranges::any_of(stage.activeGoals(), [](const auto& goal) { return goal && goal->canClaim(); }));
  OpenPanel();
  Press("CompleteAllGoals");
  EXPECT_TRUE(game.Resolve<cranwork::Content>().currentStage()->CanAscend());

  // The clock's offset grows and outlives the start.
  OpenPanel();
  const float offset = game.Resolve<ServerClock>().DebugAdditionalTime();
  Set("Seconds", "120");
  Press("Travel");
  EXPECT_FLOAT_EQ(game.Resolve<ServerClock>().DebugAdditionalTime(), offset + 120);

  // The story's switches turn at every write.
  Preferences& prefs = game.app().preferences();
  Set("Skip", "true");
  EXPECT_TRUE(prefs.HasKey("skip_plot_points"));
  Set("Skip", "true");
  EXPECT_FALSE(prefs.HasKey("skip_plot_points"));
  Set("IsForceAdsFail", "true");
  EXPECT_EQ(prefs.GetInt("debug_force_ads_to_fail"), 1);
  Set("ContentBucket", "My Bucket");
  EXPECT_EQ(prefs.GetString("content_bucket"), "mybucket");

  // A stage that the data lacks is refused; one it has is where the next start begins.
  Set("StageIndex", "99");
  Press("SetStage");
  EXPECT_EQ(Stage(), "stage_001");
  Set("StageIndex", "2");
  Press("SetStage");
  game.Run("until scene Game");
  game.Run("start");
  EXPECT_EQ(Stage(), "stage_002");
  std::erase_if(game.log.errors, [](const auto& line) { return line.find("DebugOptions") != line.npos; });
}

// The cheats beyond the currencies: boosts, every card, the store's timers and offers, the fight and the pointer.
TEST_F(DebugOptionsTest, TheOtherCheatsChangeTheState) {
  game.Run("play stage 3");
  OpenPanel();
  auto& currencies = game.Resolve<cranwork::CurrencyManager>();

  // Milestones belong to live events: in the main game nothing moves.
  const double pearls = Amount("hard_currency");
  Press("CompleteMilestone");
  Press("CompleteAllMilestones");
  EXPECT_EQ(Amount("hard_currency"), pearls);

  const auto boosts = game.Resolve<cranwork::IStaticDataManager>().GetAllData<cranwork::TimedBoostData>();
  ASSERT_FALSE(boosts.empty());
  Press("AddTimedBoost");
  const auto boost =
      game.Resolve<cranwork::ILoaderService>().LoadEntity<cranwork::TimedBoost, cranwork::TimedBoostData>(
          boosts.front()->id());
  ASSERT_TRUE(boost);
  EXPECT_TRUE(boost->isActive());

  // Every card of this content gets the amount, and gives it back.
  std::map<std::string, double> cards;
  const auto& names = panel().table().Find("CardIdSelector")->choices;
  for (const auto& currency : currencies.GetAllCurrencies()) {
    if (std::ranges::find(names, currency->instanceId()) != names.end())
      cards[currency->instanceId()] = currency->Get();
  }
  ASSERT_FALSE(cards.empty());
  Set("CardAmount", "10");
  Press("AddAllCards");
  for (const auto& [id, amount] : cards) EXPECT_EQ(Amount(id), amount + 10) << id;
  Press("RemoveAllCards");
  for (const auto& [id, amount] : cards) EXPECT_EQ(Amount(id), amount) << id;

  auto& store = game.Resolve<IStoreManager>();
  OpenPanel();
  Press("RefreshStoreCards");
  ASSERT_TRUE(store.ActiveStore());
  EXPECT_LE(store.ActiveStore()->RemainingTimeToRefreshCards(), 0);

  // The trunk is claimable again at once.
  const auto& trunk = store.TimedReward();
  ASSERT_TRUE(trunk);
  if (trunk->CanClaim()) trunk->Claim();
  ASSERT_FALSE(trunk->CanClaim());
  OpenPanel();
  Press("RestartTimedTrunk");
  game.Run("wait 1");
  EXPECT_TRUE(trunk->CanClaim());

  OpenPanel();
  Press("StartSpecialOffer");
  const auto offer = store.Offers().WithID("promo_offer_season_04");
  ASSERT_TRUE(offer);
  EXPECT_TRUE(offer->isActive());

  // Without a fight there is nothing to finish; the endless one comes up over the town.
  auto& fights = game.Resolve<BossFightService>();
  OpenPanel();
  Press("ForceFinishFight");
  EXPECT_THAT(game.log.errors, testing::Contains("BossFightScreen is not open"));
  Press("EndlessBossFight");
  game.Run("wait 2");
  ASSERT_NE(fights.shownScreen(), nullptr);
  EXPECT_FALSE(panel().isOpen());

  auto* pointer = game.app().scenes().Find<TutorialPointer>();
  ASSERT_NE(pointer, nullptr);
  pointer->node().SetActive(true);
  OpenPanel();
  Press("SkipTutorial");
  EXPECT_FALSE(pointer->node().activeSelf());
  game.log.errors.clear();
}

// A hand-made save from the makers' sheet: amounts in exponent form are read, a stage that the data lacks changes
// nothing, and a sheet name that is no plain name is never asked for.
TEST_F(DebugOptionsTest, TheSheetImportReadsLargeAmountsAndRefusesUnknownStages) {
  OpenPanel();
  game.server().Publish("sheets/bad.csv", "id,level,amount\nstage,0,0\nhard_currency,0,777\n");
  game.server().Publish("sheets/s006.csv",
                        "\"id\",\"level\",\"amount\"\n\"stage\",\"2\",\"0\"\nhard_currency,0,1.5e+11\n"
                        "generator_card_01,3,12\nshort,1\n");
  const double pearls = Amount("hard_currency");
  Set("SheetSnapshot", "bad");
  Press("LoadSheetSnapshot");
  game.Run("wait 1");
  EXPECT_EQ(Amount("hard_currency"), pearls);
  EXPECT_EQ(Stage(), "stage_001");

  Set("SheetSnapshot", "../s006");
  EXPECT_THROW(Press("LoadSheetSnapshot"), Error);
  game.Run("wait 1");
  EXPECT_EQ(Stage(), "stage_001");

  Set("SheetSnapshot", "S006");
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("SheetSnapshot")), "s006");
  Press("LoadSheetSnapshot");
  game.Run("until scene Game");
  game.Run("start");
  EXPECT_EQ(Stage(), "stage_002");
  EXPECT_EQ(Amount("hard_currency"), 1.5e11);
  const auto card = game.Resolve<cranwork::CurrencyManager>().GetUpgradeableCurrency("generator_card_01");
  EXPECT_EQ(card->Get(), 12);
  EXPECT_EQ(card->level(), 2);
  std::erase_if(game.log.errors, [](const auto& line) {
    return line.find("DebugOptions") != line.npos || line.find("id,level") != line.npos ||
           line.find("\"id\"") != line.npos;
  });
}

// The piggy bank stays between empty and its level's size, whatever is added or taken.
TEST_F(DebugOptionsTest, ThePiggyBankStaysWithinItsLevel) {
  OpenPanel();
  Set("StageIndex", "4");
  Press("SetStage");
  game.Run("until scene Game");
  game.Run("start");
  OpenPanel();
  Press("ResetPiggyBank");
  const auto& manager = game.Resolve<IStoreManager>().PiggyBankManager();
  ASSERT_TRUE(manager && manager->IsAvailable());
  Set("PiggyBankAmount", "1e9");
  Press("AddDiamondsInPiggyBank");
  EXPECT_EQ(manager->CurrentAmount(), manager->CurrentLevel()->_amount);
  Set("PiggyBankAmount", "3");
  Press("RemoveDiamondsInPiggyBank");
  EXPECT_EQ(manager->CurrentAmount(), manager->CurrentLevel()->_amount - 3);
  Set("PiggyBankAmount", "1e9");
  Press("RemoveDiamondsInPiggyBank");
  EXPECT_EQ(manager->CurrentAmount(), 0);
  // The store on screen shows the bank of the new level at once.
  panel().Hide();
  game.Run("until node storeTab");
  game.Run("tap storeTab");
  game.Run("until screen UIStoreScreen");
  OpenPanel();
  Set("PiggyBankLevel", "2");
  Press("SetPiggyBankLevel");
  EXPECT_EQ(manager->CurrentLevel()->_level, 2);
  auto& store = game.Resolve<ScreenManager>().GetScreen<UIStoreScreen>();
  std::vector<int> shown;
  for (const auto* item : store.node().FindAllInChildren<UIStorePiggyBankItem>(Search::All)) {
    if (item->node().activeSelf()) shown.push_back(item->PiggyBankLevel());
  }
  EXPECT_THAT(shown, testing::ElementsAre(2));
}

// Inside an event the offer's id gets the event's in front, once however often the button is pressed.
TEST_F(DebugOptionsTest, TheSpecialOfferFieldKeepsItsText) {
  OpenPanel();
  game.Resolve<ActiveContent>().currentContentId = "event_local";
  Press("StartSpecialOffer");
  Press("StartSpecialOffer");
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("SpecialOfferId")), "promo_offer_season_04");
  EXPECT_THAT(game.log.errors, testing::Each(testing::HasSubstr("event_local_promo_offer_season_04 not found")));
  game.log.errors.clear();
  game.Resolve<ActiveContent>().currentContentId = "main_game";
}

// A reset deletes the player, and what the scene would write as it ends does not bring the old town back.
TEST_F(DebugOptionsTest, AResetStartsANewPlayer) {
  OpenPanel();
  Set("StageIndex", "3");
  Press("SetStage");
  game.Run("until scene Game");
  game.Run("start");
  ASSERT_EQ(Stage(), "stage_003");
  OpenPanel();
  Set("Amount", "1000");
  Press("AddDiamonds");
  Press("Reset");
  game.Run("wait 5");
  ASSERT_TRUE(game.app().isQuitRequested());
  game.Restart();
  EXPECT_EQ(Stage(), "stage_001");
  EXPECT_LT(Amount("hard_currency"), 1000);
}

// The members kept off the panel: the trunk made ready here alone, a card made unavailable and available again, and
// the reward rolled many times over.
TEST_F(DebugOptionsTest, TheMembersOffThePanelDoWhatTheySay) {
  game.Run("play stage 3");
  auto& options = game.app().container().Resolve<DebugOptions>();
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("PlotPointId")), options.EpisodeKey + "_1_opening");
  for (const char* name : {"LocalRestartTimedTrunk", "SetAvailable", "TestCalculateRewards", "EpisodeKey"}) {
    EXPECT_EQ(panel().table().Find(name), nullptr) << name;
  }

  const auto& trunk = game.Resolve<IStoreManager>().TimedReward();
  ASSERT_TRUE(trunk);
  if (trunk->CanClaim()) trunk->Claim();
  ASSERT_FALSE(trunk->CanClaim());
  options.LocalRestartTimedTrunk();
  EXPECT_TRUE(trunk->CanClaim());
  options.LocalRestartTimedTrunk();
  EXPECT_THAT(game.log.infos, testing::Contains("The trunk is already available"));

  const auto card = game.Resolve<cranwork::CurrencyManager>().GetUpgradeableCurrency("generator_card_01");
  ASSERT_TRUE(card && card->available());
  options.Available = false;
  options.SetAvailable();
  EXPECT_FALSE(card->available());
  options.Available = true;
  options.SetAvailable();
  EXPECT_TRUE(card->available());

  // The same seed each time: whatever the trunk gives comes in every one of the tests.
  options.NumberOfTests = 7;
  options.TestCalculateRewards();
  const auto report = std::ranges::find_if(game.log.infos, [](const std::string& line) {
    return line.starts_with("[DebugOptions.TestCalculateRewards]\\n");
  });
  ASSERT_NE(report, game.log.infos.end());
  // The log writes line breaks as "\\n".
  const auto lines = Split(ReplaceAll(*report, "\\n", "\n"), '\n');
  // The heading, a line for each currency in the manager's order, and what follows the last line's end.
  ASSERT_EQ(lines.size(), game.Resolve<cranwork::CurrencyManager>().GetAllCurrencies().size() + 2);
  int given = 0;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    std::smatch found;
    ASSERT_TRUE(std::regex_match(lines[i], found,
                                 std::regex("currency = [a-z0-9_]+, frequency of appearing = ([0-9]+), sum of amounts "
                                            "= [0-9.e+]+")))
        << lines[i];
    const int count = std::stoi(found[1]);
    EXPECT_EQ(count % 7, 0) << lines[i];
    given += count;
  }
  EXPECT_GT(given, 0);
  options.RewardId = "no_such_reward";
  options.TestCalculateRewards();
  EXPECT_THAT(game.log.errors, testing::Contains(testing::HasSubstr("no_such_reward doesn't exist")));
  game.log.errors.clear();
}

// A piggy bank that the player cannot fill yet is not reset; a local event without a name still has its dot.
TEST_F(DebugOptionsTest, TheResetOfThePiggyBankAndAnUnnamedEvent) {
  OpenPanel();
  const auto& manager = game.Resolve<IStoreManager>().PiggyBankManager();
  ASSERT_TRUE(manager);
  ASSERT_FALSE(manager->IsAvailable());
  Press("ResetPiggyBank");
  EXPECT_THAT(game.log.errors, testing::ElementsAre("Piggy Bank is not Active"));
  game.log.errors.clear();

  Set("EventName", "");
  Press("CreateEvent");
  EXPECT_EQ(game.app().preferences().GetString("debug_event_content_id"), "event_local.");
  Set("EventName", "Summer Fair");
  Press("CreateEvent");
  EXPECT_EQ(game.app().preferences().GetString("debug_event_content_id"), "event_local.summerfair");
  game.Run("until scene Game");
}

// A scene played from the panel skips its fight and keeps the stage, and the mode stays for the process.
TEST_F(DebugOptionsTest, AScenePlayedFromThePanelIsADebugScene) {
  OpenPanel();
  auto& access = game.app().container().Resolve<DebugAccess>();
  Set("PlotPointId", "no_such_scene");
  Press("Play");
  EXPECT_FALSE(access.IsPlotPointDebugMode());
  EXPECT_THAT(game.log.errors, testing::Contains(testing::HasSubstr("doesn't exist")));
  game.log.errors.clear();

  Set("PlotPointId", "stage_001_2_closing");
  Press("Play");
  EXPECT_TRUE(access.IsPlotPointDebugMode());
  EXPECT_EQ(DebugTable::Value(*panel().table().Find("IsPlotPointDebugMode")), "true");
  EXPECT_FALSE(panel().isOpen());
  // The closing scene holds the fight and the stage's end; neither happens, and the town stays on its stage.
  game.Run("play 120");
  EXPECT_EQ(Stage(), "stage_001");
  EXPECT_TRUE(access.IsPlotPointDebugMode());
  access.SetPlotPointDebugMode(false);
  EXPECT_FALSE(access.IsPlotPointDebugMode());
}

// The debug fight offers the game's own bosses, each of which has its art, and its players.
TEST_F(DebugOptionsTest, TheFightOffersTheBossesThatTheGameHas) {
  const DebugRow& enemies = *panel().table().Find("EnemyId");
  EXPECT_THAT(enemies.choices, testing::IsSupersetOf({"Velvina", "Grimble", "Slink", "Rooke"}));
  auto& fights = game.Resolve<BossFightService>();
  for (const std::string& player : panel().table().Find("PlayerId")->choices) {
    for (const std::string& enemy : enemies.choices) {
      SCOPED_TRACE(enemy + " against " + player);
      OpenPanel();
      Set("EnemyId", enemy);
      Set("PlayerId", player);
      Press("EndlessBossFight");
      game.Run("wait 0.5");
      ASSERT_NE(fights.shownScreen(), nullptr);
      EXPECT_THAT(game.log.warnings, testing::Not(testing::Contains(testing::HasSubstr("not found"))));
    }
  }
}

// The debug fight's tuners and their captions keep clear of its message, "Dodge the attacks!" and "Tap to start".
TEST_F(DebugOptionsTest, TheTunersOfTheDebugFightLeaveItsMessageClear) {
  OpenPanel();
  Press("EndlessBossFight");
  game.Run("until screen BossFightInfoScreen");
  game.Resolve<ScreenManager>().HideAllScreens();
  game.Run("wait 1");
  const Json nodes = game.Run("nodes")["nodes"];
  const auto rectOf = [](const Json& node) {
    const auto& at = node["rect"].AsArray();
    const auto side = [&](std::size_t i) { return static_cast<float>(at.at(i).AsDouble()); };
    return Rect{{side(0), side(1)}, {side(0) + side(2), side(1) + side(3)}};
  };
  std::vector<Rect> message;
  std::vector<Rect> tuners;
  for (const Json& node : nodes.AsArray()) {
    const std::string& path = node["path"].AsString();
    if (path.ends_with("/headline") || path.ends_with("/prompt")) message.push_back(rectOf(node));
    if (path.find("/tuners/") != std::string::npos) tuners.push_back(rectOf(node));
  }
  ASSERT_EQ(message.size(), 2U);
  ASSERT_GE(tuners.size(), 8U);
  for (const Rect& text : message) {
    for (const Rect& tuner : tuners) EXPECT_FALSE(text.Overlaps(tuner));
  }
}

// A screen that the panel opens over the first lesson is used as it stands: the lesson's raised button and its hand
// wait under it, and come back when it is gone.
TEST(DebugOptionsOverALesson, TheFirstLessonWaitsUnderAScreenThatThePanelOpens) {
  TestGame game;
  game.lessons = true;
  game.server().Publish("backend/debuggers.json", R"(["*"])");
  game.Start();
  game.Run("wait 2");
  auto* pointer = game.app().scenes().Find<TutorialPointer>();
  ASSERT_TRUE(pointer && pointer->target());
  const Node& lesson = pointer->target()->node();
  const auto reached = [&] {
    const Input::Target target = game.app().input().TargetAt(ScreenRect(lesson).center());
    return target.control == &lesson;
  };
  ASSERT_TRUE(reached());
  ASSERT_TRUE(game.app().debugPanel().Open(game.app().container().Resolve<DebugAccess>().entryCode));
  game.Run("debug press EndlessBossFight");
  game.Run("until screen BossFightInfoScreen");
  game.Run("wait 0.5");
  EXPECT_FALSE(reached());
  EXPECT_TRUE(pointer->isRunning());
  game.Resolve<ScreenManager>().HideAllScreens();
  game.Run("wait 1");
  EXPECT_FALSE(reached()) << "the fight covers it";
  game.Run("tap exit");
  game.Run("wait 1");
  EXPECT_TRUE(reached());
}

// Before the game's services are up, the actions that need them cannot be pressed.
TEST(DebugOptionsBeforeTheGame, ActionsWaitForTheGamesServices) {
  TestGame game;
  game.Launch();
  game.Run("wait 0.1");
  const DebugTable& table = game.app().debugPanel().table();
  ASSERT_NE(table.Find("AddIdle"), nullptr);
  EXPECT_FALSE(DebugTable::IsEnabled(*table.Find("AddIdle")));
  // Refused before it runs: nothing is tried, so nothing fails.
  EXPECT_FALSE(DebugTable::IsEnabled(*table.Find("Reset")));
  EXPECT_FALSE(DebugTable::Press(*table.Find("Reset")));
  EXPECT_THAT(game.log.errors, testing::Not(testing::Contains(testing::HasSubstr("Reset failed"))));
  // Device switches work from the start.
  EXPECT_TRUE(DebugTable::Set(*table.Find("IsForceAdsFail"), "true"));
  game.Run("start");
  EXPECT_TRUE(DebugTable::IsEnabled(*table.Find("AddIdle")));
}

}  // namespace
}  // namespace qf::game
