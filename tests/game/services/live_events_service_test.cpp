/*
 * Covers the life of timed event editions: when one runs, which ones a player can play, and what
 * is kept across a restart. Joining an edition and receiving the list of editions are separate
 * steps that may come in either order. The tests build editions around the server time and read
 * the outcome back from the service.
 */
#include "game/services/live_events_service.h"

#include <gmock/gmock.h>

#include "engine/device/preferences.h"
#include "game/model/active_content.h"
#include "game/services/server_clock.h"
#include "support/test_game.h"

namespace qf::game {
namespace {

using testing::ElementsAre;
using veltrane::Event;

Event Edition(int id, std::string content, Millis start) {
  // The last value is the length in hours: an edition starting at kDay is over at kDay + kHour.
  return {id, std::move(content), veltrane::DateTime::FromUtc(start), 1};
}

std::vector<int> IdsOf(const std::vector<Event>& events) {
  std::vector<int> ids;
  for (const Event& event : events) ids.push_back(event.id);
  return ids;
}

TEST(EventCollection, AnEventRunsFromJustAfterItsStartToJustBeforeItsEnd) {
  Event event = Edition(1, "fair", kDay);
  // Both bounds are exclusive: at the exact start the event still waits, and at the exact end it
  // is already over.
  EXPECT_EQ(EventCollection::GetState(event, kDay), EventState::IsWaiting);
  EXPECT_EQ(EventCollection::GetState(event, kDay + kHour - 1), EventState::IsHappening);
  EXPECT_EQ(EventCollection::GetState(event, kDay + kHour), EventState::IsOver);
  // Deletion outranks the clock: at time 0 the event would still be waiting.
  event.deleted = true;
  EXPECT_EQ(EventCollection::GetState(event, 0), EventState::IsOver);
}

TEST(OrvikPlayerEventsService, JoinedEditionsOutlastPollsAndRestarts) {
  constexpr int kStarter = OrvikPlayerEventsService::kStarterEdition;
  TestGame game;
  game.Start();
  auto& service = game.Resolve<OrvikPlayerEventsService>();
  auto& paths = game.Resolve<DownloadedContent>().contentPath;
  // Gives "fair" and "starter" a content path, while "no_data" stays without one.
  paths["fair"] = paths["starter"] = paths["main_game"];
  const Millis now = game.Resolve<ServerClock>().CurrentServerTime();
  const std::vector<Event> events = {Edition(3, "fair", now), Edition(1, "fair", now - 2 * kDay),
                                     Edition(2, "fair", now - kDay), Edition(4, "no_data", now + kDay)};

  service.StartStarterEvent("starter", 1);
  // Edition 2 ended 23 hours ago and is joined before the list arrives. It must survive SetEvents
  // and stay playable.
  service.StartEvent(events[2]);
  service.SetEvents(events);
  service.StartEvent(events[0]);
  service.RefreshPlayableEvents();
  EXPECT_THAT(IdsOf(service.Events().All()), ElementsAre(kStarter, 1, 2, 3, 4));
  // Edition 1 is over and was never joined, and edition 4 has neither begun nor got content.
  EXPECT_THAT(IdsOf(service.PlayableEvents()), ElementsAre(kStarter, 2, 3));
  // Editions 2 and 3 are both joined for "fair", and the earlier one is current. The starter event
  // is playable but is not reported as an edition of its content.
  EXPECT_EQ(service.GetCurrentEventEdition("fair")->id, 2);
  EXPECT_EQ(service.GetCurrentEventEdition("starter"), nullptr);

  service.FinishEvent(*service.GetEventByEdition(kStarter));
  service.FinishEvent(events[2]);
  EXPECT_FALSE(service.HasStarterEventHappening());
  game.Restart();
  // Editions 2 and the starter were finished, so 3 is the one still joined. The service is
  // resolved anew after the restart.
  EXPECT_THAT(game.Resolve<OrvikPlayerEventsService>().PlayerEventEditions(), ElementsAre(3));
}

TEST(OrvikPlayerEventsService, NoContentHasNoEditionEvenWhenAnEditionNamesNone) {
  TestGame game;
  game.Start();
  auto& service = game.Resolve<OrvikPlayerEventsService>();
  const Event nameless = Edition(5, "", game.Resolve<ServerClock>().CurrentServerTime());
  service.SetEvents({nameless});
  service.StartEvent(nameless);
  EXPECT_EQ(service.GetCurrentEventEdition(""), nullptr);
  // An edition with empty content belongs to the main game, while asking for empty content finds
  // nothing.
  EXPECT_EQ(service.GetCurrentEventEdition(MAIN_GAME_CONTENT_ID)->id, 5);
}

TEST(OrvikPlayerEventsService, AStarterStateOutOfItsRangeIsBroughtToTheNearestBound) {
  TestGame game;
  game.Start();
  const auto& service = game.Resolve<OrvikPlayerEventsService>();
  for (const auto& [stored, read] : std::vector<std::pair<int, int>>{{-4, 0}, {0, 0}, {1, 1}, {9, 1}}) {
    // The stored number is clamped to 0..1 when read, so -4 gives 0 and 9 gives 1.
    game.app().preferences().SetInt("starter_event_state", stored);
    EXPECT_EQ(service.GetStarterEventState(), read) << stored;
  }
}

}  // namespace
}  // namespace qf::game
