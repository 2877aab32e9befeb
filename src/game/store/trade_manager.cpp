/*
 * Runs the trade on offer to the player, one at a time, from roll to exchange or rejection.
 * OnStart opens the saved record and starts CheckForTrades, which rolls a trade whenever none is
 * active and the waiting time is over. Accepting, with or without the premium, goes through
 * Exchange; a trade that is exchanged or rejected ends in FinishTrade, which closes it and sets
 * the time of the next. The record is the state they share: without it CurrentActiveTrade gives
 * null and the public actions do nothing.
 */
#include "game/store/trade_manager.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/log.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/renderer.h"
#include "game/model/time_skip.h"
#include "game/services/analytics/signals.h"
#include "game/services/currency_service.h"
#include "game/services/i18n.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "game/store/trade_rolls.h"
#include "game/store/trader_view.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/trade_screen.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

constexpr std::string_view kHardCurrencyId = CurrencyService::kHardCurrencyId;
constexpr float kPearlsScrollSeconds = 0.33f;

}  // namespace

void OrvikTradeData::Describe(Fields& f) {
  TradeData::Describe(f);
  f("_randomWeighting", _randomWeighting);
  f("_delayToNextTrade", _delayToNextTrade);
  f("_inputTagConsumerData", _inputTagConsumerData);
  f("_outputTagConsumerData", _outputTagConsumerData);
}

std::shared_ptr<cranwork::IEntityController> DummyTradeManagerData::Create(
    cranwork::DependencyContainer& /*container*/) const {
  throw cranwork::CranworkException("DummyTradeManagerData makes no entity: it only holds the trades' saved record");
}

std::shared_ptr<cranwork::ISavedData> DummyTradeManagerData::CreateSavedData(
    const std::string& savedId, cranwork::DependencyContainer& container) const {
  return std::make_shared<TradeManagerSavedData>(savedId, container);
}

// The delay is read from m_tradeData because data has been moved from by then, so m_tradeData must
// stay declared before _delayToNextTrade. Without a template the delay is 0.
OrvikTrade::OrvikTrade(std::shared_ptr<const OrvikTradeData> data, cranwork::CurrencyAmount input,
                       cranwork::CurrencyAmount output)
    : m_tradeData(std::move(data)),
      _inputCurrencyAmount(std::move(input)),
      _outputCurrencyAmount(std::move(output)),
      _delayToNextTrade(m_tradeData ? m_tradeData->_delayToNextTrade : 0) {}

// Changes only what the trade gives: an output of 50 by 2 becomes 100, and the input stays. A
// multiplier of 0 or less is logged and leaves the output as it was.
void OrvikTrade::MultiplierOutputCurrency(int multiplier) {
  if (multiplier <= 0) {
    LogError("[{0}]:[{1}]: you can't multiplier by {2}!", "OrvikTrade", "MultiplierOutputCurrency", multiplier);
    return;
  }
  _outputCurrencyAmount.currencyAmount *= multiplier;
}

// The template is not among the fields, but the delay copied from it is, so a trade without a
// template can still be finished with its proper delay.
void OrvikTrade::Describe(Fields& f) {
  f("_inputCurrencyAmount", _inputCurrencyAmount);
  f("_outputCurrencyAmount", _outputCurrencyAmount);
  f("_delayToNextTrade", _delayToNextTrade);
}

void TradeManagerSavedData::Reset() {
  m_isActive = false;
  // A timestamp of 0 means no wait: the next check may roll a trade at once.
  m_nextAvailableTimestamp = 0;
  m_currentTrade = {};
  m_currentStageId.clear();
  Save();
}

void TradeManagerSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("m_isActive", m_isActive);
  f("m_nextAvailableTimestamp", m_nextAvailableTimestamp);
  f("m_currentTrade", m_currentTrade);
  f("m_currentStageId", m_currentStageId);
}

void TradeManager::Describe(Fields& f) {
  f("m_balloonUIButtonTemplate", m_balloonUIButtonTemplate);
  f("m_balloonLayoutGroup", m_balloonLayoutGroup);
}

void TradeManager::InstallBindings(Container& container) { container.BindInstance(*this); }

// Returns the first index whose running sum reaches the draw. For weights 2, 3 and 5, draws 1 to 2
// give index 0, 3 to 5 give 1 and 6 to 10 give 2. A draw above the sum gives the last index, and
// an empty list gives 0, so the caller must check for an empty list before indexing.
std::size_t TradeManager::PickWeighted(const std::vector<int>& weights, int draw) {
  int sum = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (sum >= draw) return i;
  }
  return weights.empty() ? 0 : weights.size() - 1;
}

// OnStart and OnFrame use m_rolls and m_trader without a null test, so both are made here.
void TradeManager::OnCreated() {
  m_rolls = container().Make<TradeRolls>();
  m_trader = container().Make<TraderView>(node(), m_balloonUIButtonTemplate, m_balloonLayoutGroup,
                                          [this] { OpenTradeScreen(); });
  // A price below nothing would pay, and a multiplier below one would take from what the trade gives.
  m_hardCurrencyCostAmount = m_settingsReader->GetAtLeast("trade_screen_hard_currency_cost_amount", 5, 0);
  m_multiplierAmount = m_settingsReader->GetAtLeast("trade_screen_multiplier_amount", 2, 1);
}

void TradeManager::OnStart() {
  m_tradeManagerSavedData = m_rolls->OpenRecord();
  // Without a record no check is started, and no trade is ever rolled by this manager.
  if (!m_tradeManagerSavedData) return;
  m_rolls->NoteStageCurrencies();

  const std::string stageId = m_content->currentStageId();
  if (m_tradeManagerSavedData->currentStageId() != stageId) {
    m_tradeManagerSavedData->SetCurrentStageId(stageId);
    // An open trade is replaced when the stage has changed. If nothing can be rolled, RollNewTrade
    // leaves the old one open.
    if (m_tradeManagerSavedData->isActive()) RollNewTrade();
  }
  if (CurrentActiveTrade()) m_trader->SetShown(true);
  // Ends a loop started earlier, so that two never run side by side.
  m_checks.End();
  app().routines().Start(m_checks, CheckForTrades());
}

// Bound to the time the manager is enabled: OnDisabled ends the subscription, and a time skip
// spent meanwhile does not reach OnTimeSkip.
void TradeManager::OnEnabled() {
  m_whileEnabled += m_signalBus->Subscribe<OnOrvikTimeSkipRemoveSignal>(
      [this](const OnOrvikTimeSkipRemoveSignal& spent) { OnTimeSkip(spent); });
}

void TradeManager::OnDisabled() { m_whileEnabled.End(); }

// The trader follows the record on each frame, so the methods that open or end a trade need not
// touch the view.
void TradeManager::OnFrame() { m_trader->SetShown(CurrentActiveTrade() != nullptr); }

Routine TradeManager::CheckForTrades() {
  while (true) {
    if (m_tradeManagerSavedData && !m_tradeManagerSavedData->isActive()) {
      const Millis next = m_tradeManagerSavedData->nextAvailableTimestamp();
      // A roll that yields nothing leaves the record inactive and the time unchanged, so it is
      // tried again after the next wait.
      if (next == 0 || Now() >= next) RollNewTrade();
    }
    co_await Seconds(TIME_BETWEEN_TRADE_CHECKS);
  }
}

Millis TradeManager::Now() const { return m_serverClock->CurrentServerTime(); }

// Null both without a record and without an open trade, so one test covers the two.
OrvikTrade* TradeManager::CurrentActiveTrade() const {
  return m_tradeManagerSavedData ? m_tradeManagerSavedData->CurrentActiveTrade() : nullptr;
}

// Does not look at the waiting time or at a trade already open; that is left to the callers. When
// no trade can be rolled the record stays as it was.
void TradeManager::RollNewTrade() {
  if (!m_tradeManagerSavedData) return;
  auto trade = m_rolls->Roll();
  if (!trade) return;
  m_tradeManagerSavedData->SetCurrentTrade(std::move(*trade));
  // Set after the trade is stored, so the record is never active with the previous trade in it.
  m_tradeManagerSavedData->SetActive(true);
}

bool TradeManager::AcceptActiveTrade(int multiplier) {
  if (!CurrentActiveTrade()) {
    LogInfo("There's no open trade to accept");
    return false;
  }
  // Exchange returns a reason when it is refused, so a true condition here is the failure. The
  // empty fee makes this the plain trade.
  if (Exchange(multiplier, {})) {
    LogWarning("This trade can't be done anymore");
    return false;
  }
  return true;
}

cranwork::Refused TradeManager::Exchange(int multiplier, const cranwork::CurrencyAmount& fee) {
  const OrvikTrade* trade = CurrentActiveTrade();
  if (!trade) return cranwork::Refusal::NotNow;
  // Works on a copy, so the multiplier does not reach the saved trade. After a refusal the trade
  // is still open with its own amounts, and can be tried again without being multiplied twice.
  OrvikTrade accepted = *trade;
  accepted.MultiplierOutputCurrency(multiplier);
  // Input, output and fee go in one event, and nothing below happens if it is refused: no effect
  // is shown and the trade does not end.
  if (const cranwork::Refused refused = m_eventManager->Send<cranwork::MakeExchangePlayerEvent>(
          accepted.inputCurrencyAmount(), accepted.outputCurrencyAmount(), fee)) {
    return refused;
  }
  const Vec2 centre = app().renderer().screenSize() * 0.5f;
  m_explosionService->DoCurrencyExplosion(accepted.outputCurrencyAmount().currencyId, centre,
                                          accepted.outputCurrencyAmount().currencyAmount);
  FinishTrade(accepted.delayToNextTrade());
  LogInfo("Trade successfully done");
  return {};
}

// Uses the record without a null test; both callers have found an active trade first.
void TradeManager::FinishTrade(Millis delaySeconds) {
  // One frame, so one write: the trade never stays open once its exchange has been made.
  m_tradeManagerSavedData->SetActive(false);
  // The delay is in seconds and the clock in milliseconds: a delay of 1,800 puts the next trade
  // 1,800,000 ms after now.
  m_tradeManagerSavedData->SetNextAvailableTimestamp(Now() + delaySeconds * 1000);
}

void TradeManager::RejectActiveTrade() {
  const OrvikTrade* trade = CurrentActiveTrade();
  if (!trade) {
    LogInfo("There's no open trade to reject");
    return;
  }
  // A rejected trade brings the same wait as an accepted one.
  FinishTrade(trade->delayToNextTrade());
  LogInfo("Trade successfully rejected");
}

// Rolls without regard to the waiting time. The message appears only if no trade is open
// afterwards; an older one that stayed open keeps it silent.
void TradeManager::ForceNewTrade() {
  RollNewTrade();
  if (!CurrentActiveTrade()) LogInfo("There's no trade templates for the current upgradeable currencies");
}

void TradeManager::OpenTradeScreen() {
  // A function and not a stored result, because the roll below can change the active trade and the
  // test has to be made again.
  const auto fits = [this] {
    const OrvikTrade* trade = CurrentActiveTrade();
    return trade && trade->tradeData() && m_rolls->IsInPlay(*trade->tradeData());
  };
  // A trade read back from the save has no template: the first opening rolls a fresh one.
  if (!fits()) ForceNewTrade();
  // The fresh roll did not help, so the trade is closed and the wait begins. With no trade at all,
  // RejectActiveTrade only logs.
  if (!fits()) return RejectActiveTrade();
  const OrvikTrade& trade = *CurrentActiveTrade();
  m_screenManager->Open<TradeScreen>({.input = trade.inputCurrencyAmount(),
                                      .output = trade.outputCurrencyAmount(),
                                      .hardCurrencyCost = m_hardCurrencyCostAmount,
                                      .multiplier = m_multiplierAmount,
                                      .onTrade = [this] { AcceptActiveTrade(1); },
                                      .onPremium = [this] { AcceptPremiumTrade(); },
                                      .onCancel = [this] { RejectActiveTrade(); }});
}

// Only asks for confirmation, and takes nothing yet. The amount shown is already multiplied: an
// output of 50 with a multiplier of 2 is shown as 100.
void TradeManager::AcceptPremiumTrade() {
  const OrvikTrade* trade = CurrentActiveTrade();
  if (!trade) return;
  const auto& output = trade->outputCurrencyAmount();
  m_screenManager->Open<GenericRewardScreen>(
      {.title = m_i18n->Get("screen.generic_screen.confirm_premium_trade.title"),
       .description = m_i18n->Get("screen.generic_screen.confirm_premium_trade.description", m_hardCurrencyCostAmount,
                                  m_multiplierAmount),
       .currencyAmounts = {{output.currencyId, output.currencyAmount * m_multiplierAmount}},
       .onConfirm = [this] { ConfirmPremiumTrade(); },
       .onCancel = [this] { m_screenManager->Hide<GenericRewardScreen>(); }});
}

void TradeManager::ConfirmPremiumTrade() {
  // Asked for again, since the trade may have ended while the dialog was open.
  const OrvikTrade* trade = CurrentActiveTrade();
  if (!trade) return;
  // Copied before Exchange, which ends the trade: the input is needed for the check after a
  // refusal, the output for the analytics after a success.
  const cranwork::CurrencyAmount input = trade->inputCurrencyAmount();
  const cranwork::CurrencyAmount output = trade->outputCurrencyAmount();
  // The price comes on top of what the trade takes, in the same exchange: one that is refused costs nothing.
  const cranwork::CurrencyAmount fee{std::string(kHardCurrencyId), static_cast<double>(m_hardCurrencyCostAmount)};
  if (const cranwork::Refused refused = Exchange(m_multiplierAmount, fee)) {
    // Short of the price alone, the player is shown where pearls are sold.
    if (refused == cranwork::Refusal::CannotAfford &&
        !m_eventManager->Check<cranwork::MakeExchangePlayerEvent>(input, output)) {
      return ShowStorePearls();
    }
    LogWarning("This trade can't be done anymore");
    return;
  }
  // Reached only once the exchange is made, so a refused price is not reported as spent.
  m_signalBus->Fire(OnAnalyticsSinkSignal{{std::string(kHardCurrencyId), static_cast<float>(m_hardCurrencyCostAmount),
                                           AnalyticsItemType::Trade, output.currencyId}});
  m_screenManager->Hide<TradeScreen>();
}

void TradeManager::ShowStorePearls() {
  // Trades come after the store's lesson, so its tab is open; were it locked, the trade would stay on screen.
  OpenStoreAt(container(), StoreItemCategory::HARD_CURRENCY_BUNDLE, kPearlsScrollSeconds);
}

void TradeManager::OnTimeSkip(const OnOrvikTimeSkipRemoveSignal& spent) {
  if (!m_tradeManagerSavedData) return;
  // A skip of 60 seconds spent twice takes off 120,000 ms. With the next trade due at 100,000 the
  // difference is -20,000, which is stored as 0.
  const Millis skipped = static_cast<Millis>(spent.currency.timeSkipData()._timeToSkip) * 1000 * spent.amount;
  // Never below nothing: a time already reached, and 0, both make the next trade due.
  m_tradeManagerSavedData->SetNextAvailableTimestamp(
      std::max<Millis>(0, m_tradeManagerSavedData->nextAvailableTimestamp() - skipped));
}

}  // namespace qf::game
