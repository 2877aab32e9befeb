#include "server/api/leaderboards.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/format.h"
#include "base/text.h"
#include "server/api/digest.h"
#include "server/api/events.h"
#include "server/api/friends.h"

namespace qf::server {
namespace {

constexpr std::array<std::string_view, 4> kSuffixes = {"attributes_timestamp", "currency_per_second", "currency_amount",
                                                       "boost_milliseconds_remaining"};

constexpr std::array<std::string_view, 32> kSubstituteNames = {
    "Bramble", "Tansy",  "Wicker",  "Marlow",   "Sedge",  "Pipwort", "Hazel",    "Rushlight",
    "Quill",   "Moss",   "Fennel",  "Larkspur", "Oriel",  "Tamsin",  "Reedling", "Cobble",
    "Wren",    "Alder",  "Juniper", "Burdock",  "Linnet", "Sorrel",  "Teasel",   "Heron",
    "Mallow",  "Perrin", "Thistle", "Corwin",   "Dabble", "Nettle",  "Osier",    "Yarrow"};

/// 0 to 2^48 - 1, decided by the text alone.
std::uint64_t Digest(std::string_view text) { return std::stoull(Sha256Hex(text).substr(0, 12), nullptr, 16); }

int GroupOf(std::string_view player, int edition) {
  return static_cast<int>(Digest(Format("{0}\n{1}", player, edition)) % kLeaderboardGroups);
}

std::string BoardKey(int edition, int group) {
  const std::string digest = Sha256Hex(Format("leaderboard\n{0}\n{1}", edition, group));
  return Format("{0}-{1}-{2}-{3}-{4}", digest.substr(0, 8), digest.substr(8, 4), digest.substr(12, 4),
                digest.substr(16, 4), digest.substr(20, 12));
}

/// The content that the schedule gives the edition, or else the caller's own numbers or anyone's; empty when neither
/// the schedule lists it nor anybody has synced any.
std::string ContentOf(const Call& call, const std::string& player, int edition) {
  if (std::string scheduled = ScheduledContentOf(call, edition); !scheduled.empty()) return scheduled;
  Database& db = call.db;
  const std::string tail = Format(".{0}.currency_amount", edition);
  auto found = db.First("SELECT name FROM attributes WHERE player = ? AND name LIKE ? LIMIT 1", {player, "%" + tail});
  if (!found) found = db.First("SELECT name FROM attributes WHERE name LIKE ? ORDER BY player LIMIT 1", {"%" + tail});
  if (!found) return {};
  const std::string name = (*found)["name"].AsString();
  return name.ends_with(tail) ? name.substr(0, name.size() - tail.size()) : std::string();
}

Json Row(std::string_view player, std::string_view nickname, std::string_view key, Json::Object attributes) {
  return Json::Object{{"DeviceId", std::string(player)},
                      {"PlayerId", std::string(player)},
                      {"Nickname", std::string(nickname)},
                      {"Attributes", std::move(attributes)},
                      {"LeaderboardKey", std::string(key)}};
}

/// The spread of the rivals around the middling pace: the slowest earns this much of it, the quickest the second.
constexpr double kSlowestRival = 0.35;
constexpr double kQuickestRival = 1.6;

/// A rival's numbers, `pace` from the edition's start: its own share of the pace, and a sync of the last half hour.
double RivalValue(std::string_view rival, std::string_view name, Millis now, const RivalsPace& pace) {
  const auto draw = [&](std::string_view what) {
    return static_cast<double>(Digest(Format("{0}\n{1}", rival, what))) / static_cast<double>(1ULL << 48);
  };
  const double share = kSlowestRival + draw("pace") * (kQuickestRival - kSlowestRival);
  const Millis synced = std::max(pace.start, now - static_cast<Millis>(draw("synced") * kHour / 2));
  const double perSecond = std::round(pace.perSecond * share);
  if (name.ends_with(".attributes_timestamp")) return static_cast<double>(synced);
  if (name.ends_with(".currency_per_second")) return perSecond;
  if (name.ends_with(".currency_amount"))
    return std::round(perSecond * static_cast<double>(synced - pace.start) / 1000);
  const double boost = draw("boost");
  return boost < 0.25 ? std::round(boost * 4 * kHour) : 0.0;
}

}  // namespace

bool IsRivalOf(std::string_view rival, std::string_view player) {
  constexpr std::string_view kPrefix = "rival-";
  if (!rival.starts_with(kPrefix)) return false;
  const std::vector<std::string> parts = Split(rival.substr(kPrefix.size()), '-');
  if (parts.size() != 3) return false;
  const auto edition = ParseNumber<int>(parts[0]);
  const auto group = ParseNumber<int>(parts[1]);
  const auto number = ParseNumber<int>(parts[2]);
  if (!edition || !group || !number || *number < 1 || *number >= kLeaderboardSize) return false;
  // Written back as they are made, so that one rival has one id.
  if (rival != Format("rival-{0}-{1}-{2}", *edition, *group, *number)) return false;
  return GroupOf(player, *edition) == *group;
}

Json ListEventLeaderboards(Call& call) {
  const std::string caller = call.Authenticate();
  const auto edition = ParseNumber<int>(call.pathValue);
  if (!edition) throw Refusal("The edition is not a number");
  const int group = GroupOf(caller, *edition);
  const std::string key = BoardKey(*edition, group);
  const std::string content = ContentOf(call, caller, *edition);

  std::vector<std::string> names;
  for (const std::string_view suffix : kSuffixes) names.push_back(Format("{0}.{1}.{2}", content, *edition, suffix));

  std::vector<std::string> members{caller};
  if (!content.empty()) {
    for (const Json& row :
         call.db.All("SELECT DISTINCT player FROM attributes WHERE name = ? ORDER BY player", {names[2]})) {
      const std::string player = row["player"].AsString();
      if (player != caller && GroupOf(player, *edition) == group) members.push_back(player);
    }
  }

  Json::Array scores;
  for (const std::string& player : members) {
    const auto found = call.db.First("SELECT nickname FROM players WHERE id = ?", {player});
    Json::Object attributes;
    for (const std::string& name : content.empty() ? std::vector<std::string>{} : names) {
      const auto stored = call.db.First(
          "SELECT value FROM attributes WHERE player = ? AND name = ? AND (expires IS NULL OR expires > ?)",
          {player, name, call.now});
      if (stored) attributes.emplace_back(name, (*stored)["value"]);
    }
    scores.push_back(Row(player, found ? (*found)["nickname"].AsString() : "", key, std::move(attributes)));
  }

  if (!content.empty()) {
    const std::optional<RivalsPace> pace = RivalsPaceOf(call, *edition);
    // No two rivals of a board share a name: one whose name is taken has the next free one.
    std::array<bool, kSubstituteNames.size()> taken{};
    for (int rival = static_cast<int>(members.size()); rival < kLeaderboardSize; ++rival) {
      const std::string player = Format("rival-{0}-{1}-{2}", *edition, group, rival);
      std::size_t index = Digest(player) % kSubstituteNames.size();
      while (taken[index] && std::ranges::find(taken, false) != taken.end()) index = (index + 1) % taken.size();
      taken[index] = true;
      const std::string_view nickname = kSubstituteNames[index];
      Json::Object attributes;
      for (const std::string& name : names) {
        attributes.emplace_back(
            name, pace ? RivalValue(player, name, call.now, *pace) : *SeededEventValue(player, name, call.now));
      }
      scores.push_back(Row(player, nickname, key, std::move(attributes)));
    }
  }

  return Json::Object{
      {"Leaderboards",
       Json::Array{Json::Object{
           {"LeaderboardDefinitionId", 1}, {"Key", key}, {"Name", "main"}, {"Scores", std::move(scores)}}}}};
}

}  // namespace qf::server
