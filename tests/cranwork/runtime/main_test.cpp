/*
 * Plays a headless game and checks what it saves, pays and announces. The fixture drives it by
 * advancing the device clock and sending updates, pauses and quits to the listener; the game
 * answers with events, coins and files in the save folder. Clock and folder outlive the game, so a
 * test can end it, let time pass or change a file, and launch another over the same records.
 */
#include "cranwork/runtime/main.h"

#include "cranwork/economy/boost.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/serializer.h"
#include "cranwork/runtime/user_events.h"
#include "cranwork/testing/headless_game.h"
#include "cranwork/testing/idle_content.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace qf::cranwork {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

struct Playing : testing::Test {
  // Automates the generators of fen, the content that plays first. Nothing does so for fair, which
  // therefore earns no coins here.
  Playing() {
    Launch();
    AutomateGenerators(game->dependencyContainer());
  }

  void Launch() {
    game.reset();
    game.emplace(outside, folder.path(), std::vector{MakeIdleContent("fen"), MakeIdleContent("fair")});
  }

  // A quarter of a second is exact in binary, so the number of updates is exact too: 2.25 seconds
  // give nine.
  void Play(double seconds) {
    for (double played = 0; played < seconds; played += 0.25) {
      outside.deviceClock.Advance(0.25);
      outside.listener.SendUpdate();
    }
  }

  // No update is sent in between, so the whole absence is met on resuming. A negative one turns
  // the device clock back.
  void GoAway(Millis absence) {
    outside.listener.SendApplicationPaused(true);
    outside.deviceClock.SetUtcNow(outside.deviceClock.UtcNow() + absence);
    outside.listener.SendApplicationPaused(false);
  }

  template <class... Events>
  void Note() {
    ((lifetime += game->eventManager().Subscribe<Events>([this] { events.push_back(TypeName<Events>()); })), ...);
  }

  double coins() { return game->context().Resolve<CurrencyManager>().GetCurrencyAmount("coins"); }
  Path FileOf(const std::string& savedId) { return folder / "_gamesave" / (savedId + ".json"); }
  // A record without a file reads as null.
  Json Saved(const std::string& savedId) { return Json::Parse(ReadFile(FileOf(savedId)).value_or("null")); }

  // The game is declared after the log, folder and clock that it uses, and the subscriptions after
  // the list that they fill, so destruction in reverse order finds these still alive.
  LogCapture log;
  TempFolder folder;
  DummyOutside outside;
  std::optional<HeadlessGame> game;
  std::vector<std::string> events;
  Lifetime lifetime;
};

// The clock's passes, twice a second, write what has changed; one with nothing to write is left out.
TEST_F(Playing, WritesEachChangeWithinHalfASecondAndOnPausingAndQuitting) {
  Note<PostSerializationEvent>();
  EXPECT_TRUE(Saved("user_saved_data").isNull());
  Play(2.25);
  // Two passes a second make at least four in this time, but just two of them had something to
  // write.
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(Saved("user_saved_data")["_isNew"], Json(false));
  EXPECT_EQ(Saved("user_saved_data")["_contentId"], Json("fen"));
  // What was earned by then reaches the disk within half a second.
  const double earned = coins();
  Play(0.5);
  EXPECT_EQ(Saved("fen_coins")["_amount"].AsDouble(), earned);
  EXPECT_EQ(events.size(), 3u);

  GoAway(0);
  EXPECT_EQ(events.size(), 4u);
  // 2.75 seconds have been played, so the third coin is not earned yet.
  EXPECT_EQ(Saved("fen_coins")["_amount"].AsDouble(), 2);
  EXPECT_EQ(Saved("fen")["_timeModified"], Json(outside.deviceClock.UtcNow()));
  outside.listener.SendApplicationQuit();
  EXPECT_EQ(events.size(), 5u);
  EXPECT_THAT(log.errors, IsEmpty());
}

TEST_F(Playing, AFailingWriteIsLoggedWhileTheGameGoesOn) {
  const Path obstacle = folder / "_gamesave.journal";
  // A folder with something in it cannot be replaced by a file or removed as an empty one, so the
  // journal cannot be written.
  std::filesystem::create_directories(obstacle / "occupied");
  Play(3);
  EXPECT_EQ(coins(), 3);
  // Once for the whole time that the disk refuses, not at each pass.
  EXPECT_EQ(log.errors.size(), 1u);

  std::filesystem::remove_all(obstacle);
  Play(0.5);
  EXPECT_THAT(log.warnings, Contains("The records are saved again"));
  EXPECT_EQ(Saved("user_saved_data")["_isNew"], Json(false));
  EXPECT_EQ(Saved("fen_coins")["_amount"].AsDouble(), 3);
}

TEST_F(Playing, SwitchingContentSavesTheOldOneAndKeepsTheirRecordsApart) {
  Play(1);
  Note<PreClearContentEvent, ClearContentPlayerEvent, PostSerializationEvent, SetContentPlayerEvent,
       ContentInitializedEvent, StageSelectedEvent, CranworkInitializedEvent, OfflineProgressEvent>();
  game->StartGame("fair");
  EXPECT_THAT(events, ElementsAre("PreClearContentEvent", "PostSerializationEvent", "ClearContentPlayerEvent",
                                  "SetContentPlayerEvent", "ContentInitializedEvent", "StageSelectedEvent",
                                  "CranworkInitializedEvent"));
  Play(2);
  EXPECT_EQ(coins(), 0);

  game->StartGame("fen");
  // One coin from the second played before, and two for the two seconds spent in fair.
  EXPECT_EQ(coins(), 3);
  events.clear();
  game->context().Resolve<Content>().AdvanceStage();
  EXPECT_THAT(events, ElementsAre("StageSelectedEvent"));
  EXPECT_EQ(game->context().Resolve<Content>().currentStageId(), "stage_2");
  EXPECT_THAT(log.errors, IsEmpty());

  EXPECT_THROW(game->StartGame("nowhere"), DataNotFoundException);
}

TEST_F(Playing, ARestartPaysForTheTimeSinceTheLastSave) {
  Play(2.75);
  game.reset();
  outside.deviceClock.Advance(3600);
  Launch();
  // 2 coins from the 2.75 seconds played and 3600 for the hour; the fraction left over does not
  // fill another cycle.
  EXPECT_EQ(coins(), 3602);
  EXPECT_THAT(log.errors, IsEmpty());
}

// After its last stage a content names none, and leads back to the first: a start reads that as it was written. With a
// stage past the first under way, a content that has started and names none is damaged, as no play leaves it so.
TEST_F(Playing, NoSavedStageIsTheEndOfTheLastOneAndDamageWhileALaterStageIsUnderWay) {
  const auto content = [&]() -> Content& { return game->context().Resolve<Content>(); };
  const auto ascend = [&] {
    content().BeginAscension();
    content().AdvanceStage();
    Play(1);
  };
  ascend();
  ASSERT_EQ(Saved("fen")["_currentStageId"], Json("stage_2"));
  // Ended first, so that the running game cannot write over the changed file. Just the stage is
  // taken out: the text still parses, and the contradiction is what makes it damaged.
  game.reset();
  Json damaged = Saved("fen");
  damaged.Set("_currentStageId", nullptr);
  WriteFile(FileOf("fen"), damaged.Dump());
  Launch();
  EXPECT_THAT(log.errors, Contains(testing::HasSubstr("the stage stage_2 is under way")));
  EXPECT_TRUE(game->context().Resolve<ISavedDataManager>().serializer().IsLost("fen"));

  log.errors.clear();
  content().AdvanceStage();
  Play(1);
  ASSERT_EQ(Saved("fen")["_currentStageId"], Json("stage_2"));
  ascend();
  ASSERT_EQ(Saved("fen")["_currentStageId"], Json(nullptr));
  game.reset();
  Launch();
  EXPECT_EQ(content().currentStageId(), "stage_1");
  EXPECT_FALSE(game->context().Resolve<ISavedDataManager>().serializer().IsLost("fen"));
  EXPECT_THAT(log.errors, IsEmpty());
}

TEST_F(Playing, BoostsEndAtTheirOwnTimesWhileAway) {
  for (const char* id : {"long_boost", "short_boost"}) {
    game->loaderService().LoadEntity<Boost, BoostData>(id)->Activate();
  }
  std::vector<Millis> announced;
  // Notes the time away and how many TimedBoost listeners the event carries: 2 for the absence in
  // which both boosts end, 0 for the others.
  const auto note = [&](const OfflineEvent& event) {
    announced.push_back(event.timeOffline);
    announced.push_back(std::ranges::count_if(event.timerListeners, [](const TimerListenerHandle& listener) {
      return dynamic_cast<TimedBoost*>(listener.get()) != nullptr;
    }));
  };
  lifetime += game->eventManager().Subscribe<OfflineProgressEvent>(note);
  lifetime += game->eventManager().Subscribe<OfflineProgressEndEvent>(note);

  GoAway(30 * kSecond);
  GoAway(570 * kSecond);
  // The cycle that ends at the very moment of a boost's end is paid without it.
  EXPECT_EQ(coins(), 59 * 4 + 60 * 2 + 481);
  GoAway(-kHour);
  EXPECT_THAT(announced, ElementsAre(30'000, 0, 30'000, 0, 570'000, 2, 570'000, 2, -kHour, 0, -kHour, 0));
  EXPECT_EQ(game->context().Resolve<ITimerService>().timestamp(), outside.deviceClock.UtcNow());
}

TEST_F(Playing, StoppingUnbindsOnlyTheContextsOwnKeys) {
  game->Stop();
  EXPECT_THROW(std::ignore = game->eventManager(), ResolveError);
  EXPECT_EQ(&game->context().Resolve<Main>(), &*game);
  Play(1);
  // Neither Stop nor the updates after it have written the record.
  EXPECT_TRUE(Saved("user_saved_data").isNull());
}

}  // namespace
}  // namespace qf::cranwork
