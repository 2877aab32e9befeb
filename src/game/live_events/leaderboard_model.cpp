#include "game/live_events/leaderboard_model.h"

#include <algorithm>
#include <climits>

#include "base/format.h"
#include "base/log.h"
#include "base/random.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/assets/assets.h"
#include "game/account/account_services.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/services/device_prefs.h"
#include "game/services/entity_lookups.h"
#include "game/services/live_events_service.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

constexpr std::string_view kReportedFormat = "has_reported_{0}";

// An open range ignores `last`. A tier of one place shows a single number, so 1 to 1 gives "1",
// while 4 to 10 gives "4-10".
std::string RankText(int first, int last, bool open) {
  if (open) return Format("{0}+", first);
  if (last == first) return std::to_string(last);
  return Format("{0}-{1}", first, last);
}

}  // namespace

void LeaderboardModel::LoadNames(const std::string& file) {
  // Cleared before the read, so a failed read leaves no names and GetRandomPlayerName answers with
  // the id.
  m_names.clear();
  const auto text = app().assets().Read(file);
  if (!text) return;
  std::string name;
  // The added line break closes a last line that lacks one. With "\r\n" the first character stores
  // the name and the second finds it empty, so neither that nor a blank line adds an entry.
  for (const char c : *text + "\n") {
    if (c != '\n' && c != '\r') {
      name += c;
    } else if (!name.empty()) {
      m_names.push_back(std::exchange(name, {}));
    }
  }
}

// One list of places serves every content: the tab stands in the same place of the HUD in the main game and in an
// event.
std::vector<BoardTier> LeaderboardModel::Tiers() {
  const veltrane::Event* edition =
      IsMainGame(m_content.get()) ? nullptr : m_events->GetCurrentEventEdition(m_content->staticDataId());
  std::vector<BoardTier> tiers;
  // A reward knows its last place only, so its first is the one after the tier before; this relies
  // on rewards in ascending order. Positions 1, 3 and 10 give "1", "2-3" and "4-10", then "11+"
  // for the closing block. Without rewards that block stands alone, as "1+".
  int previous = 0;
  for (const auto& tier : m_leaderboard->GetLeaderboardRewards(edition)) {
    const auto& data = tier->data();
    tiers.push_back({data.resource, data.rewardIds, data.position, RankText(previous + 1, data.position, false)});
    previous = data.position;
  }
  tiers.push_back({std::string(kNoRewardTemplate), {}, INT_MAX, RankText(previous + 1, INT_MAX, true)});
  return tiers;
}

std::optional<int> LeaderboardModel::LastRewardedPosition(const std::vector<BoardTier>& tiers) {
  // Tiers ends with the block that wins nothing, so the last prize sits one before it: last places
  // 1, 3, 10 and INT_MAX give 10.
  if (tiers.size() < 2) return std::nullopt;
  return tiers[tiers.size() - 2].lastPosition;
}

std::string LeaderboardModel::GroupKey() const { return m_leaderboard->GetPlayerLeaderboardKey(); }

bool LeaderboardModel::ShowsIds() const { return m_leaderboard->GetLeaderboardDebug(); }

std::string LeaderboardModel::PlayerId() const {
  const auto& player = m_sdk->player().player();
  return player ? player->playerId : "";
}

const veltrane::Event* LeaderboardModel::CurrentEdition() const {
  return m_events->GetCurrentEventEdition(m_content->staticDataId());
}

void LeaderboardModel::FetchGroup(std::function<void(const std::vector<veltrane::Score>*)> onScores,
                                  FailureCallback onFailure) {
  m_leaderboard->GetLeaderboardPlayers(CurrentEdition(), std::move(onScores), std::move(onFailure));
}

std::vector<BoardPlace> LeaderboardModel::Rank(std::vector<veltrane::Score> scores) const {
  const std::string playerId = PlayerId();
  const bool inEvent = !IsMainGame(m_content.get());
  // Read once, so that the whole list is valued at the same moment.
  const Millis now = m_clock->CurrentServerTime();
  std::vector<BoardPlace> ranked;
  for (auto& score : scores) {
    const bool isPlayer = score.playerId == playerId;
    // Has to be worked out before the score is moved into the list below.
    const double value =
        isPlayer && inEvent ? m_leaderboard->GetPlayerScore() : m_leaderboard->GetCalculatedScore(&score, now);
    ranked.push_back({std::move(score), value, isPlayer});
  }
  // Stable, so players with equal values keep the order in which they came.
  std::ranges::stable_sort(ranked, [](const auto& a, const auto& b) { return a.value > b.value; });
  return ranked;
}

std::vector<BoardPlace> LeaderboardModel::RankGroup(std::vector<veltrane::Score> scores) {
  m_usedNames.clear();
  const auto& player = m_sdk->player().player();
  const std::string playerId = PlayerId();
  // Tested before Rank, which takes the scores away.
  const bool present = std::ranges::any_of(scores, [&](const auto& s) { return s.playerId == playerId; });
  auto ranked = Rank(std::move(scores));
  if (!present) {
    // Added after the sort, so it comes last even behind other scores of 0.
    ranked.push_back({.score = {.playerId = playerId,
                                .nickname = player ? player->nickname : "",
                                .leaderboardKey = m_leaderboard->GetPlayerLeaderboardKey()},
                      .value = 0,
                      .isPlayer = true});
  }
  return ranked;
}

void LeaderboardModel::SetFamilyPlace(int position) { m_leaderboard->SetPlayerPosition(position); }

bool LeaderboardModel::HasFriendsTab() const { return m_settings->Get("facebook_friends_leaderboard", true); }

bool LeaderboardModel::IsSignedInForFriends() const { return m_facebook->IsLoggedIn(); }

void LeaderboardModel::SignOutOfFriends() { m_facebook->Logout(); }

void LeaderboardModel::FetchFriends(ScoresCallback onScores, FailureCallback onFailure) {
  m_leaderboard->GetLeaderboardFriends(std::move(onScores), std::move(onFailure));
}

std::vector<BoardPlace> LeaderboardModel::RankFriends(std::vector<veltrane::Score> scores) const {
  return Rank(std::move(scores));
}

std::string LeaderboardModel::ShownName(const BoardPlace& place) {
  if (place.isPlayer) {
    const auto& player = m_sdk->player().player();
    return player ? player->nickname : "";
  }
  if (!place.score.nickname.empty() && m_settings->Get("real_nicknames", true)) return place.score.nickname;
  // Marks the name as used, so a second call for the same place would draw another one: ask once
  // for a row and keep the answer.
  return GetRandomPlayerName(place.score.playerId, m_usedNames);
}

std::string LeaderboardModel::GetRandomPlayerName(const std::string& playerId, std::vector<int>& used) const {
  // The first five digits of the id make the seed: "a12b345678" gives 12345. Five digits also keep
  // the number well within an int.
  std::string digits;
  for (const char c : playerId) {
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.empty() || m_names.empty()) {
    LogWarning("[{0}].[{1}] Error generating random name: {2}.", "UILeaderboardScreen", "GetRandomPlayerName",
               digits.empty() ? "no digits in the id" : "no names");
    return playerId;
  }
  // With every index taken the search below would never end, so the list starts over and names may
  // repeat from there.
  if (used.size() >= m_names.size()) used.clear();
  // Its own generator, seeded by the id: the shared one is left as it was.
  Random random(static_cast<std::uint64_t>(std::stoi(digits.substr(0, 5))));
  const int count = static_cast<int>(m_names.size());
  // A taken index moves on by one and wraps round: with three names, and 2 and 0 used, a draw of 2
  // goes to 0 and then to 1.
  int index = random.Range(0, count);
  while (std::ranges::find(used, index) != used.end()) index = (index + 1) % count;
  used.push_back(index);
  std::string name = m_names[index];
  if (m_leaderboard->GetLeaderboardDebug()) name += "\n" + playerId;
  return name;
}

bool LeaderboardModel::MayReport(const std::string& shownName, bool isPlayer) const {
  // The name is part of the key, as in "has_reported_Ann", so rows that show the same name share
  // one mark.
  return !isPlayer && !m_devicePrefs->GetBool(Format(kReportedFormat, shownName));
}

void LeaderboardModel::Report(const Lifetime& owner, const std::string& playerId, const std::string& shownName,
                              Action onSuccess, Action onFailure) {
  // The name is captured by value, since the answer may come after this call has returned. The
  // mark is set on success alone, so a failed report can be tried again.
  m_sdk->player()
      .ReportPlayerBadNickname(owner, playerId)
      .OnSuccess([this, shownName, onSuccess = std::move(onSuccess)] {
        LogInfo("Name {0} reported!", shownName);
        m_devicePrefs->SetBool(Format(kReportedFormat, shownName), true);
        onSuccess();
      })
      .OnFailure([onFailure = std::move(onFailure)](const veltrane::VeltraneError& error) {
        LogWarning("UILeaderboardItem.OnReportFailed Failed to report nickname. Error:\n {0}", error.message);
        onFailure();
      });
}

}  // namespace qf::game
