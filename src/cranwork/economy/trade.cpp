/*
 * Turns a trade record into an offer between two actual currencies and carries out the exchange. A
 * `Trade` resolves its tags and rate when it is built, but `CalculateCurrencyAmounts` must succeed
 * before `IsValid` or `MakeTrade` can, since until then both currency ids are empty. `MakeTrade`
 * moves no currency itself: it sends a `MakeExchangePlayerEvent`, whose `Check` tests amounts and
 * holdings and whose `Apply` makes the changes.
 */
#include "cranwork/economy/trade.h"

#include <cmath>

#include "base/log.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/seeded_random.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/loader_service.h"

namespace qf::cranwork {

void TradeData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_inputCurrencyTagIds", _inputCurrencyTagIds);
  f("_outputCurrencyTagIds", _outputCurrencyTagIds);
  f("_exchangeRateId", _exchangeRateId);
  f("_inputAmount", _inputAmount);
}

std::shared_ptr<IEntityController> TradeData::Create(DependencyContainer& container) const {
  return std::make_shared<Trade>(SharedFrom(this), container);
}

// Order matters here: the base reads `data` before it is moved from, later members must go through
// `_tradeData`, and `_tagService` has to be set before the tag lists are resolved. Members are
// initialised in the order the class declares them.
Trade::Trade(std::shared_ptr<const TradeData> data, DependencyContainer& container)
    : EntityController(data->id()),
      _tradeData(std::move(data)),
      _exchangeRate(
          container.Resolve<ILoaderService>().LoadEntity<ExchangeRate, ExchangeRateData>(_tradeData->_exchangeRateId)),
      _tagService(container.Resolve<TagService>()),
      _currencyManager(container.Resolve<CurrencyManager>()),
      _eventManager(container.Resolve<IEventManager>()),
      _inputCurrencyTagDatas(_tagService.GetTags(_tradeData->_inputCurrencyTagIds)),
      _outputCurrencyTagDatas(_tagService.GetTags(_tradeData->_outputCurrencyTagIds)) {
  // An empty side is reported but the trade is still built. It can never be priced, because no
  // currency matches an empty tag list.
  const auto check = [&](const Tags& tags, std::string_view side) {
    if (!tags.empty()) return;
    CranworkLog::LogException(TradeException(
        Format("Invalid set of {0} currency tags specified for Trade Id<b>{1}</b>", side, _tradeData->id())));
  };
  check(_inputCurrencyTagDatas, "input");
  check(_outputCurrencyTagDatas, "output");
}

bool Trade::CalculateCurrencyAmounts(int randomSeed) {
  const double inputAmount = _tradeData->_inputAmount;
  const Currencies inputs = GetValidCurrencies(_inputCurrencyTagDatas, "input", inputAmount);
  if (inputs.empty()) return false;
  // No amount is passed for the output side, since the player need not hold what is to be
  // received.
  const Currencies outputs = GetValidCurrencies(_outputCurrencyTagDatas, "output", std::nullopt);
  if (outputs.empty()) return false;

  std::vector<std::pair<const Currency*, const Currency*>> pairs;
  for (const auto& input : inputs) {
    for (const auto& output : outputs) {
      // A currency may carry the tags of both sides. With gold and wood as inputs and wood and
      // iron as outputs, the pairs are gold-wood, gold-iron and wood-iron.
      if (input != output) pairs.emplace_back(input.get(), output.get());
    }
  }
  if (pairs.empty()) {
    CranworkLog::Log("No valid combination of input and output Currencies found for Trade Id <b>{0}</b>.",
                     instanceId());
    return false;
  }
  if (!_exchangeRate) return false;

  // The same seed picks the same pair only while the list is the same, and the list changes with
  // what is obtained, available and held.
  const auto [input, output] = pairs[SeededRandom(randomSeed).Next(0, static_cast<int>(pairs.size()))];
  // Rounds up to a whole amount: an input of 10 at a rate of 0.25 is worth 2.5 and yields 3.
  const double outputAmount = std::ceil(inputAmount * _exchangeRate->GetRate(*input, *output));
  if (!std::isfinite(outputAmount)) return false;

  // Both amounts are written only after every check has passed, so a failed call keeps the earlier
  // pair.
  _inputCurrencyAmount = {input->instanceId(), inputAmount};
  _outputCurrencyAmount = {output->instanceId(), outputAmount};
  return true;
}

bool Trade::IsInPlay() const {
  return IsTradable(_inputCurrencyAmount.currencyId, std::nullopt) &&
         IsTradable(_outputCurrencyAmount.currencyId, std::nullopt);
}

bool Trade::IsValid() const {
  // `IsInPlay` comes on top of the event's own check, which tests amounts and holdings but not
  // whether the currencies are obtained and available.
  return IsInPlay() && !_eventManager.Check<MakeExchangePlayerEvent>(_inputCurrencyAmount, _outputCurrencyAmount);
}

Refused Trade::MakeTrade() {
  if (!IsInPlay()) {
    CranworkLog::LogWarning("Invalid attempt to call MakeTrade() on Trade id {0}", instanceId());
    return Refusal::NotNow;
  }
  // The amounts are not cleared here, so another call offers the same exchange again.
  return _eventManager.SendFor<MakeExchangePlayerEvent>(this, _inputCurrencyAmount, _outputCurrencyAmount);
}

Trade::Currencies Trade::GetValidCurrencies(const Tags& tags, std::string_view side,
                                            std::optional<double> amountToGive) const {
  Currencies valid = _tagService.GetTaggedEntitiesWithAllTags<Currency>(tags);
  std::erase_if(valid, [&](const auto& currency) { return !IsTradable(currency->instanceId(), amountToGive); });
  if (valid.empty()) {
    CranworkLog::Log("No currently valid {0} Currencies found for Trade Id <b>{1}</b>.", side, instanceId());
  }
  return valid;
}

bool Trade::IsTradable(std::string_view currencyId, std::optional<double> amountToGive) const {
  if (currencyId.empty() || (amountToGive && *amountToGive < 0)) return false;
  const auto currency = _currencyManager.GetCurrency(currencyId);
  if (!currency || !currency->obtained() || !currency->available()) return false;
  return !amountToGive || _currencyManager.HasCurrencyAmount(currencyId, *amountToGive);
}

void MakeExchangePlayerEvent::Initialize(CurrencyAmount input, CurrencyAmount output, CurrencyAmount price) {
  inputAmount = std::move(input);
  outputAmount = std::move(output);
  fee = std::move(price);
}

void MakeExchangePlayerEvent::Initialize(std::shared_ptr<Trade> source) {
  trade = std::move(source);
  // Copies the amounts as they are now; recalculating the trade later does not change this event.
  Initialize(trade->inputCurrencyAmount(), trade->outputCurrencyAmount());
}

Refused MakeExchangePlayerEvent::Check() const {
  const auto sound = [](const CurrencyAmount& amount) {
    return std::isfinite(amount.currencyAmount) && amount.currencyAmount >= 0;
  };
  if (!sound(inputAmount) || !sound(outputAmount) || !sound(fee)) {
    LogError("Cannot exchange {0} {1} and a fee of {2} {3} for {4} {5}", inputAmount.currencyAmount,
             inputAmount.currencyId, fee.currencyAmount, fee.currencyId, outputAmount.currencyAmount,
             outputAmount.currencyId);
    return Refusal::Invalid;
  }
  // A fee in the currency given is held on top of the input.
  const bool feeApart = !fee.currencyId.empty() && fee.currencyId != inputAmount.currencyId;
  // With an input of 100 gold and a fee of 5 gold, 105 must be held. Testing the two separately
  // would let a holder of 102 through.
  const double given = inputAmount.currencyAmount + (fee.currencyId == inputAmount.currencyId ? fee.currencyAmount : 0);
  const bool held = _currencyManager.HasCurrencyAmount(inputAmount.currencyId, given) &&
                    (!feeApart || _currencyManager.HasCurrencyAmount(fee.currencyId, fee.currencyAmount));
  return held ? Refused() : Refusal::CannotAfford;
}

void MakeExchangePlayerEvent::Apply() {
  // The removals and the addition form one unit, so the input cannot stay taken without the output
  // being given.
  AllOrNothing(_currencyManager, {}, [&] {
    _currencyManager.RemoveCurrencyAmount(inputAmount.currencyId, inputAmount.currencyAmount);
    if (!fee.currencyId.empty()) _currencyManager.RemoveCurrencyAmount(fee.currencyId, fee.currencyAmount);
    _currencyManager.AddCurrencyAmount(outputAmount.currencyId, outputAmount.currencyAmount);
  });
}

void MakeExchangePlayerEvent::OnReturnToPool() {
  ExchangeEvent::OnReturnToPool();
  inputAmount = outputAmount = fee = {};
  // Filling the event from two amounts does not touch `trade`, so one left over from an earlier
  // use would show up on an unrelated exchange.
  trade = nullptr;
}

}  // namespace qf::cranwork
