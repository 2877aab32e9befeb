#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cranwork/runtime/value_records.h"
#include "game/services/live_events_service.h"
#include "game/ui/screens/ui_screen.h"
#include "veltrane/http/veltrane_error.h"

namespace qf::cranwork {
class Content;
class CurrencyManager;
class EventContentService;
class EventSettings;
class ILoaderService;
class Reward;
}  // namespace qf::cranwork

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

struct CardViewData;
enum class CardViewType;
class AnalyticsExtensions;
class AudioManager;
class CardView;
class EventEntrance;
class FloatingTextService;
class I18N;
class INicknameEditor;
class LeaderboardManager;
class LoadingButton;
class PrefsManager;
class ScreenManager;
class ServerClock;
class SettingsManager;
class UIExplosionService;

/// The editions whose prizes are being collected, so that a second collect waits for the first to end, even from
/// another showing of the screen. It keeps the collecting controller until its answers have come; they are dropped
/// with the scene. One for each "Game" scene.
class EventCollects final : public Injectable {
 public:
  using Injectable::Injectable;

  /// False while that edition is being collected.
  [[nodiscard]] bool Begin(int edition, std::shared_ptr<const void> collector) {
    return m_running.emplace(edition, std::move(collector)).second;
  }
  void End(int edition) { m_running.erase(edition); }
  [[nodiscard]] bool IsCollecting(int edition) const { return m_running.contains(edition); }
  /// For the requests of a collect.
  [[nodiscard]] const Lifetime& lifetime() const { return m_lifetime; }

 private:
  std::map<int, std::shared_ptr<const void>> m_running;
  Lifetime m_lifetime;
};

class EventRewardScreenController;

/// What an edition that is over wins, and its pay: the milestones' prizes through the event's claim, the board's
/// prizes of the family's place, and the event's acorns turned into the town's, all in one frame once the back end
/// has the player's update; then the edition is finished.
class EventWinnings final : public Injectable {
 public:
  using Injectable::Injectable;

  /// The town's acorns that the event's balance turns into, from 0 to "maximum_tapes_conversion".
  [[nodiscard]] double Acorns(const veltrane::Event& event) const;
  /// Sends the player's update, and pays what the screen's edition has won once it has gone through. The screen
  /// stays until either callback.
  void PayOnceUpdated(const Lifetime& requests, const EventRewardScreenController& screen, Action onPaid,
                      std::function<void(const veltrane::VeltraneError&)> onFailure);

 private:
  void Pay(const EventRewardScreenController& screen);
  void Fly(const std::string& currencyId, double amount);

  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::CurrencyManager> m_currencies{this};
  Injected<cranwork::ILoaderService> m_loader{this};
  Injected<LeaderboardManager> m_leaderboard{this};
  Injected<OrvikPlayerEventsService> m_events{this};
  Injected<PrefsManager> m_prefs{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<UIExplosionService> m_explosions{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};
};

struct EventRewardScreenData {
  veltrane::Event event;
  /// Opened from the event's HUD: what the event offers, with nothing to do.
  bool information = false;
  /// Called with the error when the player confirms the dialog about a failed join or collect.
  std::function<void(const veltrane::VeltraneError&)> onError;
};

/// What the event screen shows for each state of an edition, and its flows: join and enter, go back, and collect the
/// prizes once in the main game.
class EventRewardScreenController final : public ScreenController<EventRewardScreenData>,
                                          public std::enable_shared_from_this<EventRewardScreenController> {
 public:
  static constexpr std::string_view kSoftCurrencyBonusKey = "soft_currency";

  EventRewardScreenController(Container& container, Data data);

  [[nodiscard]] const veltrane::Event& Event() const { return data().event; }
  [[nodiscard]] const std::shared_ptr<cranwork::EventSettings>& EventSettings() const { return m_settings; }
  [[nodiscard]] EventState GetEventState() const;
  [[nodiscard]] bool IsMainGame() const;
  /// From the tap that joins until the scene changes or the join fails.
  [[nodiscard]] bool IsEnteringEvent() const;

  /// Recomputes texts, prizes and actions for the present state.
  void Refresh();
  /// Milliseconds until the start, or the end, of the edition; 0 once it is over.
  [[nodiscard]] Millis GetDurationRemaining() const;
  [[nodiscard]] static std::string_view GetDurationRemainingFormatKey(EventState state);
  /// Marks the milestone on offer as reached, at time 0: bought.
  void AddNextMilestoneReward();
  [[nodiscard]] Millis MilestoneCompletionTime(int index) const;
  void OnCheckNickNameFailure();
  /// The event currency prize of a reward, or none.
  [[nodiscard]] static std::optional<cranwork::CurrencyAmount> PrizeOf(const cranwork::Reward* reward);

  [[nodiscard]] bool ShouldShowLeaderboardResults() const;
  [[nodiscard]] bool HasLeaderboard() const { return !Event().leaderboardDefinitions.empty(); }
  /// For the stamps of the milestones and of the board: when it was completed, else now or its end.
  [[nodiscard]] Millis EventCompletionTimestamp() const;

  std::string Title;
  std::string Description;
  std::string DurationRemainingTextKey;
  bool ShowAllRewards = false;
  std::vector<std::shared_ptr<cranwork::Reward>> MilestoneRewards;
  int CurrentMilestone = 0;
  bool ShowLeaderboardRewardsInfo = false;
  std::vector<std::shared_ptr<cranwork::Reward>> LeaderboardRewards;
  std::vector<std::shared_ptr<cranwork::Reward>> PlayerLeaderboardRewards;
  double SoftCurrencyBonusAmount = 0;
  Action GenericCallback;
  std::string GenericButtonTextKey;
  Action ConfirmCallback;
  bool LoadingLeaderboards = true;
  /// Set once a collect has ended, paid or refused: the over screen may close.
  bool CollectEnded = false;

 private:
  void SetupDefaultPanel();
  void SetupInformationPanel();
  void SetupOver();
  void FinishOverView();
  [[nodiscard]] std::vector<std::shared_ptr<cranwork::Reward>> LoadRewards(const std::vector<std::string>& ids) const;
  [[nodiscard]] int SavedMilestoneIndex() const;

  void Collect();
  void CollectWithScores(const std::vector<veltrane::Score>* scores);
  void EndCollect(bool paid);
  void OnUpdatePlayerError(const veltrane::VeltraneError& error);
  void ShowEventErrorDialog(Action onConfirm);

  std::shared_ptr<cranwork::EventSettings> m_settings;
  bool m_collecting = false;
  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::EventContentService> m_eventContentService{this};
  Injected<cranwork::ILoaderService> m_loader{this};
  Injected<EventEntrance> m_entrance{this};
  Injected<EventCollects> m_collects{this};
  Injected<I18N> m_i18n{this};
  Injected<LeaderboardManager> m_leaderboard{this};
  Injected<ScreenManager> m_screens{this};
  Injected<ServerClock> m_clock{this};
  std::shared_ptr<EventWinnings> m_winnings;
  /// Answers that come after the scene has gone are dropped.
  std::shared_ptr<Lifetime> m_lifetime = std::make_shared<Lifetime>();
};

/// The live event's screen: before, during and after an edition, with its prizes, its countdown and its buttons.
class EventRewardScreen final : public UIScreenWith<EventRewardScreenController> {
 public:
  void Describe(Fields& f) override;

  /// Not while the event is over, until its prizes have been collected or refused.
  [[nodiscard]] bool AllowHideUsingEscape() const override;
  [[nodiscard]] Button& GotItButton() const;
  [[nodiscard]] Button& ConfirmButton() const;

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeShow() override;
  void OnBeforeHide() override;
  void OnFrame() override;

  void ShowMilestoneRewards();
  void ShowLeaderboardRewards();
  void DisableWhileLoading();
  Routine FinishWhenLoaded();
  void ClearCards();
  void AddCard(Node& parent, const CardViewData& data, CardViewType type);
  /// The card of a milestone's prize, in colour once it is reached.
  [[nodiscard]] CardViewData PrizeCard(const cranwork::Reward& reward, bool fullColor) const;
  void OnConfirm();
  void CheckNickname();
  /// After a new name: checks it, and enters.
  [[nodiscard]] Action GoOn();
  void EnterEvent();
  void OpenPurchase();
  void BuyNextMilestone();
  void ShowLeaderboard();
  void OpenLeaderboardTab();

  Handle<Text> m_title;
  Handle<Text> m_subtitle;
  Handle<Node> m_rewardsContent;
  /// The strip that scrolls the milestones' cards; it shows and hides with them.
  Handle<Node> m_rewardsList;
  Handle<Node> m_noRewards;
  Handle<Node> m_leaderboardRewardsContainer;
  Handle<Node> m_leaderboardInfoContainer;
  Handle<Node> m_leaderboardRewardsContent;
  /// The strip that scrolls the leaderboard's cards; it shows and hides with them.
  Handle<Node> m_leaderboardRewardsList;
  Handle<Button> m_leaderboardResultsButton;
  /// To the leaderboard's tab, once the board of an edition that is over has been read.
  Handle<Button> m_leaderboardScreenButton;
  Handle<Text> m_leaderboardInfo;
  Handle<Node> m_descriptionContainer;
  Handle<Text> m_description;
  Handle<Node> m_bonusContainer;
  Handle<CardView> m_bonusCard;
  /// Names the event's own currency, which turns into the town's acorns.
  Handle<Text> m_bonusText;
  Handle<Node> m_particles;
  Handle<Node> m_nextMilestoneContainer;
  Handle<CardView> m_nextMilestoneCard;
  Handle<Button> m_buyNextMilestoneButton;
  Handle<Text> m_buyNextMilestoneAmount;
  Handle<Button> m_cancelButton;
  Handle<LoadingButton> m_genericButton;
  Handle<Text> m_genericButtonText;
  Handle<LoadingButton> m_confirmButton;
  std::string m_confirmSound;
  std::string m_genericKeyShown;

  Injected<AudioManager> m_audioManager{this};
  Injected<cranwork::CurrencyManager> m_currencies{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<I18N> m_i18n{this};
  Injected<INicknameEditor> m_nicknames{this};
  Injected<ScreenManager> m_screens{this};
  Injected<SettingsManager> m_settings{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};

  std::vector<Handle<CardView>> m_cards;
  std::optional<cranwork::CurrencyAmount> m_nextMilestone;
  EventState m_lastState = EventState::None;
  Millis m_lastRemaining = -1;
  int m_nextMilestoneCost = 50;
  bool m_downloadingBannedWords = false;
  RoutineHandle m_loading;
};

}  // namespace qf::game
