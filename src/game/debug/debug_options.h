#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/debug/debug_game.h"

namespace qf::veltrane {
struct RequestData;
}  // namespace qf::veltrane

namespace qf::game {

struct OptionGroup;

/// The game's part of the makers' panel: it describes every group, field and button once, into the engine's table,
/// and works them on the services of the scene that is up. Outside "Game" the actions that need them are disabled.
/// Each group is a table of rows in a file of its own (`debug/groups/`), listed here in the panel's order.
class DebugOptions final : public Injectable, public IInitializable {
 public:
  static constexpr std::string_view kMainGame = "main_game";
  static constexpr std::string_view kEpisodeKey = "stage_001";

  explicit DebugOptions(Container& container);
  ~DebugOptions() override;
  void Initialize() override;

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
  const std::string EpisodeKey{kEpisodeKey};

 private:
  void Describe();

  DebugGame m_game;
  /// The groups' fields and actions, which the panel's rows are bound to.
  std::vector<std::unique_ptr<OptionGroup>> m_groups;
  Lifetime m_lifetime;
};

}  // namespace qf::game
