#pragma once

#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/services/start_up_hooks.h"

namespace qf {
class SignalBus;
}

namespace qf::vendors {
class IOfferwallService;
}

namespace qf::game {

class AudioManager;
struct GameSettings;
class PrefsManager;
class Routiner;
class ServerClock;
class SettingsManager;

/// The wall has paid: `amount` is the new pending amount.
/// Sent by `OfferwallManager`.
struct OfferwallRewardSignal {
  int amount = 0;
};

/// The player has closed the offer wall.
/// Sent by `OfferwallManager`.
struct OfferwallDismissedSignal {};

/// A time window of remote settings in which the wall is on sale.
struct OfferWallSale {
  Millis OfferwallStartTime = 0;
  Millis OfferwallEndTime = 0;
};

/// Reads a sale list: a JSON array of {"OfferwallStartTime", "OfferwallEndTime"} in the month/day/year form with a
/// 12-hour clock ("12/17/2020 05:35:00 PM"), taken as UTC. Throws `Error` for anything else.
[[nodiscard]] std::vector<OfferWallSale> ParseOfferwallSales(std::string_view json);

/// Keeps the wall loaded, shows it, and moves what it pays into the pending amount of the save, from which
/// `OfferwallCurrencyReward` pays the player. What has been moved but not yet spent on the wall is saved with it
/// ("offerwall_amount_to_reset"), so that neither a second balance answer nor a restart credits it again. One spend
/// runs at a time, and balance answers that come meanwhile are left to the next check. Every failure of the wall,
/// the balance's included, is retried after `RETRY_DELAY_SECONDS`.
class OfferwallManager final : public Injectable, public IOfferwallManager, public IDisposable {
 public:
  static constexpr const char* SALES_JSON_KEY = "offerwall_sales";
  static constexpr const char* SALE_BONUS_KEY = "offerwall_sale_bonus";
  static constexpr const char* SALE_JSON_DEFAULT =
      R"([{"OfferwallStartTime":"12/17/2020 05:35:00 PM","OfferwallEndTime":"12/17/2020 05:36:20 PM"}])";
  static constexpr const char* PLACEMENT_NAME = "QuillfensOfferwall";
  static constexpr const char* REMAINING_REWARDS_KEY = "AmountRemainingRewards";
  static constexpr const char* kAmountToResetKey = "offerwall_amount_to_reset";
  static constexpr float RETRY_DELAY_SECONDS = 10;

  using Injectable::Injectable;

  [[nodiscard]] float SaleBonusMultiplier() const override { return m_saleBonusMultiplier; }
  [[nodiscard]] bool IsOnSale() const override;
  [[nodiscard]] double SaleRemainingTime() const override;
  void Init() override;
  void CheckEarnedCurrency() override;
  void SetPendingCurrency(int amount) override;
  [[nodiscard]] int GetPendingCurrency() const override;
  bool TryShowOfferwall() override;
  void Dispose() override;

  /// Still to be spent on the wall.
  [[nodiscard]] int AmountToReset() const { return m_currencyAmountToReset; }

 private:
  void ConnectTapJoy();
  void LoadOfferwall();
  void SetOfferwallSale();
  void OnBalance(int balance);
  void Spend();
  void OnSpent();
  void OnSpendFailure(const std::string& message);
  void StoreAmountToReset();
  void Retry(void (OfferwallManager::*step)());
  [[nodiscard]] int ReadPrefsAmount(const char* key) const;

  Injected<vendors::IOfferwallService> m_offerwall{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<PrefsManager> m_prefs{this};
  Injected<ServerClock> m_serverClock{this};
  Injected<Routiner> m_routiner{this};
  Injected<GameSettings> m_gameSettings{this};

  int m_currencyAmountToReset = 0;
  /// The amount of the spend under way; 0 while none is.
  int m_spending = 0;
  bool m_initialized = false;
  bool m_checkWanted = false;
  bool m_hasSale = false;
  float m_saleBonusMultiplier = 2;
  Millis m_saleStartTime = 0;
  Millis m_saleEndTime = 0;
  Lifetime m_lifetime;
};

}  // namespace qf::game
