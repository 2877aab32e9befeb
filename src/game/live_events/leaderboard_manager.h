#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/static_data.h"
#include "engine/inject/injected.h"
#include "game/hud/tabs.h"
#include "veltrane/http/veltrane_error.h"
#include "veltrane/resources/attributes.h"
#include "veltrane/resources/events.h"

namespace qf::cranwork {
class Content;
class Currency;
class EventSettings;
class IEventManager;
class ILoaderService;
}  // namespace qf::cranwork

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

class CurrencyService;
class DevicePrefsUtility;
class EventAttribute;
struct FacebookUserData;
class OrvikPlayerEventsService;
class PrefsManager;
class SaveGameListener;
class SettingsManager;

/// One prize tier of an event's board: it pays every place up to `position`, inclusive.
struct LeaderboardRewardsData final : cranwork::StaticData, cranwork::IEntityData {
  bool isContentSpecific = true;
  /// The event content that the tier belongs to.
  std::string contentId;
  /// The template that the board shows for the tier.
  std::string resource;
  int position = 0;
  std::vector<std::string> rewardIds;

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
};

class LeaderboardRewards final : public cranwork::EntityController {
 public:
  explicit LeaderboardRewards(std::shared_ptr<const LeaderboardRewardsData> data)
      : EntityController(data->id()), m_data(std::move(data)) {}

  [[nodiscard]] const LeaderboardRewardsData& data() const { return *m_data; }

 private:
  std::shared_ptr<const LeaderboardRewardsData> m_data;
};

/// Sent by the event screen when the family joins an edition's board.
struct OnLeaderboardJoinedSignal {
  std::string EventContentId;
  int EventEdition = 0;
  std::string LeaderboardGroupGuid;
};

/// Sent by the event screen when the prizes of a board that has ended are decided.
struct OnLeaderboardFinishedSignal {
  std::string EventContentId;
  std::string LeaderboardGroupGuid;
  int EventEdition = 0;
  int PlayerPosition = 0;
  int MilestoneComplete = 0;
};

/// Hears the currency gains made while "Game" loads, before the board can count them. Bound and started by the main
/// object with the scene's first services; the board stops it.
class LeaderboardOfflineScoreTracker {
 public:
  struct Gain {
    std::shared_ptr<cranwork::Currency> currency;
    double difference = 0;
  };

  void Initialize(cranwork::IEventManager& events);
  [[nodiscard]] const std::vector<Gain>& GetOfflineEarnings() const { return m_gains; }
  void StopTracking();

 private:
  std::vector<Gain> m_gains;
  Lifetime m_lifetime;
};

/// The family's side of an event's board: its score (the idle currency earned in the edition, which only grows),
/// the numbers synced with the save from which everybody's score is foretold, the group's players cached for a few
/// minutes, the family's place and the prize tier of a place. One for each "Game" scene.
class LeaderboardManager final : public Injectable, public ILeaderboardAccess {
 public:
  using ScoresCallback = std::function<void(const std::vector<veltrane::Score>&)>;
  /// Its error is none when the board has no scores to give.
  using FailureCallback = std::function<void(const veltrane::VeltraneError*)>;

  static constexpr const char* kTimestampSuffix = "attributes_timestamp";
  static constexpr const char* kPerSecondSuffix = "currency_per_second";
  static constexpr const char* kAmountSuffix = "currency_amount";
  static constexpr const char* kBoostSuffix = "boost_milliseconds_remaining";

  /// Counts the edition's score from here on, when the running content is an event with a board.
  explicit LeaderboardManager(Container& container);
  ~LeaderboardManager() override;

  [[nodiscard]] bool IsLeaderboardVisible() const override;
  [[nodiscard]] bool IsLeaderboardRewardsEnabled() const;
  /// Notes the edition's content as the current event.
  [[nodiscard]] bool EventEditionHasLeaderboard(const veltrane::Event* edition) const;
  [[nodiscard]] bool CurrentEditionHasLeaderboard() const override {
    return EventEditionHasLeaderboard(CurrentEdition());
  }
  [[nodiscard]] bool IsToInitializeLeaderboard() const override;
  [[nodiscard]] bool IsLeaderboardEnabled() const override;
  /// For the tab, which retries a board that could not be read.
  void TryInitializeCurrentLeaderboard(Action onSuccess, Action onError) override;

  void TryInitializeLeaderboard(const veltrane::Event* edition, std::function<void()> onSuccess = {},
                                FailureCallback onError = {});
  void DisableLeaderboard();

  [[nodiscard]] double GetPlayerScore() const;
  /// Gains only; spending never lowers the score.
  void AddScore(double difference);

  /// The group's players. Inside the delay after a read it answers the cache, which may be none, at once.
  void GetLeaderboardPlayers(const veltrane::Event* edition,
                             std::function<void(const std::vector<veltrane::Score>*)> onSuccess,
                             FailureCallback onFailure);
  /// The family and its social friends who play the current edition. Without friends, the family alone.
  void GetLeaderboardFriends(ScoresCallback onSuccess, FailureCallback onFailure);

  /// The score foretold at `timestamp` from what the player last synced; 0 when a number is missing.
  [[nodiscard]] double GetCalculatedScore(const veltrane::Score* score, Millis timestamp) const;
  /// Stores the family's place, from 1; none when it is not on the board.
  void CalculatePlayerPosition(const std::vector<veltrane::Score>* scores, Millis timestamp);

  /// The edition's tiers, first place first; none while the prizes are switched off.
  [[nodiscard]] std::vector<std::shared_ptr<LeaderboardRewards>> GetLeaderboardRewards(const veltrane::Event* edition);
  /// None for place 0, which nobody holds, and past the last tier.
  [[nodiscard]] std::vector<std::string> GetLeaderboardRewardsAtPosition(const veltrane::Event* edition, int place);
  [[nodiscard]] std::vector<std::string> GetPlayerRewardsIds(const veltrane::Event* edition);

  /// 0 when the family is not on the board.
  [[nodiscard]] int GetPlayerPosition() const;
  void SetPlayerPosition(int place);
  [[nodiscard]] std::string GetPlayerLeaderboardKey() const;
  void SetPlayerLeaderboardKey(const std::string& key);
  [[nodiscard]] bool AreLeaderboardRewardsClaimed() const;
  void SetLeaderboardRewardsClaimed();
  /// The edition is complete, has a board whose prizes are still to be claimed, and they are claimed in the running
  /// content. Whether the prizes are switched on is asked apart.
  [[nodiscard]] bool BoardPrizesDue(const veltrane::Event& edition, const cranwork::EventSettings& settings) const;

  [[nodiscard]] bool GetLeaderboardDebug() const;
  void SetLeaderboardDebug(bool enabled);
  [[nodiscard]] bool GetLeaderboardDebugFakePlayers() const;
  void SetLeaderboardDebugFakePlayers(bool enabled);
  [[nodiscard]] int GetFakePlayersAmount() const;
  void SetFakePlayersAmount(int amount);

  [[nodiscard]] const std::string& currentEventId() const { return m_currentEventId; }

 private:
  struct AttributeNames {
    std::string timestamp;
    std::string perSecond;
    std::string amount;
    std::string boost;
  };

  void Start();
  void SetRewardsClaimed(bool claimed);
  void ContinueInitialization();
  void AddFakePlayers();
  void OnLeaderboards(const veltrane::api::GetEventLeaderboards::Response& response,
                      const std::function<void(const std::vector<veltrane::Score>*)>& onSuccess,
                      const FailureCallback& onFailure);
  void FailLeaderboards(const veltrane::VeltraneError& error, const FailureCallback& onFailure);
  void OnFriendsAttributes(const std::vector<veltrane::SocialMediaLeaderboardScoreDTO>& records,
                           const ScoresCallback& onSuccess);
  void FailFriends(const std::string& message, const FailureCallback& onFailure);
  [[nodiscard]] veltrane::Score OwnEntry() const;
  [[nodiscard]] const veltrane::Event* CurrentEdition() const;
  void NoteEdition(const veltrane::Event& edition);
  [[nodiscard]] std::string ScoreKey() const;
  [[nodiscard]] Millis DeviceNow() const;

  Injected<cranwork::Content> m_content{this};
  Injected<PrefsManager> m_prefs{this};
  Injected<SettingsManager> m_settings{this};
  Injected<cranwork::ILoaderService> m_loader{this};
  Injected<OrvikPlayerEventsService> m_playerEvents{this};
  Injected<cranwork::IEventManager> m_events{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<FacebookUserData> m_facebook{this};

  std::vector<std::shared_ptr<EventAttribute>> m_attributes;
  /// Where they are registered; the framework's, which may go first when the scene ends.
  std::weak_ptr<SaveGameListener> m_saveGameListener;
  AttributeNames m_names;
  std::optional<std::vector<veltrane::Score>> m_scores;
  std::vector<veltrane::Score> m_friendScores;
  /// Minutes; 0 until the first initialisation has read it.
  float m_updateDelay = 0;
  bool m_leaderboardEnabled = true;
  /// Device dates, far enough back that the first read of each kind always asks the back end.
  Millis m_lastUpdateTime = 946684800000;
  Millis m_lastFriendsUpdateTime = 946684800000;
  /// The content of the edition looked at last.
  mutable std::string m_currentEventId;
  std::shared_ptr<cranwork::Currency> m_idleCurrency;
  Lifetime m_lifetime;
};

}  // namespace qf::game
