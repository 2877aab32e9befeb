#include "game/app/pack/pace_rules.h"

#include <gmock/gmock.h>

namespace qf::game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// An event of three milestones, 10, 990 and 9,000 glow: 10,000 in all.
constexpr const char* kEvent = R"json([
  {"$type": "EventContentData", "_id": "event_x", "_milestoneDataIds": ["m1", "m2", "m3"]},
  {"$type": "MilestoneData", "_id": "m1", "_targetAmount": 10},
  {"$type": "MilestoneData", "_id": "m2", "_targetAmount": 990},
  {"$type": "MilestoneData", "_id": "m3", "_targetAmount": 9000},
  {"$type": "OrvikEventSettingsData", "_id": "event_x_settings", "_eventContentId": "event_x",
   "_eventDurationInSeconds": 28800}
])json";
/// A family that enters and comes back each hour of the eight: the eighth visit is the first in the last eighth.
constexpr const char* kPaces = R"({"event_x": [[60, 20], [300, 500], [3900, 2000], [7500, 4000], [21900, 9000],
                                              [25500, 12000]]})";
/// An edition of the event with a board, whose rivals keep up with the family: 12,000 in 25,500 s is 0.47 a second.
constexpr const char* kSchedule = R"([{"Id": 5, "Content": "event_x", "Duration": 8, "RivalsPerSecond": 0.5,
                                       "Leaderboards": [{"Name": "crew"}]}])";

std::vector<std::string> Check(std::string_view paces, std::string_view schedule = "[]",
                               std::string_view settings = "{}", const Json& records = Json::Parse(kEvent)) {
  std::vector<PricedRecord> priced;
  for (const Json& record : records.AsArray()) priced.push_back({"event_x", &record});
  const Json pace = Json::Parse(paces);
  const Json editions = Json::Parse(schedule);
  const Json remote = Json::Parse(settings);
  return CheckPaces(priced, {.paces = pace, .schedule = editions, .settings = remote});
}

TEST(PaceRules, HoldTheMilestonesAndRivalsToTheFamilysPace) {
  EXPECT_THAT(Check(kPaces), IsEmpty());
  EXPECT_THAT(Check(kPaces, kSchedule), IsEmpty());

  const std::pair<const char*, const char*> faults[] = {
      // What the editions did: every milestone in the first visit.
      {R"({"event_x": [[60, 20], [300, 10000], [25500, 90000]]})",
       "event_x: its last milestone, 10,000 glow in all, is earned by the visit at 0.1 hours, before the last eighth"},
      {R"({"event_x": [[60, 20], [300, 500], [21900, 9000], [25500, 9999]]})",
       "event_x: its last milestone, 10,000 glow in all, is not earned by the first visit in the last eighth of its 8 "
       "hours (9,999 by then)"},
      {R"({"event_x": [[60, 9], [25500, 12000]]})",
       "event_x: its first milestone, 10 glow, is not earned in the first minute (9 by then)"},
      {R"({"event_x": [[300, 500], [60, 20]]})", "event_x: data/paces.json gives no visits"},
      {R"({})", "event_x: data/paces.json gives no visits"},
  };
  for (const auto& [paces, fault] : faults) EXPECT_THAT(Check(paces), ElementsAre(HasSubstr(fault))) << paces;
}

TEST(PaceRules, EachLengthAndEditionIsHeldOnItsOwn) {
  // The starter event's length, and a schedule's, take the place of the settings' own.
  EXPECT_THAT(Check(kPaces, "[]", R"({"starter_event_content_id": "event_x", "starter_event_duration": 24})"),
              ElementsAre(HasSubstr("is earned by the visit at 7.1 hours, before the last eighth of its 24")));
  EXPECT_THAT(Check(kPaces, R"([{"Id": 5, "Content": "event_x", "Duration": 8},
                                {"Id": 6, "Content": "event_x", "Duration": 3}])"),
              ElementsAre(HasSubstr("is not earned by the first visit in the last eighth of its 3 hours")));

  // Rivals of 90,000 a second beside a family that earns 0.47: the board is no race.
  EXPECT_THAT(Check(kPaces, R"([{"Id": 5, "Content": "event_x", "Duration": 8, "RivalsPerSecond": 90000,
                                 "Leaderboards": [{"Name": "crew"}]},
                                {"Id": 6, "Content": "event_x", "Duration": 8, "Leaderboards": [{"Name": "crew"}]}])"),
              ElementsAre("edition 5 (event_x): its rivals earn 90,000 a second, where the family earns 0.47",
                          "edition 6 (event_x): its rivals earn 0 a second, where the family earns 0.47"));
}

}  // namespace
}  // namespace qf::game
