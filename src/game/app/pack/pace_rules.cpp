/*
 * Checks that each event's milestones and rivals suit the pace at which glow is earned.
 * `CheckPaces` builds a `PaceCheck`, which indexes the records by id and picks out the events.
 * `Run` then adds up an event's milestones, reads its visits and the lengths it is played for, and
 * compares them. Events without milestones are passed over, and one without usable visits gets a
 * single fault in place of the comparisons.
 */
#include "game/app/pack/pace_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "base/format.h"

namespace qf::game {
namespace {

/// The rivals' pace may be this far from the family's, either way.
constexpr double kRivalsTolerance = 0.1;
/// The first milestone comes within this many seconds.
constexpr double kFirstMilestoneSeconds = 60;
constexpr double kSecondsInAnHour = 3600;

// These three readers never throw over a wrong type: a missing or odd value becomes 0, an empty
// text or an empty array.
double Number(const Json& json, double otherwise = 0) { return json.isNumber() ? json.AsDouble() : otherwise; }
std::string String(const Json& json) { return json.isString() ? json.AsString() : std::string(); }
const Json::Array& Array(const Json& json) {
  // Static, so that the reference answered is still valid after the call.
  static const Json::Array none;
  return json.isArray() ? json.AsArray() : none;
}

/// A visit's end: the seconds since the family entered, and the glow earned by then.
using Visit = std::pair<double, double>;

class PaceCheck {
 public:
  PaceCheck(const std::vector<PricedRecord>& records, const PaceSources& sources) : m_sources(sources) {
    for (const auto& record : records) {
      // `emplace` keeps the first record of an id and ignores later ones.
      m_byId.emplace(String((*record.json)["_id"]), record.json);
      if (String((*record.json)["$type"]) == "EventContentData") m_events.push_back(record.json);
    }
  }

  std::vector<std::string> Run() && {
    for (const Json* event : m_events) {
      const std::string id = String((*event)["_id"]);
      const std::vector<double> milestones = CumulativeMilestones(*event);
      if (milestones.empty()) continue;
      const std::optional<std::vector<Visit>> visits = VisitsOf(id);
      if (!visits) continue;
      for (const double hours : LengthsOf(id)) CheckMilestones(id, milestones, *visits, hours);
      // Outside the loop over the lengths, as the rivals' rate is compared edition by edition.
      // There is a last visit, since `VisitsOf` never answers an empty list.
      CheckRivals(id, visits->back());
    }
    return std::move(m_faults);
  }

 private:
  /// The glow earned when each milestone is reached: each counts what is earned after the one before.
  [[nodiscard]] std::vector<double> CumulativeMilestones(const Json& event) const {
    std::vector<double> sums;
    double sum = 0;
    for (const Json& milestoneId : Array(event["_milestoneDataIds"])) {
      const auto found = m_byId.find(String(milestoneId));
      if (found == m_byId.end()) continue;
      // Targets of 100, 200 and 300 give sums of 100, 300 and 600. An id without a record adds
      // nothing.
      sum += Number((*found->second)["_targetAmount"]);
      sums.push_back(sum);
    }
    return sums;
  }

  [[nodiscard]] std::optional<std::vector<Visit>> VisitsOf(const std::string& id) {
    const Json* rows = m_sources.paces.Find(id);
    std::vector<Visit> visits;
    if (rows) {
      for (const Json& row : Array(*rows)) {
        if (const Json::Array& cells = Array(row); cells.size() == 2)
          visits.emplace_back(Number(cells[0]), Number(cells[1]));
      }
    }
    // Seconds must rise strictly, while glow may stand still but not fall: (10, 5), (20, 5)
    // passes, but (10, 5), (10, 8) does not. The later steps need this order, and a first visit
    // after second 0 keeps `CheckRivals` from dividing by zero seconds.
    const bool ordered =
        std::ranges::is_sorted(visits) && std::ranges::adjacent_find(visits, [](const Visit& a, const Visit& b) {
                                            return a.first >= b.first || a.second > b.second;
                                          }) == visits.end();
    if (visits.empty() || visits.front().first <= 0 || !ordered) {
      Fault(Format("{0}: data/paces.json gives no visits of rising seconds and glow for it", id));
      return std::nullopt;
    }
    return visits;
  }

  /// The hours that it is played for: each edition's, the starter event's, or its own settings'.
  [[nodiscard]] std::vector<double> LengthsOf(const std::string& id) const {
    std::vector<double> hours;
    for (const Json& edition : Array(m_sources.schedule)) {
      if (String(edition["Content"]) == id) hours.push_back(Number(edition["Duration"]));
    }
    if (String(m_sources.settings["starter_event_content_id"]) == id) {
      hours.push_back(Number(m_sources.settings["starter_event_duration"]));
    }
    // The event's own settings count only if neither the schedule nor the starter event gave a
    // length. They are in seconds, so they are turned into hours.
    if (hours.empty()) {
      for (const auto& [recordId, json] : m_byId) {
        if (String((*json)["$type"]) == "OrvikEventSettingsData" && String((*json)["_eventContentId"]) == id) {
          hours.push_back(Number((*json)["_eventDurationInSeconds"]) / kSecondsInAnHour);
        }
      }
    }
    std::ranges::sort(hours);
    // `unique` finds equal neighbours only, hence the sort. Editions of the same length would
    // otherwise repeat the same faults.
    hours.erase(std::ranges::unique(hours).begin(), hours.end());
    return hours;
  }

  void CheckMilestones(const std::string& id, const std::vector<double>& milestones, const std::vector<Visit>& visits,
                       double hours) {
    const auto earnedBy = [&](double seconds) {
      double glow = 0;
      // The visits rise in time, so the last match is the latest one. With visits (30, 100) and
      // (90, 400), 100 is earned by second 60.
      for (const auto& [at, earned] : visits) {
        if (at <= seconds) glow = earned;
      }
      return glow;
    };
    if (earnedBy(kFirstMilestoneSeconds) < milestones.front()) {
      Fault(Format("{0}: its first milestone, {1:N0} glow, is not earned in the first minute ({2:N0} by then)", id,
                   milestones.front(), earnedBy(kFirstMilestoneSeconds)));
    }
    const double length = hours * kSecondsInAnHour;
    // For 24 hours this is 75600 seconds, or hour 21. The total must not be reached by a visit
    // before then, but must be reached by the first visit from hour 21 to hour 24.
    const double lastEighth = length * 7 / 8;
    const double total = milestones.back();
    const auto early = std::ranges::find_if(
        visits, [&](const Visit& visit) { return visit.first < lastEighth && visit.second >= total; });
    const auto inTime = std::ranges::find_if(
        visits, [&](const Visit& visit) { return visit.first >= lastEighth && visit.first <= length; });
    if (early != visits.end()) {
      // Being too early is reported first and alone, so one length gives at most one fault about
      // the last milestone.
      Fault(
          Format("{0}: its last milestone, {1:N0} glow in all, is earned by the visit at {2:0.#} hours, before the "
                 "last eighth of its {3}",
                 id, total, early->first / kSecondsInAnHour, hours));
    } else if (inTime == visits.end() || inTime->second < total) {
      Fault(
          Format("{0}: its last milestone, {1:N0} glow in all, is not earned by the first visit in the last eighth "
                 "of its {2} hours ({3:N0} by then)",
                 id, total, hours, inTime == visits.end() ? 0.0 : inTime->second));
    }
  }

  /// Each edition's rivals earn what the family does a second, from the edition's start to its last visit.
  void CheckRivals(const std::string& id, const Visit& last) {
    const double family = last.second / last.first;
    for (const Json& edition : Array(m_sources.schedule)) {
      if (String(edition["Content"]) != id || Array(edition["Leaderboards"]).empty()) continue;
      const double rivals = Number(edition["RivalsPerSecond"]);
      // The difference is relative. If the family earns 5 a second, rivals at 5.4 are 0.08 off and
      // pass, while 5.6 is 0.12 off and gives a fault.
      if (std::abs(rivals / family - 1) > kRivalsTolerance) {
        Fault(Format("edition {0} ({1}): its rivals earn {2:#,0.##} a second, where the family earns {3:#,0.##}",
                     Number(edition["Id"]), id, rivals, family));
      }
    }
  }

  void Fault(std::string fault) { m_faults.push_back(std::move(fault)); }

  // Held by reference, like the records' JSON by pointer, so both must outlive the check.
  // `CheckPaces` builds and runs it in one expression.
  const PaceSources& m_sources;
  std::map<std::string, const Json*> m_byId;
  std::vector<const Json*> m_events;
  std::vector<std::string> m_faults;
};

}  // namespace

std::vector<std::string> CheckPaces(const std::vector<PricedRecord>& records, const PaceSources& sources) {
  return PaceCheck(records, sources).Run();
}

}  // namespace qf::game
