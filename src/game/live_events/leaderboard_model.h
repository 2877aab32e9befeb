#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/inject/injected.h"
#include "veltrane/resources/leaderboards.h"

namespace qf {
class Lifetime;
}

namespace qf::cranwork {
class Content;
}

namespace qf::veltrane {
class VeltraneSDK;
struct Event;
struct VeltraneError;
}  // namespace qf::veltrane

namespace qf::game {

class DevicePrefsUtility;
class IFacebookAccount;
class LeaderboardManager;
class OrvikPlayerEventsService;
class ServerClock;
class SettingsManager;

/// A block of the board: the places of one prize tier, first place first. The last one holds every place after the
/// prizes, and has none.
struct BoardTier {
  /// The template that shows it.
  std::string resource;
  std::vector<std::string> rewardIds;
  /// Its last place; INT_MAX for the last block.
  int lastPosition = 0;
  /// A finished text such as "4-10", or "11+".
  std::string rank;
};

/// A player's place on a board, best first.
struct BoardPlace {
  veltrane::Score score;
  /// The score shown: the family's own inside an event, else foretold from what the player last synced.
  double value = 0;
  bool isPlayer = false;
};

/// The board behind the leaderboard tab, apart from its rows: which tiers it has, the group's and the friends' scores,
/// their ranking, the names that are shown, the family's place, and the names that the player reports. One for each
/// "Game" scene; `UILeaderboardScreen` and its rows draw what it answers.
class LeaderboardModel final : public Injectable {
 public:
  using Action = std::function<void()>;
  using ScoresCallback = std::function<void(const std::vector<veltrane::Score>&)>;
  using FailureCallback = std::function<void(const veltrane::VeltraneError*)>;

  /// The block of the places that win nothing.
  static constexpr std::string_view kNoRewardTemplate = "PlayersListNoReward";

  explicit LeaderboardModel(Container& container) : Injectable(container) {}

  /// The stand-in names, one a line of the asset `file`.
  void LoadNames(const std::string& file);

  /// The tiers of the content being played, and then the block of the places that win nothing.
  [[nodiscard]] std::vector<BoardTier> Tiers();
  /// The last place of those `tiers` that win a prize; none without prizes.
  [[nodiscard]] static std::optional<int> LastRewardedPosition(const std::vector<BoardTier>& tiers);
  [[nodiscard]] std::string GroupKey() const;
  /// The board shows the group's key and the players' ids, for testing.
  [[nodiscard]] bool ShowsIds() const;

  /// The group's scores; none for an answer that holds none.
  void FetchGroup(std::function<void(const std::vector<veltrane::Score>*)> onScores, FailureCallback onFailure);
  /// The group ranked, with the family last when the board lacks it. It begins a fill of the group: the stand-in
  /// names are drawn afresh from here on.
  [[nodiscard]] std::vector<BoardPlace> RankGroup(std::vector<veltrane::Score> scores);
  /// Its place, from 1, as the group's list shows it.
  void SetFamilyPlace(int position);

  /// Whether the board has a tab for the social friends.
  [[nodiscard]] bool HasFriendsTab() const;
  [[nodiscard]] bool IsSignedInForFriends() const;
  void SignOutOfFriends();
  void FetchFriends(ScoresCallback onScores, FailureCallback onFailure);
  [[nodiscard]] std::vector<BoardPlace> RankFriends(std::vector<veltrane::Score> scores) const;

  /// The family's nickname, a player's name as typed, or, for one that may not be shown, a stand-in.
  [[nodiscard]] std::string ShownName(const BoardPlace& place);
  /// A stand-in name, the same for a player on every fill; the next free one when it is in `used`.
  [[nodiscard]] std::string GetRandomPlayerName(const std::string& playerId, std::vector<int>& used) const;

  /// Not the family's, and not reported from this device yet.
  [[nodiscard]] bool MayReport(const std::string& shownName, bool isPlayer) const;
  /// Reports a name as unfit, and remembers it once the back end has it. Nothing is called once `owner` has ended.
  void Report(const Lifetime& owner, const std::string& playerId, const std::string& shownName, Action onSuccess,
              Action onFailure);

 private:
  [[nodiscard]] std::vector<BoardPlace> Rank(std::vector<veltrane::Score> scores) const;
  [[nodiscard]] std::string PlayerId() const;
  [[nodiscard]] const veltrane::Event* CurrentEdition() const;

  Injected<cranwork::Content> m_content{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  Injected<IFacebookAccount> m_facebook{this};
  Injected<LeaderboardManager> m_leaderboard{this};
  Injected<OrvikPlayerEventsService> m_events{this};
  Injected<ServerClock> m_clock{this};
  Injected<SettingsManager> m_settings{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};

  std::vector<std::string> m_names;
  std::vector<int> m_usedNames;
};

}  // namespace qf::game
