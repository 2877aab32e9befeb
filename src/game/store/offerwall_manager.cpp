/*
 * Keeps one placement of the vendor's wall loaded and turns the wall's balance into a pending
 * amount in the prefs. After Init, control runs mostly through the service's callbacks: connecting
 * leads to LoadOfferwall, and a balance answer to OnBalance, which credits what is new and starts
 * Spend. m_currencyAmountToReset, kept in the prefs too, is the part of the balance already
 * credited but not yet spent, while m_spending marks a spend whose answer is awaited. Separately,
 * Init picks one sale window, and later queries measure it against the server clock.
 */
#include "game/store/offerwall_manager.h"

#include <algorithm>

#include "base/error.h"
#include "base/json.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "engine/inject/signal_bus.h"
#include "game/services/audio_manager.h"
#include "game/services/game_settings.h"
#include "game/services/prefs_manager.h"
#include "game/services/routiner.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "vendors/offerwall.h"

namespace qf::game {
namespace {

/// "12/17/2020 05:35:00 PM".
Millis ParseSaleTime(std::string_view text) {
  // A missing word yields an empty list rather than an index past the end, so that the size checks
  // below can reject the text with one error.
  const auto words = SplitWords(text);
  const auto date = words.empty() ? std::vector<std::string>{} : Split(words[0], '/');
  const auto time = words.size() < 2 ? std::vector<std::string>{} : Split(words[1], ':');
  if (words.size() != 3 || date.size() != 3 || time.size() != 3 || (words[2] != "AM" && words[2] != "PM")) {
    throw Error(Format("'{0}' is not a date of the form MM/dd/yyyy hh:mm:ss tt", text));
  }
  const auto part = [&](const std::string& digits, int least, int most) {
    const auto value = ParseNumber<int>(digits);
    if (!value || *value < least || *value > most) throw Error(Format("'{0}' is not a date", text));
    return *value;
  };
  // 12 counts as 0 before the half of the day is added: 12 AM gives 0, 12 PM gives 12 and 05 PM
  // gives 17.
  const int hour = part(time[0], 1, 12) % 12 + (words[2] == "PM" ? 12 : 0);
  return FromCivil({.year = part(date[2], 1, 9999),
                    .month = part(date[0], 1, 12),
                    .day = part(date[1], 1, 31),
                    .hour = hour,
                    .minute = part(time[1], 0, 59),
                    .second = part(time[2], 0, 59)});
}

}  // namespace

// Blank text and a JSON null both mean no sales. One bad entry costs the whole list, since its
// error leaves here before anything is returned.
std::vector<OfferWallSale> ParseOfferwallSales(std::string_view json) {
  if (IsBlank(json)) return {};
  const Json list = Json::Parse(json);
  std::vector<OfferWallSale> sales;
  if (list.isNull()) return sales;
  for (const Json& entry : list.AsArray()) {
    sales.push_back(
        {ParseSaleTime(entry["OfferwallStartTime"].AsString()), ParseSaleTime(entry["OfferwallEndTime"].AsString())});
  }
  return sales;
}

void OfferwallManager::Init() {
  if (!m_offerwall) return;
  // Read before the events are set, since OnBalance compares against it: starting from 0 would
  // credit again what an earlier run had already moved.
  m_currencyAmountToReset = ReadPrefsAmount(kAmountToResetKey);
  m_offerwall->SetEvents({
      .connectSuccess = m_lifetime.Guard([this] { LoadOfferwall(); }),
      .connectFailure = m_lifetime.Guard([this] {
        LogWarning("[OfferwallManager][TapjoyOnConnectFailure] Failure connecting to Tapjoy.");
        Retry(&OfferwallManager::ConnectTapJoy);
      }),
      .balance = m_lifetime.Guard([this](const std::string& /*currencyName*/, int balance) { OnBalance(balance); }),
      .balanceFailure = m_lifetime.Guard([this](const std::string& message) {
        LogWarning("[OfferwallManager][TapjoyOnGetCurrencyBalanceResponseFailure] {0}", message);
        // Asked again as every other call of the wall is, rather than at the claim widget's next period.
        Retry(&OfferwallManager::CheckEarnedCurrency);
      }),
      .spent = m_lifetime.Guard([this](const std::string& /*currencyName*/, int /*balance*/) { OnSpent(); }),
      .spendFailure = m_lifetime.Guard([this](const std::string& message) { OnSpendFailure(message); }),
      .requestFailure = m_lifetime.Guard([this](const std::string& /*placement*/, const std::string& error) {
        LogError("[OfferwallManager][TJPlacementOnRequestFailure] {0}", error);
        Retry(&OfferwallManager::LoadOfferwall);
      }),
      .contentDismissed = m_lifetime.Guard([this](const std::string& /*placement*/) {
        CheckEarnedCurrency();
        LoadOfferwall();
        m_signalBus->Fire(OfferwallDismissedSignal{});
      }),
      .videoStart =
          m_lifetime.Guard([this](const std::string& /*placement*/) { m_audioManager->MuteApplicationSound(); }),
      .videoComplete =
          m_lifetime.Guard([this](const std::string& /*placement*/) { m_audioManager->UnmuteApplicationSound(); }),
      .videoError = m_lifetime.Guard([this](const std::string& /*placement*/, const std::string& /*message*/) {
        m_audioManager->UnmuteApplicationSound();
      }),
  });
  m_initialized = true;
  ConnectTapJoy();
  SetOfferwallSale();
  // m_initialized has to be set by now, or CheckEarnedCurrency would only note the wish again
  // instead of asking.
  if (std::exchange(m_checkWanted, false)) CheckEarnedCurrency();
  LogInfo("[OfferwallManager][Init] Offerwall initialized.");
}

void OfferwallManager::Dispose() {
  // The service outlives the scene; its events must not reach a manager that is gone.
  if (m_initialized && m_offerwall) m_offerwall->SetEvents({});
  m_lifetime.End();
}

// Runs the step once after the delay. A step that fails again comes back here through its own
// failure event, so the attempts have no limit.
void OfferwallManager::Retry(void (OfferwallManager::*step)()) {
  m_routiner->WaitForSeconds(m_lifetime.Guard([this, step] { (this->*step)(); }), RETRY_DELAY_SECONDS);
}

void OfferwallManager::ConnectTapJoy() {
  if (m_offerwall->IsConnected()) return LoadOfferwall();
  m_offerwall->Connect(m_gameSettings->offerwallSdkKey);
}

// Connecting and loading call each other, but on opposite answers of IsConnected, so either can be
// entered first. A repeated call leaves an existing placement and ready content as they are.
void OfferwallManager::LoadOfferwall() {
  if (!m_offerwall->IsConnected()) return ConnectTapJoy();
  if (!m_offerwall->HasPlacement(PLACEMENT_NAME)) m_offerwall->CreatePlacement(PLACEMENT_NAME);
  if (!m_offerwall->IsContentReady(PLACEMENT_NAME)) m_offerwall->RequestContent(PLACEMENT_NAME);
}

bool OfferwallManager::TryShowOfferwall() {
  if (m_initialized && m_offerwall->HasPlacement(PLACEMENT_NAME) && m_offerwall->IsContentReady(PLACEMENT_NAME)) {
    m_offerwall->ShowContent(PLACEMENT_NAME);
    return true;
  }
  LogWarning("[OfferwallManager][TryShowOfferwall] Offerwall was not ready, attempting to reload...");
  if (m_initialized) LoadOfferwall();
  return false;
}

// The claim widget asks as the scene starts, which may be before loading has started the wall: that ask waits for it.
void OfferwallManager::CheckEarnedCurrency() {
  if (m_initialized) {
    m_offerwall->GetCurrencyBalance();
  } else {
    m_checkWanted = static_cast<bool>(m_offerwall);
  }
}

// The wall's balance is all that it has paid and we have not spent there, so only what exceeds the amount still to
// be spent is new. A balance below that amount means that the last spend went through and its answer was lost with
// the game: nothing is credited while a spend runs, so that spend was the whole amount.
void OfferwallManager::OnBalance(int balance) {
  // While a spend is unanswered, the balance may or may not still include it, so the comparison
  // below would mean nothing.
  if (m_spending > 0) return;
  if (balance < m_currencyAmountToReset) {
    m_currencyAmountToReset = 0;
    StoreAmountToReset();
  }
  // With 100 still to be spent, a balance of 150 credits 50 and leaves 150 to spend, and a balance
  // of 100 credits nothing. A balance of 30 has just reset the amount to 0, so all 30 are
  // credited.
  const int credit = balance - m_currencyAmountToReset;
  if (credit > 0) {
    const int pending = ClampCast<int>(SaturatingAdd(GetPendingCurrency(), credit));
    m_currencyAmountToReset += credit;
    // One write holds both, so that a kill keeps the credit together with what it owes the wall.
    m_prefs->Set(REMAINING_REWARDS_KEY, pending);
    StoreAmountToReset();
    m_signalBus->Fire(OfferwallRewardSignal{pending});
  }
  // Spends even when nothing was credited, which finishes an amount left over from an earlier run.
  if (m_currencyAmountToReset > 0) Spend();
}

void OfferwallManager::Spend() {
  // A delayed retry can arrive after OnBalance has already started another spend; it ends here.
  if (m_spending > 0 || m_currencyAmountToReset <= 0) return;
  m_spending = m_currencyAmountToReset;
  m_offerwall->SpendCurrency(m_spending);
}

void OfferwallManager::OnSpent() {
  m_currencyAmountToReset = std::max(0, m_currencyAmountToReset - std::exchange(m_spending, 0));
  StoreAmountToReset();
}

void OfferwallManager::OnSpendFailure(const std::string& message) {
  // Cleared before the retry, since Spend returns at once while an amount is marked as being
  // spent. The amount to reset stays, so the retry spends it again.
  m_spending = 0;
  LogWarning(
      "[OfferwallManager][TapjoyOnSpendCurrencyResponseFailure] Failure resetting player currency, {0}, "
      "retrying...",
      message);
  Retry(&OfferwallManager::Spend);
}

// OnBalance sets the pending amount without forcing a write and counts on this call, coming after
// it, to write both.
void OfferwallManager::StoreAmountToReset() {
  m_prefs->Set(kAmountToResetKey, m_currencyAmountToReset, /*forceSerialize=*/true);
}

int OfferwallManager::ReadPrefsAmount(const char* key) const {
  // A damaged value counts as nothing rather than stopping the wall.
  try {
    return std::max(m_prefs->Get<int>(key, 0), 0);
  } catch (const std::exception& error) {
    LogWarning("[OfferwallManager] {0} is not an amount: {1}", key, error.what());
    return 0;
  }
}

int OfferwallManager::GetPendingCurrency() const { return ReadPrefsAmount(REMAINING_REWARDS_KEY); }

void OfferwallManager::SetPendingCurrency(int amount) {
  m_prefs->Set(REMAINING_REWARDS_KEY, std::max(amount, 0), /*forceSerialize=*/true);
}

void OfferwallManager::SetOfferwallSale() {
  m_saleBonusMultiplier = m_settingsReader->Get(SALE_BONUS_KEY, 2.0f);
  std::vector<OfferWallSale> sales;
  try {
    sales = ParseOfferwallSales(m_settingsReader->Get(SALES_JSON_KEY, ""));
  } catch (const std::exception& error) {
    LogError(
        "[PushNotificationsManager.DeserializeOfferWallSalesJson]: Error while deserializing Offerwall Sales "
        "json, please check it in the remote config {0}",
        error.what());
    // The built-in list holds a single window of 80 seconds in 2020, so at any later time a broken
    // setting means no sale.
    sales = ParseOfferwallSales(SALE_JSON_DEFAULT);
  }
  const Millis now = m_serverClock->CurrentServerTime();
  // Where windows overlap, the first in list order wins. Both ends are exclusive.
  const auto running = std::ranges::find_if(
      sales, [now](const OfferWallSale& sale) { return sale.OfferwallStartTime < now && sale.OfferwallEndTime > now; });
  m_hasSale = running != sales.end();
  if (m_hasSale) {
    m_saleStartTime = running->OfferwallStartTime;
    m_saleEndTime = running->OfferwallEndTime;
  }
}

bool OfferwallManager::IsOnSale() const {
  return m_hasSale && m_serverClock->CurrentServerTime() > m_saleStartTime && SaleRemainingTime() > 0;
}

// Falls below 0 once the window has passed and is -1 without a sale, so only a value above 0 means
// time is left.
double OfferwallManager::SaleRemainingTime() const {
  if (!m_hasSale) return -1;
  return static_cast<double>(m_saleEndTime - m_serverClock->CurrentServerTime());
}

}  // namespace qf::game
