/*
 * Runs the live events from poll to playable content against a test back end. A poll asks for the
 * editions, downloads the archive of each content and records its path, after which the edition
 * counts as playable; the tests watch this through the request log, the recorded paths and the
 * cache. `Schedule` prepares editions and archives, and `Poll` forces a check and waits for it.
 * The last test leaves the manager out and runs the download step alone against a server with
 * canned answers.
 */
#include "game/live_events/content_event_manager.h"

#include <gmock/gmock.h>

#include "base/format.h"
#include "engine/application.h"
#include "engine/assets/zip_archive.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/scenes.h"
#include "game/loading/loading_settings.h"
#include "game/loading/steps/event_data_download.h"
#include "game/model/downloaded_content.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/live_events_service.h"
#include "game/services/server_clock.h"
#include "server/server.h"
#include "support/test_game.h"
#include "support/test_server.h"

namespace qf::game {
namespace {

using server::Fault;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Requested once for each poll, so counting this line in the request log counts the polls.
constexpr const char* kStaticRange = "GET /api/events/static-range";

// The archive holds one file named after its content. A different mark changes the bytes, which
// makes it a new version of the same content.
std::string ArchiveOf(const std::string& contentId, const std::string& mark = "") {
  return WriteZip({{contentId + ".json", Format(R"({"mark": "{0}"})", mark)}});
}

class LiveEventsTest : public testing::Test {
 protected:
  LiveEventsTest() {
    // Published before any test calls `game.Start()`. A test that needs other values publishes the
    // same file again, also before starting.
    game.server().Publish("remote_settings.json",
                          R"({"min_stage_to_show_event": 1, "time_to_check_for_new_events": 30})");
  }

  /// Editions of these contents that run from an hour ago, numbered from 1, with their data on the network.
  void Schedule(const std::vector<std::string>& contents) {
    Json::Array editions;
    // A start an hour back with a duration of 24 leaves 23 hours to run, far more than a test
    // waits.
    const std::string start = ToIso8601(game.clock().UtcNow() - kHour);
    for (int index = 0; index < std::ssize(contents); ++index) {
      editions.emplace_back(
          Json::Object{{"Id", index + 1}, {"Content", contents[index]}, {"StartDate", start}, {"Duration", 24}});
      game.server().Publish(Format("dev/1.0/game_data/{0}.zip", contents[index]), ArchiveOf(contents[index]));
    }
    game.server().Publish("backend/events.json", Json(editions).Dump());
  }

  // Dereferences what `Find` returns, so call it only while the town is up.
  ContentEventManager& manager() { return *game.Find<ContentEventManager>(); }
  OrvikPlayerEventsService& events() { return game.Resolve<OrvikPlayerEventsService>(); }

  std::vector<int> Playable() {
    std::vector<int> ids;
    for (const auto& event : events().PlayableEvents()) ids.push_back(event.id);
    return ids;
  }

  /// Polls now, and waits for the poll and those that it was asked for meanwhile.
  void Poll(int times = 1) {
    // With `times` at 0 nothing is asked for, and the helper just waits for a poll that is already
    // running.
    for (int poll = 0; poll < times; ++poll) manager().CheckServerNow();
    // At most 20 waits of half a second, 10 seconds of game time, after which the assertion
    // reports a poll that hangs.
    for (int second = 0; second < 20 && manager().isCheckingServer(); ++second) game.Run("wait 0.5");
    ASSERT_FALSE(manager().isCheckingServer());
  }

  [[nodiscard]] long Count(const std::vector<std::string>& log, std::string_view line) {
    return std::ranges::count(log, std::string(line));
  }

  [[nodiscard]] std::string PathOf(const std::string& contentId) {
    const auto& paths = game.Resolve<DownloadedContent>().contentPath;
    const auto found = paths.find(contentId);
    // An empty string means that no path is recorded for the content.
    return found == paths.end() ? "" : found->second;
  }

  TestGame game;
};

TEST_F(LiveEventsTest, TheTownPollsOnItsTimerOnceItsStageIsReached) {
  game.Start();
  // Scheduled after the start, so that only the town's own timer can find the edition.
  Schedule({"event_c01"});
  (void)game.server().TakeRequestLog();
  // The timer is set to 30 seconds: at 25 nothing has been fetched, and at 35 the poll has begun.
  // The loop then lets its download finish.
  game.Run("wait 25");
  EXPECT_THAT(Playable(), IsEmpty());
  game.Run("wait 10");
  for (int second = 0; second < 20 && manager().isCheckingServer(); ++second) game.Run("wait 0.5");
  const auto requests = game.server().TakeRequestLog();
  EXPECT_EQ(Count(requests, kStaticRange), 1);
  EXPECT_EQ(Count(requests, "GET /cdn/dev/1.0/game_data/event_c01.zip"), 1);
  EXPECT_THAT(Playable(), ElementsAre(1));
  EXPECT_TRUE(game.Resolve<CacheManager>().Exists(PathOf("event_c01")));
}

TEST_F(LiveEventsTest, TheTownBelowItsStageDoesNotPoll) {
  // With a timer of 5 seconds, a town at its stage would have polled within the 12 seconds waited
  // below.
  game.server().Publish("remote_settings.json", R"({"min_stage_to_show_event": 3, "time_to_check_for_new_events": 5})");
  game.Start();
  (void)game.server().TakeRequestLog();
  game.Run("wait 12");
  EXPECT_FALSE(manager().isFeatureUnlocked());
  EXPECT_EQ(Count(game.server().TakeRequestLog(), kStaticRange), 0);
}

// Asked for three times while one runs, it polls once more afterwards, and never two at once.
TEST_F(LiveEventsTest, PollsNeverOverlap) {
  game.Start();
  Schedule({"event_c01"});
  (void)game.server().TakeRequestLog();
  // The first request runs at once and the other two merge into one that follows it: three
  // requests, two polls.
  Poll(3);
  EXPECT_EQ(Count(game.server().TakeRequestLog(), kStaticRange), 2);
  EXPECT_THAT(Playable(), ElementsAre(1));

  // Collected rewards make it ask at once.
  game.app().signalBus().Fire(OnClaimRewardsEventSignal{events().PlayableEvents().front()});
  // Checked with no wait after the signal, so the poll must have begun while it was being fired.
  EXPECT_TRUE(manager().isCheckingServer());
  Poll(0);
  EXPECT_EQ(Count(game.server().TakeRequestLog(), kStaticRange), 1);
}

// The clean-up after a download keeps what a content that could not be checked has cached, and a content whose
// archive changed plays its new version.
TEST_F(LiveEventsTest, AContentThatCannotBeCheckedKeepsItsDataWhileAnotherIsUpdated) {
  game.Start();
  Schedule({"event_c01", "event_mi01"});
  Poll();
  ASSERT_THAT(Playable(), UnorderedElementsAre(1, 2));
  const std::string kept = PathOf("event_c01");
  const std::string older = PathOf("event_mi01");

  game.server().Publish("dev/1.0/game_data/event_mi01.zip", ArchiveOf("event_mi01", "newer"));
  // Only the check of the first content fails. Its recorded path and cached file must both stay,
  // while the second moves to a new path and loses its old file.
  game.server().Inject({.route = "HEAD /cdn/dev/1.0/game_data/event_c01.zip", .kind = Fault::Kind::Fail});
  Poll();
  game.server().ClearFaults();
  EXPECT_THAT(Playable(), UnorderedElementsAre(1, 2));
  EXPECT_EQ(PathOf("event_c01"), kept);
  EXPECT_TRUE(game.Resolve<CacheManager>().Exists(kept));
  EXPECT_NE(PathOf("event_mi01"), older);
  EXPECT_FALSE(game.Resolve<CacheManager>().Exists(older));
  EXPECT_THAT(*game.Resolve<CacheManager>().GetText(PathOf("event_mi01")), testing::HasSubstr("newer"));
}

TEST_F(LiveEventsTest, TheStarterEventBeginsWhenItsStageIsFirstReached) {
  game.server().Publish("remote_settings.json",
                        R"({"min_stage_to_show_event": 2, "starter_event_content_id": "event_c01",
                            "starter_event_duration": 8})");
  game.server().Publish("dev/1.0/game_data/event_c01.zip", ArchiveOf("event_c01"));
  game.Start();
  // The game starts below stage 2, so the event must not exist yet. No editions are scheduled
  // here, which makes the starter edition the only one playable afterwards.
  EXPECT_FALSE(events().HasStarterEventHappening());
  game.Run("play stage 2");
  ASSERT_TRUE(events().HasStarterEventHappening());
  EXPECT_THAT(Playable(), ElementsAre(OrvikPlayerEventsService::kStarterEdition));
  EXPECT_EQ(events().PlayableEvents().front().duration, 8);
}

// The testers' switch ends the device's own events at once, and only those.
TEST_F(LiveEventsTest, TheLocalEventsEndAtOnceAndTheBackEndsRunOn) {
  Schedule({"event_001"});
  game.server().Publish("remote_settings.json",
                        R"({"min_stage_to_show_event": 2, "starter_event_content_id": "event_c01",
                            "starter_event_duration": 8})");
  game.server().Publish("dev/1.0/game_data/event_c01.zip", ArchiveOf("event_c01"));
  game.Start();
  game.Run("play stage 2");
  Poll();
  ASSERT_THAT(Playable(), UnorderedElementsAre(1, OrvikPlayerEventsService::kStarterEdition));
  // Looked up anew on each call, because completing the event changes the stored one and a copy
  // taken earlier would still say that it is running.
  const auto starter = [&] { return *events().GetEventByEdition(OrvikPlayerEventsService::kStarterEdition); };
  // Joins the event, so that it can still be collected after its end.
  events().StartEvent(starter());
  // Taken before the events are completed: the starter event must be over at this very instant,
  // not merely a moment later.
  const Millis now = game.Resolve<ServerClock>().CurrentServerTime();

  manager().CompleteLocalEvents();
  EXPECT_EQ(EventCollection::GetState(starter(), now), EventState::IsOver);
  EXPECT_EQ(EventCollection::GetState(*events().GetEventByEdition(1), now), EventState::IsHappening);
  // It stays over, and collectable by who joined it, through the next poll and the next start.
  Poll();
  EXPECT_THAT(Playable(), UnorderedElementsAre(1, OrvikPlayerEventsService::kStarterEdition));
  game.Restart();
  Poll();
  EXPECT_EQ(EventCollection::GetState(starter(), game.Resolve<ServerClock>().CurrentServerTime()), EventState::IsOver);
}

// A network that misbehaves or lies leaves nothing behind that could pass for a version.
TEST_F(LiveEventsTest, TheDownloadTakesOnlyWholeVersionsUnderPlainNames) {
  game.Start();
  // A server of its own, because these cases need a HEAD and a GET that contradict each other.
  TestServer cdn;
  const server::NamedValues tagged = {{"ETag", "\"v1\""}};
  // Each row spoils one thing: the status or body of the download, the status of the check, the
  // tag or the content's name. `contentId` changes only in the last row.
  const struct {
    const char* title;
    CannedAnswer head;
    CannedAnswer get;
    const char* contentId = "event_c01";
  } cases[] = {
      {"a failed download", {.headers = tagged}, {.status = 500, .headers = tagged}},
      {"a damaged archive", {.headers = tagged}, {.body = "not an archive", .headers = tagged}},
      {"a server error with a tag",
       {.status = 503, .headers = tagged},
       {.body = ArchiveOf("event_c01"), .headers = tagged}},
      {"a tag that climbs",
       {.headers = {{"ETag", "\"../../v1\""}}},
       {.body = ArchiveOf("event_c01"), .headers = {{"ETag", "\"../../v1\""}}}},
      {"a content that climbs", {.headers = tagged}, {.body = ArchiveOf("../x"), .headers = tagged}, "../x"},
  };
  const Path cache = game.dataFolder() / "cache";
  for (const auto& each : cases) {
    SCOPED_TRACE(each.title);
    // The check and the download reach the same address, and the method alone decides which canned
    // answer they get.
    cdn.Handle("*", [&](const RecordedRequest& request) { return request.method == "HEAD" ? each.head : each.get; });
    // Handed to the service directly, without a poll, so that the step has exactly one content to
    // fetch.
    events().SetEvents({{.id = 1,
                         .content = each.contentId,
                         .startDate = veltrane::DateTime::FromUtc(game.clock().UtcNow() - kHour),
                         .duration = 24}});
    LoadingArguments args({{.Key = "game_data_end_point", .StringValue = cdn.url("/{0}%content_ab_group%.zip")},
                           {.Key = "cache_folder", .StringValue = "downloads/{0}"},
                           {.Key = "game_data_cache", .StringValue = "{0}.json"}});
    const auto download = game.app().scenes().container().Make<EventDataDownload>();
    // Belongs to a single case, so that no routine outlasts the answers it was started with.
    Lifetime lifetime;
    const RoutineHandle run = game.app().routines().Start(lifetime, download->Load(args));
    for (int second = 0; second < 20 && !run.isDone(); ++second) game.Run("wait 0.5");
    ASSERT_TRUE(run.isDone());
    // No path may be recorded, or the content would pass for downloaded.
    EXPECT_EQ(PathOf(each.contentId), "");
    std::error_code none;
    // The three places where a bad version could land: under its plain tag, two folders up, where
    // "../../v1" leads from `downloads/event_data`, and beside the download folder for the content
    // "../x". The error code keeps `exists` from throwing.
    EXPECT_FALSE(std::filesystem::exists(cache / "downloads/event_data/v1", none));
    EXPECT_FALSE(std::filesystem::exists(cache / "v1", none));
    EXPECT_FALSE(std::filesystem::exists(cache / "x.json", none));
  }
}

}  // namespace
}  // namespace qf::game
