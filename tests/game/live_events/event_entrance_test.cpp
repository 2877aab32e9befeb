#include "game/live_events/event_entrance.h"

#include <gmock/gmock.h>

#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "engine/assets/zip_archive.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "event_fair_fixture.h"
#include "game/live_events/content_event_manager.h"
#include "game/live_events/event_balloon.h"
#include "game/live_events/event_reward_screen.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/model/active_content.h"
#include "game/model/content_resources.h"
#include "game/model/game_signals.h"
#include "game/services/live_events_service.h"
#include "game/services/prefs_manager.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/loading/loading_screen.h"
#include "server/server.h"
#include "support/test_town.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

using server::Fault;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kJoin = "PUT /api/eventplayers/1/players";
using Purse = std::map<std::string, double>;

constexpr const char* kOneBoard = R"([{"Name": "fair", "Capacity": 50, "AttributeNames": ["currency_amount"]}])";

/// Edition 1 of the fair, from an hour ago for a day, with these boards.
void Schedule(TestGame& game, std::string_view leaderboards = kOneBoard, Millis start = -kHour, double hours = 24) {
  game.server().Publish("backend/events.json",
                        Format(R"([{"Id": 1, "Content": "event_fair", "StartDate": "{0}", "Duration": {1},
                                    "Leaderboards": {2}}])",
                               ToIso8601(game.clock().UtcNow() + start), hours, leaderboards));
}

void FramesUntil(TestGame& game, const std::function<bool()>& isReached) {
  for (int frame = 0; !isReached(); ++frame) {
    if (frame > 60 * 60) throw Error("The step is never reached");
    game.driver().WaitFrames(1);
  }
}

bool IsFading(TestGame& game) {
  const auto* screen = game.Find<LoadingScreen>(Search::All);
  return screen && screen->IsShown() && game.app().scenes().currentName() == kGameScene;
}

bool IsLoadingAnother(TestGame& game) { return game.app().scenes().currentName() != kGameScene; }

void TapBalloon(TestGame& game) {
  game.Run("until node eventBalloon_event_fair");
  game.Run("tap eventBalloon_event_fair");
}

/// The balloon opens the event screen, whose play button joins and enters.
void TapEnter(TestGame& game) {
  TapBalloon(game);
  game.Run("until node EventRewardScreen/confirm");
  game.Run("tap EventRewardScreen/confirm");
}

/// Once the loading screen is up: through it, into the town of whatever content comes.
void AwaitTown(TestGame& game) {
  FramesUntil(game, [&] { return IsLoadingAnother(game); });
  game.Run("until scene Game");
  game.Start();
}

void EnterByTheBalloon(TestGame& game) {
  TapEnter(game);
  AwaitTown(game);
}

void TapLeave(TestGame& game) {
  TapBalloon(game);
  game.Run("until node GenericScreen/confirm");
  game.Run("tap GenericScreen/confirm");
}

/// The main game from the stage that shows events, with edition 1 of the fair running for a day.
class EventRoad : public TestTown {
 protected:
  EventRoad() {
    PublishSettings(R"({"min_stage_to_show_event": 1, "time_to_check_for_new_events": 30})");
    game.server().Publish(
        "dev/1.0/game_data/event_fair.zip",
        WriteZip({{"event_fair.json", fixture::kFairContent}, {"event_fair_stage.json", fixture::kFairStage}}));
    Schedule(game);
  }

  // The fixture brings no texts of its own.
  void TearDown() override {
    std::erase_if(game.log.errors, [](const std::string& line) {
      return line.starts_with("[I18N.Get]: No text for the key") && line.find("event_fair") != std::string::npos;
    });
    TestTown::TearDown();
  }

  Lifetime m_lifetime;

  /// Up to the town with the fair's balloon, with a nickname for its board.
  void StartInTown() {
    game.Start();
    ASSERT_TRUE(game.Await(game.Resolve<veltrane::VeltraneSDK>().player().UpdateNickname(m_lifetime, "Tobin")));
    Wait();
    ContentEventManager& manager = *game.Find<ContentEventManager>();
    if (manager.balloons().empty()) {
      manager.CheckServerNow();
      while (manager.isCheckingServer()) Wait();
    }
    ASSERT_EQ(manager.balloons().size(), 1u);
  }

  [[nodiscard]] std::string Content() { return game.State()["content"].AsString(); }
  [[nodiscard]] OrvikPlayerEventsService& events() { return game.Resolve<OrvikPlayerEventsService>(); }
  [[nodiscard]] std::vector<int> Joined() { return events().PlayerEventEditions(); }
  [[nodiscard]] bool IsLoading() { return game.app().scenes().currentName() != kGameScene; }

  void EnterByTheBalloon() { game::EnterByTheBalloon(game); }
  void LeaveByTheBalloon() {
    TapLeave(game);
    AwaitTown(game);
  }

  [[nodiscard]] long Joins() { return std::ranges::count(game.server().TakeRequestLog(), std::string(kJoin)); }

  /// All of the main game's that outlasts a visit, the glow aside, which the town makes while it waits.
  Purse MainPurse() {
    Purse held;
    for (const auto& currency : currencies().GetAllCurrencies()) {
      if (currency->instanceId().starts_with("event_") || currency->instanceId() == "idle_currency") continue;
      if (currency->Get() != 0) held[currency->instanceId()] = currency->Get();
    }
    return held;
  }
};

TEST_F(EventRoad, TheBalloonLeadsIntoTheEventAndBackAndInAgain) {
  StartInTown();
  (void)game.server().TakeRequestLog();
  // The loading screen takes the look of the fair, whose data came after the main game's.
  EXPECT_EQ(game.Resolve<ContentResourcesManager>().GetContentResources("event_fair")->contentId(), "event_fair");
  TapEnter(game);
  FramesUntil(game, [&] { return game.Find<LoadingScreen>(Search::All)->IsShown(); });
  EXPECT_TRUE(Shows("LoadingScreen/event"));
  // The fair brings no bubble of its own, and keeps the dock's.
  EXPECT_THAT(At("eventBalloon_event_fair").Get<Image>()->sprite()->path(), testing::EndsWith("bubble.png"));
  EXPECT_FALSE(Shows("LoadingScreen/initial"));
  AwaitTown(game);
  EXPECT_EQ(Content(), "event_fair");
  EXPECT_THAT(Joined(), ElementsAre(1));
  EXPECT_EQ(Joins(), 1);
  EXPECT_THAT(game.Resolve<LeaderboardManager>().GetPlayerLeaderboardKey(), testing::Not(IsEmpty()));
  ASSERT_EQ(game.Find<ContentEventManager>()->balloons().size(), 1u);
  EXPECT_EQ(TextAt("eventBalloon_event_fair/title"), "Back to town");
  EXPECT_FALSE(Shows("eventBalloon_event_fair/time"));

  LeaveByTheBalloon();
  EXPECT_EQ(Content(), "main_game");
  EnterByTheBalloon();
  EXPECT_EQ(Content(), "event_fair");
  EXPECT_EQ(Joins(), 0);
}

// A balloon follows its event through the day: a countdown to the start, the time left, and none once it is over
// while there is no screen to collect on.
TEST_F(EventRoad, TheBalloonFollowsTheEventsStates) {
  Schedule(game, kOneBoard, 2 * kMinute, 0.05);
  StartInTown();
  EXPECT_THAT(TextAt("eventBalloon_event_fair/title"), testing::MatchesRegex("Starts in 1m [0-9]+s"));
  EXPECT_FALSE(Shows("eventBalloon_event_fair/time"));
  EXPECT_EQ(game.Find<ContentEventManager>()->balloons().front()->eventState(), EventState::IsWaiting);

  game.Run("wait 121");
  EXPECT_EQ(TextAt("eventBalloon_event_fair/title"), "Event");
  EXPECT_THAT(TextAt("eventBalloon_event_fair/time"), testing::MatchesRegex("2m [0-9]+s"));
  // The grand prize, five acorns, as their card.
  EXPECT_FALSE(Shows("eventBalloon_event_fair/prize"));
  EXPECT_TRUE(Shows("eventBalloon_event_fair/card"));
  EXPECT_EQ(TextAt("eventBalloon_event_fair/card/amount"), "x5");
  const auto* card = At("eventBalloon_event_fair/cardSlot").FindInChildren<CardView>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->currency()->staticDataId(), "soft_currency");

  game.Run("wait 180");
  EXPECT_THAT(game.Find<ContentEventManager>()->balloons(), IsEmpty());
}

// Inside, the end of the time is told once, and noted for the main game.
TEST_F(EventRoad, TheEndOfTheEventIsToldOnceInsideIt) {
  Schedule(game, kOneBoard, -kHour, 1 + 2.0 / 60);
  StartInTown();
  EnterByTheBalloon();
  int ends = 0;
  const Subscription counting = game.app().signalBus().Subscribe<OnEndEventSignal>([&] { ++ends; });
  currencies().SetCurrencyAmount("soft_currency", 1234.9);
  EXPECT_EQ(game.Resolve<PrefsManager>().Get("event_fairsoft_currency", 0), 1234);
  currencies().SetCurrencyAmount("event_fair_idle_currency", 77);
  EXPECT_EQ(game.Resolve<PrefsManager>().Get("event_fairsoft_currency", 0), 1234);

  game.Run("wait 100");
  EXPECT_EQ(ends, 0);
  game.Run("wait 30");
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(game.app().preferences().GetString("PlayerLeftEvent"), "event_fair");
  game.Run("wait 5");
  EXPECT_EQ(ends, 1);

  game.Resolve<EventEntrance>().Leave();
  AwaitTown(game);
  EXPECT_EQ(Content(), "main_game");
}

// The board's prizes are claimed once, in the content that the event names, after its end.
TEST_F(EventRoad, TheBoardsPrizesAreClaimedOnceInTheMainGameAfterTheEnd) {
  StartInTown();
  const veltrane::Event edition = events().PlayableEvents().front();
  const auto canClaim = [&] {
    const auto settings = game.Resolve<cranwork::EventContentService>().GetEventSettings("event_fair");
    return game.Resolve<LeaderboardManager>().BoardPrizesDue(edition, *settings);
  };
  EXPECT_FALSE(canClaim());
  EnterByTheBalloon();
  game.Resolve<cranwork::EventContentService>().GetEventSettings("event_fair")->EndEvent(game.clock().UtcNow());
  EXPECT_FALSE(canClaim());
  LeaveByTheBalloon();
  EXPECT_TRUE(canClaim());
  game.Resolve<LeaderboardManager>().SetLeaderboardRewardsClaimed();
  EXPECT_FALSE(canClaim());
}

// The end of the event opens the event screen inside, and once more back in the main game, which then forgets the
// note; the balloon of the over event opens it too.
TEST_F(EventRoad, TheEndOpensTheEventScreenInsideAndAgainInTheMainGame) {
  Schedule(game, kOneBoard, -kHour, 1 + 2.0 / 60);
  StartInTown();
  EnterByTheBalloon();
  ASSERT_EQ(Content(), "event_fair");

  game.Run("wait 130");
  EXPECT_TRUE(screens().IsShown<EventRewardScreen>());
  int leaving = 0;
  const Subscription counting = game.app().signalBus().Subscribe<OnLeavingEventSignal>([&] { ++leaving; });
  game.Resolve<EventEntrance>().Leave();
  game.Resolve<EventEntrance>().Leave();
  EXPECT_EQ(leaving, 1);
  AwaitTown(game);
  EXPECT_EQ(Content(), "main_game");
  EXPECT_TRUE(screens().IsShown<EventRewardScreen>());
  EXPECT_FALSE(game.app().preferences().HasKey("PlayerLeftEvent"));
  ASSERT_EQ(game.Find<ContentEventManager>()->balloons().size(), 1u);
  EXPECT_EQ(TextAt("eventBalloon_event_fair/title"), "Prizes!");
}

// The over screen's way back is the balloon's: with a bundle missing it runs the whole loading, which fetches it.
TEST_F(EventRoad, TheOverScreenLeadsBackTheBalloonsWay) {
  Schedule(game, kOneBoard, -kHour, 1 + 2.0 / 60);
  StartInTown();
  EnterByTheBalloon();
  game.Run("wait 130");
  ASSERT_TRUE(screens().IsShown<EventRewardScreen>());
  std::filesystem::remove_all(game.dataFolder() / "cache/asset_bundles/main/story.hd");
  int leaving = 0;
  const Subscription counting = game.app().signalBus().Subscribe<OnLeavingEventSignal>([&] { ++leaving; });
  game.Run("tap EventRewardScreen/gotIt");
  game.Run("tap EventRewardScreen/gotIt");
  game.Run("until scene Loading");
  game.Run("start");
  EXPECT_EQ(leaving, 1);
  EXPECT_EQ(Content(), "main_game");
  EXPECT_TRUE(std::filesystem::exists(game.dataFolder() / "cache/asset_bundles/main/story.hd"));
}

// With a bundle missing the balloon joins at once and runs the whole loading, which fetches it: the event is then
// joined, with its way back.
TEST_F(EventRoad, WithABundleMissingTheWayInJoinsAndFetchesItFirst) {
  StartInTown();
  std::filesystem::remove_all(game.dataFolder() / "cache/asset_bundles/main/story.hd");
  (void)game.server().TakeRequestLog();
  TapBalloon(game);
  game.Run("until scene Loading");
  game.Run("start");
  EXPECT_EQ(Content(), "event_fair");
  EXPECT_THAT(Joined(), ElementsAre(1));
  EXPECT_EQ(Joins(), 1);
  EXPECT_EQ(TextAt("eventBalloon_event_fair/title"), "Back to town");
  LeaveByTheBalloon();
  EXPECT_EQ(Content(), "main_game");
}

struct JoinCase {
  const char* name;
  /// What the back end does with the join, before it is asked.
  std::function<void(TestGame&)> setUp;
  int edition = 1;
  long joins = 1;
  bool enters = true;
  /// Whether the board's key is kept. One that the join did not bring comes with the first read of the board.
  std::optional<bool> hasKey = true;
};

void PrintTo(const JoinCase& each, std::ostream* out) { *out << each.name; }

const JoinCase kJoinCases[] = {
    {"Plain", [](TestGame&) {}},
    // The starter event is the device's own; an edition of the back end still joins beside it.
    {"BesideTheStarterEvent", [](TestGame& game) { game.app().preferences().SetInt("starter_event_state", 1); }},
    {"TheStarterEdition", [](TestGame& game) { game.app().preferences().SetInt("starter_event_state", 1); },
     OrvikPlayerEventsService::kStarterEdition, 0, true, false},
    {"JoinedOnAnotherDevice",
     [](TestGame& game) {
       game.server().Inject(
           {.route = kJoin, .kind = Fault::Kind::Refuse, .message = "  Player has already joined the event. "});
     },
     1, 1, true, std::nullopt},
    {"Refused",
     [](TestGame& game) {
       game.server().Inject({.route = kJoin, .kind = Fault::Kind::Refuse, .message = "EVENT_NOT_RUNNING"});
     },
     1, 1, false, false},
    // One key is expected; of two, the first is used.
    {"TwoBoards",
     [](TestGame& game) {
       Schedule(game, R"([{"Name": "fair", "Capacity": 50, "AttributeNames": ["currency_amount"]},
                          {"Name": "fair_friends", "Capacity": 0, "AttributeNames": ["currency_amount"]}])");
     }},
};

class Joining : public EventRoad, public testing::WithParamInterface<JoinCase> {};

TEST_P(Joining, EntersOnceTheBackEndHasTheNewPlayerOrHadThemAlready) {
  const JoinCase& each = GetParam();
  StartInTown();
  each.setUp(game);
  (void)game.server().TakeRequestLog();
  veltrane::Event edition = events().PlayableEvents().front();
  edition.id = each.edition;
  game.Resolve<EventEntrance>().JoinAndEnter(edition);
  if (each.enters) {
    AwaitTown(game);
  } else {
    game.Run("wait 1");
  }
  std::erase_if(game.log.errors, [](const std::string& line) { return line.starts_with("WebRequest returned"); });
  // An edition made up here, which the back end does not list.
  std::erase(game.log.errors, "No event found on server with id 'event_fair'");

  EXPECT_EQ(Joins(), each.joins);
  if (!each.enters) {
    EXPECT_FALSE(IsLoading());
    EXPECT_FALSE(game.Resolve<EventEntrance>().isEnteringEvent());
    EXPECT_EQ(screens().GetScreen<GenericScreen>().title(), "screen.generic.event_button_title");
    EXPECT_THAT(Joined(), IsEmpty());
    EXPECT_EQ(
        std::erase(game.log.errors, "[EventRewardScreenController.OnUpdatePlayerError]: Error: EVENT_NOT_RUNNING"), 1u);
    return;
  }
  EXPECT_EQ(Content(), "event_fair");
  EXPECT_THAT(Joined(), ElementsAre(each.edition));
  if (each.hasKey) EXPECT_EQ(game.Resolve<LeaderboardManager>().GetPlayerLeaderboardKey().empty(), !*each.hasKey);
  if (std::string_view(each.name) == "TwoBoards") {
    EXPECT_EQ(std::erase(game.log.errors,
                         "[EventRewardScreenController].[OnJoinEventAndLeaderboardsSuccess] Did not expect 2 "
                         "leaderboard keys!"),
              1u);
    // The board that is read is the player's of each leaderboard, as the join gave them; the first is used.
    EXPECT_EQ(std::erase(game.log.errors,
                         "[LeaderboardManager].[OnGetLeaderboardsByEventSuccess] Did not expect 2 different "
                         "leaderboards!"),
              1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Case, Joining, testing::ValuesIn(kJoinCases), testing::PrintToStringParamName());

/// A moment on the way into the fair or out of it, and how the game is brought there.
struct Step {
  const char* name;
  std::function<void(TestGame&)> reach;
  /// Whether the step ends inside the fair, rather than on the way in.
  bool wasInside = false;
  /// How often the way in asks the back end to join after the kill.
  long joinsAfter = 0;
};

void PrintTo(const Step& step, std::ostream* out) { *out << step.name; }

const Step kSteps[] = {
    {"JoinUnanswered",
     [](TestGame& game) {
       game.server().Inject({.route = kJoin, .kind = Fault::Kind::Stall});
       TapEnter(game);
       game.Run("wait 1");
     },
     false, 1},
    // The client asks again, and hears that the player has joined.
    {"JoinAnswerLost",
     [](TestGame& game) {
       game.server().Inject({.route = kJoin, .kind = Fault::Kind::LoseAnswer, .times = 1});
       TapEnter(game);
       FramesUntil(game, [&] { return IsFading(game); });
     }},
    {"JoinAnswered",
     [](TestGame& game) {
       TapEnter(game);
       FramesUntil(game, [&] { return IsFading(game); });
     }},
    {"Entering",
     [](TestGame& game) {
       TapEnter(game);
       FramesUntil(game, [&] { return IsLoadingAnother(game); });
     }},
    {"Inside",
     [](TestGame& game) {
       EnterByTheBalloon(game);
       game.Resolve<cranwork::CurrencyManager>().SetCurrencyAmount("event_fair_idle_currency", 1234);
       game.Run("wait 1");
     },
     true},
    {"LeaveConfirmed",
     [](TestGame& game) {
       EnterByTheBalloon(game);
       game.Resolve<cranwork::CurrencyManager>().SetCurrencyAmount("event_fair_idle_currency", 1234);
       TapLeave(game);
       FramesUntil(game, [&] { return IsFading(game); });
     },
     true},
    {"Leaving",
     [](TestGame& game) {
       EnterByTheBalloon(game);
       game.Resolve<cranwork::CurrencyManager>().SetCurrencyAmount("event_fair_idle_currency", 1234);
       TapLeave(game);
       FramesUntil(game, [&] { return IsLoadingAnother(game); });
     },
     true},
};

class KilledOnTheWay : public EventRoad, public testing::WithParamInterface<Step> {};

// Wherever the kill falls, the game comes back in the main game with what it held, the edition is joined once on
// the back end and on the device, and the fair opens again with what was played in it.
TEST_P(KilledOnTheWay, ComesBackInOneContentWithNothingLostOrPaidTwice) {
  const Step& step = GetParam();
  StartInTown();
  game.Run("wait 1");
  const Purse before = MainPurse();
  step.reach(game);
  game.Kill();
  game.server().ClearFaults();
  (void)game.server().TakeRequestLog();
  std::erase_if(game.log.errors, [](const std::string& line) { return line.starts_with("WebRequest returned"); });

  StartInTown();
  EXPECT_EQ(Content(), "main_game");
  EXPECT_EQ(MainPurse(), before);
  EnterByTheBalloon();
  ASSERT_EQ(Content(), "event_fair");
  EXPECT_THAT(Joined(), ElementsAre(1));
  EXPECT_EQ(Joins(), step.joinsAfter);
  EXPECT_EQ(currencies().GetCurrencyAmount("event_fair_idle_currency"), step.wasInside ? 1234 : 5);
  LeaveByTheBalloon();
  EXPECT_EQ(MainPurse(), before);
}

INSTANTIATE_TEST_SUITE_P(At, KilledOnTheWay, testing::ValuesIn(kSteps), testing::PrintToStringParamName());

}  // namespace
}  // namespace qf::game
