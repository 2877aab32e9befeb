#pragma once

#include <string>
#include <vector>

#include "base/json.h"
#include "game/app/pack/price_rules.h"

// How long the live events take, as docs/content.md states it: each rule answers its faults as "id: cause".
namespace qf::game {

/// What the packer reads beside the records.
struct PaceSources {
  /// `data/paces.json`: for each event, rows of [seconds since the family entered, glow earned by then], one after
  /// its first minute and one at the end of each of its visits.
  const Json& paces;
  /// `cdn/backend/events.json`, the editions that the back end schedules.
  const Json& schedule;
  /// `cdn/remote_settings.json`, which names the starter event and its length.
  const Json& settings;
};

/// Checks each live event that has milestones against the family's measured pace, for each length it is played for:
/// - its first milestone is earned in the first minute;
/// - its last is earned by the first visit in the last eighth of its length, and not by any visit before;
/// - the rivals of each edition with a board earn what the family does a second, by its last visit, within a tenth.
[[nodiscard]] std::vector<std::string> CheckPaces(const std::vector<PricedRecord>& records, const PaceSources& sources);

}  // namespace qf::game
