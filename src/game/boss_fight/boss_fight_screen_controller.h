#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/progression/reward_kinds.h"
#include "engine/inject/injected.h"

namespace qf {
class SignalBus;
}

namespace qf::cranwork {
class Content;
class IEventManager;
class IStaticDataManager;
class ModifierManager;
class Stage;
}  // namespace qf::cranwork

namespace qf::game {

class DevicePrefsUtility;
class GachaService;
class QuillfensEconomy;
class SettingsManager;

/// How far an ascension power has come through a stage's reward tiers. Tier 0 is free, so the first aim is tier 1.
class BossFightTiers {
 public:
  explicit BossFightTiers(std::vector<cranwork::AscensionRewardGroup> groups);

  void SetPower(double power) { m_power = power; }
  [[nodiscard]] double power() const { return m_power; }
  [[nodiscard]] std::span<const cranwork::AscensionRewardGroup> groups() const { return m_groups; }

  /// The tier aimed at, which is also how many have been won.
  [[nodiscard]] int CurrentAscensionRewardGroupId() const { return m_aim; }
  [[nodiscard]] bool IsLastAscend() const { return m_aim >= m_filledGroups; }
  /// Moves up if the aim is reached: by one tier at most, so that each has its own flash.
  bool HasAscensioned();

  // The band between the last tier won and the next.
  [[nodiscard]] double GetAscendPowerRequiredForNextLevel() const;
  [[nodiscard]] double GetCurrentLevelAscendPowerEarned() const;
  [[nodiscard]] float AscendPowerRequiredProgress() const;

 private:
  [[nodiscard]] double Required(int tier) const;

  std::vector<cranwork::AscensionRewardGroup> m_groups;
  int m_filledGroups = 0;
  int m_aim = 1;
  double m_power = 0;
};

/// The score of one fight, and the ascension that ends it. It is made while there is a current stage.
class BossFightScreenController final : public Injectable {
 public:
  static constexpr double kScoreByDodge = 5;
  static constexpr const char* kTrunk = "gacha_epic";

  /// A debug fight is endless, and ascends nothing.
  BossFightScreenController(Container& container, bool isDebug);

  [[nodiscard]] bool IsDebug() const { return m_isDebug; }
  [[nodiscard]] const std::shared_ptr<cranwork::Content>& content() const { return m_content; }
  /// In seconds; 0 in a debug fight.
  [[nodiscard]] double DurationTime() const;
  /// What the player's cards multiply the score by.
  [[nodiscard]] double Modifier() const;
  [[nodiscard]] BossFightTiers& tiers() { return m_tiers; }

  void OnBossAttack() { ++m_bossAttacksCount; }
  /// Counts a dodge, and answers the ascension power that it has added.
  double OnScore();

  /// Grants the reward and ends the stage: from here on the content has no current one.
  void Ascend();
  [[nodiscard]] const std::vector<cranwork::CurrencyAmount>& RewardResult() const { return m_rewardResult; }
  /// Shows what `Ascend` granted, and calls back when the trunk is gone; at once if there was nothing.
  void ShowGachaScreen(std::function<void()> onFinished);

 private:
  [[nodiscard]] std::vector<cranwork::AscensionRewardGroup> ReadRewardGroups() const;
  [[nodiscard]] double RawScore() const { return m_dodgesCount * kScoreByDodge; }
  double ApplyScore();

  Injected<QuillfensEconomy> m_quillfensEconomy{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::ModifierManager> m_modifierManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  Injected<GachaService> m_gachaService{this};

  bool m_isDebug;
  std::shared_ptr<cranwork::Content> m_content;
  std::shared_ptr<cranwork::Stage> m_stage;
  BossFightTiers m_tiers;
  int m_dodgesCount = 0;
  int m_bossAttacksCount = 0;
  std::string m_stageId;
  std::vector<cranwork::CurrencyAmount> m_rewardResult;
};

}  // namespace qf::game
