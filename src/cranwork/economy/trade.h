#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cranwork/economy/exchange_rate.h"
#include "cranwork/economy/tags.h"
#include "cranwork/runtime/runtime_events.h"
#include "cranwork/runtime/value_records.h"

namespace qf::cranwork {

class CurrencyManager;

struct TradeData : StaticData, IEntityData {
  /// A currency must carry all of them to be given, or to be received.
  std::vector<std::string> _inputCurrencyTagIds;
  std::vector<std::string> _outputCurrencyTagIds;
  std::string _exchangeRateId;
  double _inputAmount = 0;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
};

/// An offer to give a fixed amount of one currency for its worth in another. Nothing of it is saved.
class Trade final : public EntityController {
 public:
  Trade(std::shared_ptr<const TradeData> data, DependencyContainer& container);

  [[nodiscard]] const TradeData& tradeData() const { return *_tradeData; }
  [[nodiscard]] const Tags& inputCurrencyTagDatas() const { return _inputCurrencyTagDatas; }
  [[nodiscard]] const Tags& outputCurrencyTagDatas() const { return _outputCurrencyTagDatas; }
  /// Empty until they have been calculated.
  [[nodiscard]] const CurrencyAmount& inputCurrencyAmount() const { return _inputCurrencyAmount; }
  [[nodiscard]] const CurrencyAmount& outputCurrencyAmount() const { return _outputCurrencyAmount; }

  /// Picks a valid pair of different currencies and prices it. When there is none, or its price is not finite,
  /// the answer is false and the amounts stay as they were.
  bool CalculateCurrencyAmounts(int randomSeed);
  /// Whether the calculated pair can be traded now: both are available and obtained, and the exchange would not be
  /// refused.
  [[nodiscard]] bool IsValid() const;
  /// Sends the exchange of the calculated pair, and answers its refusal. A pair that is not available, or not
  /// obtained, only warns and is answered `Refusal::NotNow`.
  Refused MakeTrade();

 private:
  using Currencies = std::vector<std::shared_ptr<Currency>>;

  /// Both currencies of the calculated pair are available and obtained.
  [[nodiscard]] bool IsInPlay() const;

  [[nodiscard]] Currencies GetValidCurrencies(const Tags& tags, std::string_view side,
                                              std::optional<double> amountToGive) const;
  /// Available and obtained; and for the side that is given, held in that amount.
  [[nodiscard]] bool IsTradable(std::string_view currencyId, std::optional<double> amountToGive) const;

  std::shared_ptr<const TradeData> _tradeData;
  std::shared_ptr<ExchangeRate> _exchangeRate;
  const TagService& _tagService;
  const CurrencyManager& _currencyManager;
  IEventManager& _eventManager;
  Tags _inputCurrencyTagDatas;
  Tags _outputCurrencyTagDatas;
  CurrencyAmount _inputCurrencyAmount;
  CurrencyAmount _outputCurrencyAmount;
};

struct ExchangeEvent : EntityEvent {
  CurrencyAmount inputAmount;
  CurrencyAmount outputAmount;

  EventTypes dispatchAs() const override { return kDispatchAs<ExchangeEvent>; }
};

/// Takes the input and the fee, if any, and gives the output, all or nothing. Refused, and reported, when an amount
/// is not finite or below nothing; refused as `Refusal::CannotAfford` when the input and the fee are not held.
class MakeExchangePlayerEvent final : public ExchangeEvent {
 public:
  /// None when it was filled from two amounts, as a `Trade` fills its own: subscribe for the trade instead.
  std::shared_ptr<Trade> trade;
  /// A price paid on top of the input, as for a better offer; none when its currency is empty.
  CurrencyAmount fee;

  explicit MakeExchangePlayerEvent(CurrencyManager& currencyManager) : _currencyManager(currencyManager) {}

  void Initialize(CurrencyAmount input, CurrencyAmount output, CurrencyAmount price = {});
  void Initialize(std::shared_ptr<Trade> source);

  EventTypes dispatchAs() const override { return kDispatchAs<MakeExchangePlayerEvent>; }
  void OnReturnToPool() override;

 private:
  [[nodiscard]] Refused Check() const override;
  void Apply() override;

  CurrencyManager& _currencyManager;
};

}  // namespace qf::cranwork
