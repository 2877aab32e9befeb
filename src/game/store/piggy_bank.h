#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/saved_data.h"
#include "engine/inject/injected.h"
#include "game/model/piggy_bank_data.h"
#include "game/services/analytics/signals.h"
#include "game/store/piggy_bank_flight.h"
#include "game/store/store_offers.h"

namespace qf {
class SignalBus;
}  // namespace qf

namespace qf::cranwork {
class Content;
class IEventManager;
class IStaticDataManager;
class ITimerService;
}  // namespace qf::cranwork

// The piggy bank: each claimed goal drops hard currency into it, and a purchase breaks it open.
namespace qf::game {

class BottomNotificationsHelper;
class SettingsManager;

struct PiggyBankData final : cranwork::StaticData, IPiggyBankData, cranwork::IEntityData, cranwork::ISavedDataProvider {
  /// The range of hard currency that a claimed goal drops in, unless the settings say otherwise.
  double _perGoalMinAmount = 0;
  double _perGoalMaxAmount = 0;
  std::vector<PiggyBankLevelData> _piggyBankLevels;

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::IEntityController> Create(cranwork::DependencyContainer& container) const override;
  std::shared_ptr<cranwork::ISavedData> CreateSavedData(const std::string& savedId,
                                                        cranwork::DependencyContainer& container) const override;
};

class PiggyBankSavedData final : public cranwork::BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  /// What the bank holds at its current level. It keeps fractions.
  [[nodiscard]] double currentAmount() const { return _currentAmount; }
  /// 0 before the bank has started.
  [[nodiscard]] int currentLevel() const { return _currentLevel; }
  [[nodiscard]] Millis levelTimeStarted() const { return _levelTimeStarted; }

  /// Starts the bank at level 1, empty.
  void Reset() override { SetLevel(1); }
  /// Empty, and starting now.
  void SetLevel(int level);
  void IncreaseLevel() { SetLevel(_currentLevel + 1); }
  void AddAmount(double amount);

  void Describe(Fields& f) override;

 private:
  double _currentAmount = 0;
  int _currentLevel = 0;
  Millis _levelTimeStarted = 0;
};

class PiggyBank final : public cranwork::EntityController {
 public:
  /// The levels are taken from the highest down.
  PiggyBank(std::shared_ptr<const PiggyBankData> data, std::shared_ptr<PiggyBankSavedData> savedData);

  [[nodiscard]] const PiggyBankData& piggyBankData() const { return *m_data; }
  [[nodiscard]] PiggyBankSavedData& piggyBankSavedData() const { return *m_savedData; }
  [[nodiscard]] int currentLevel() const { return m_savedData->currentLevel(); }
  /// The highest level that is not above the saved one, so that a bank past its last level keeps the last terms.
  /// None before the bank has started.
  [[nodiscard]] const PiggyBankLevelData* GetCurrentLevelData() const;

 private:
  std::shared_ptr<const PiggyBankData> m_data;
  std::shared_ptr<PiggyBankSavedData> m_savedData;
  std::vector<PiggyBankLevelData> m_levelsFromHighest;
};

/// A piggy-bank level has been bought: the store screen shows the next one.
/// Sent by `PiggyBankManager`.
struct PiggyBankLevelChangedSignal {};

/// Fills the bank from claimed goals, knows its level and product, and moves it on after a purchase. One lives with
/// each store.
class PiggyBankManager final : public Injectable, public IPiggyBankManager {
 public:
  static constexpr std::string_view GOAL_MIN_AMOUNT_KEY = "piggy_bank_min_amount";
  static constexpr std::string_view GOAL_MAX_AMOUNT_KEY = "piggy_bank_max_amount";
  static constexpr std::string_view PIGGY_BANK_ENABLED_KEY = "piggy_bank_enabled";
  static constexpr std::string_view PIGGY_BANK_MIN_STAGE_KEY = "piggy_bank_min_stage";
  static constexpr int PIGGY_BANK_MIN_STAGE_DEFAULT_VALUE = 4;
  static constexpr std::string_view IAP_PRODUCT_KEY_FORMAT = "piggy_bank_iap_product_level_{0}";
  static constexpr std::string_view PIGGY_BANK_HUD_ICON = "piggy_bank";
  static constexpr std::string_view STORE_HUD_ICON = "store";

  /// Starts the bank when the main game has reached its stage.
  PiggyBankManager(Container& container, std::shared_ptr<PiggyBank> piggyBank);

  [[nodiscard]] PiggyBank& piggyBank() const { return *m_piggyBank; }
  [[nodiscard]] int MinStage() const { return m_minStage; }
  /// None before the bank has started.
  [[nodiscard]] const PiggyBankLevelData* CurrentLevel() const override {
    return m_currentLevel ? &*m_currentLevel : nullptr;
  }

  [[nodiscard]] std::string piggyBankId() const override;
  /// Enabled, and started.
  [[nodiscard]] bool IsAvailable() const override { return m_isAvailable && m_currentLevel; }
  [[nodiscard]] double CurrentAmount() const override;
  [[nodiscard]] std::span<const PiggyBankLevelData> levels() const override;
  /// The product named by the settings for that level, or else by the level; the choice holds from then on.
  [[nodiscard]] std::shared_ptr<const IIAPProductData> GetProductByLevel(
      const PiggyBankLevelData& level) const override;
  /// Reports the purchase with what the bank held, then empties it at the next level.
  void OnPiggyBankBought() override;

  /// Keeps the level taken before, when the saved one has none.
  void RefreshCurrentLevel();
  /// Adds to the bank, and flies the amount to the store's tab unless that is locked.
  void AddCurrencyAmount(double amount, Vec2 origin);

 private:
  void OnGoalClaimed(const std::string& goalId);
  [[nodiscard]] float DrawPerGoalAmount() const;
  void Report(std::string_view action, double addedAmount = 0, std::int64_t minutes = 0);

  Injected<SettingsManager> m_settingsReader{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::ITimerService> m_timerService{this};
  Injected<BottomNotificationsHelper> m_bottomNotifications{this};
  PiggyBankFlight m_flight;

  std::shared_ptr<PiggyBank> m_piggyBank;
  float m_minPerGoalAmount = 0;
  float m_maxPerGoalAmount = 0;
  int m_minStage = PIGGY_BANK_MIN_STAGE_DEFAULT_VALUE;
  bool m_isAvailable = true;
  std::optional<PiggyBankLevelData> m_currentLevel;
  mutable std::map<int, std::shared_ptr<const IIAPProductData>> m_iapProducts;
  Lifetime m_lifetime;
};

/// Bound in the container of "Game", for the store.
class PiggyBankSource final : public Injectable, public IPiggyBankSource {
 public:
  using Injectable::Injectable;
  [[nodiscard]] std::shared_ptr<IPiggyBankManager> MakeManager() override;
};

}  // namespace qf::game
