#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"

namespace qf {
class DebugPanel;
struct DebugRow;
}  // namespace qf

namespace qf::veltrane {
struct RequestData;
}  // namespace qf::veltrane

namespace qf::game {

struct DebugAccess;

/// The game's part of the makers' panel: it describes every group, field and button once, into the engine's table,
/// and works them on the services of the scene that is up. Outside "Game" the actions that need them are disabled.
class DebugOptions final : public Injectable, public IInitializable {
 public:
  static constexpr std::string_view kMainGame = "main_game";

  using Injectable::Injectable;
  void Initialize() override;

  /// The panel's rows as "Group/Name", group by group in the order the makers know them; those without a group last.
  [[nodiscard]] static std::span<const std::string_view> Order();
  /// Text fields are kept as typed by these rules: lower case, without blanks.
  [[nodiscard]] static std::string Normalised(std::string_view text);
  /// False for what does not parse, and for infinities and NaN, which must never reach the save.
  [[nodiscard]] static bool TryParseAmount(std::string_view text, double& amount);
  /// As `TryParseAmount`, and not below 0: an amount to add to or take from a balance. A negative one would take the
  /// balance below 0, which no saved record holds: the next start would find the record damaged.
  [[nodiscard]] static bool TryParseCount(std::string_view text, double& amount);
  /// "stage_" and the number with at least three digits.
  [[nodiscard]] static std::string StageId(int number);
  /// As `TryParseAmount`, and within a float's range; negatives only where they mean something.
  [[nodiscard]] static bool TryParseFloat(std::string_view text, float& value, bool mayBeNegative);
  /// Plain folder names joined by '/', as "dev/1.0": it goes into the content network's addresses.
  [[nodiscard]] static bool IsSafeBucket(std::string_view bucket);
  /// The back end's request history as it may leave the device: no player, device or social id in it.
  static void Redact(std::vector<veltrane::RequestData>& history, std::string_view playerId, std::string_view deviceId);

  // Members with a group that the panel does not show; the makers call them from their own code.

  /// "Store": the trunk's cooldown ends at once, as `RestartTimedTrunk` does, without the back end.
  void LocalRestartTimedTrunk();
  /// "Toggle Currency Available": the card `CurrencyId` (inside a live event, the event's copy) becomes available
  /// or not, as `Available` says.
  void SetAvailable();
  /// "Rewards": rolls `RewardId` `NumberOfTests` times and logs, for every currency, how often it came and how much.
  void TestCalculateRewards();

  /// One of the card ids of the "Upgradable Currency" group.
  std::string CurrencyId = "generator_card_01";
  bool Available = true;
  std::string RewardId = "reward_store_high";
  int NumberOfTests = 100;
  /// "Plot Point": the first episode's key, which nothing reads. The game's scene ids add the scene's number and
  /// name to it, so the default scene to play is its opening.
  const std::string EpisodeKey = "stage_001";

 private:
  void Describe();
  void Add(DebugRow row);
  [[nodiscard]] bool HasGame() const;
  [[nodiscard]] Container& scene() const;

  // Game Data
  void Reset();
  void ClearServer();
  void ClearLocal();
  void Reload();
  // Custom Snapshot
  [[nodiscard]] std::string SnapshotText() const;
  void LoadSheetSnapshot();
  /// Reads the sheet's lines; false, with nothing changed, when its stage is one the data lacks.
  bool ApplySheetSnapshot(std::string_view csv);
  void SetCurrencyFromSheet(const std::string& id, int level, double amount);
  // Stage & Goals
  void SetStage();
  [[nodiscard]] int FindGoalPosition(int nth) const;
  void CompleteGoal(int position, bool close);
  void CompleteNthGoal(int nth, std::string_view missing);
  void CompleteAllGoals();
  /// Inside a live event: the currency that completes the active milestone. False when none is left or it moved none.
  bool CompleteMilestone();
  void AddTimedBoost();
  // Currency
  void AddCurrency(const std::string& id, std::string_view amount);
  void RemoveCurrency(const std::string& id, std::string_view amount);
  // Plot Point, Mementos, Boss Fight
  void PlayPlotPoint();
  void Watch();
  void EndlessBossFight();
  void ForceFinishFight();
  void SendPush();
  void AddFriends();
  // Logging
  [[nodiscard]] std::string CompileEntries() const;
  void CopyConsoleToClipboard();
  void CopyErrorLogs();
  // Snapshot, social ids
  void CreateSnapshot();
  void LoadSnapshot();
  void ClearSocialIDs();
  // Events
  void CreateEvent();
  // Cards and time skips: inside a live event, its own copy of the card.
  [[nodiscard]] std::string CheckCurrencyId(const std::string& id) const;
  [[nodiscard]] std::string ChosenCard() const;
  void AddAllCards(bool add);
  // Store
  void StartSpecialOffer();
  void RestartTimedTrunk();
  /// `whenAvailable`: only a bank that the player can fill; otherwise one that exists is enough.
  void SetPiggyBankLevel(int level, bool whenAvailable);
  void MovePiggyBankAmount(bool add);
  void RefreshStoreScreen();
  // Camera Drag, Floating Reward
  void SetDragEnd(float value, bool speed);
  void ShowHoverboardReward();
  void SaveRequestHistory();
  void AskInAppReview();

  void DescribeMore();
  /// Into the panel's order, whatever the order of description.
  void SortRows();

  Injected<DebugAccess> m_access{this};
  Lifetime m_lifetime;

  std::string m_stageIndex = "1";
  std::string m_amount = "1e6";
  std::string m_plotPointDefault = EpisodeKey + "_1_opening";
  std::string m_mementoId = "stage_001";
  std::string m_seconds = "60";
  std::string m_enemyId = "Velvina";
  std::string m_playerId = "Tobin";
  std::string m_secondsUntilPush = "10";
  std::string m_friendsAmount = "1e6";
  std::string m_snapshotId = "0";
  std::string m_sheetSnapshot = "s006";
  std::string m_snapshotAPI = "dev";
  std::string m_eventPrefix = "event_local";
  std::string m_eventName;
  std::string m_timeSkipId = "time_skip_1";
  std::string m_timeSkipAmount = "10";
  std::string m_cardId = "generator_card_01";
  std::string m_cardAmount = "10";
  std::string m_cardIdField;
  bool m_useCardField = false;
  std::string m_specialOfferId = "promo_offer_season_04";
  std::string m_piggyBankLevel = "1";
  std::string m_piggyBankAmount = "10";
  bool m_logs = false;
  bool m_warnings = false;
  bool m_errors = true;
  float m_dragEndSensibility = 0;
  float m_dragEndSpeed = 0;
  float m_hoverboardDuration = 0;
  float m_hoverboardAmplitude = 0;
  float m_hoverboardInterval = 0;
};

}  // namespace qf::game
