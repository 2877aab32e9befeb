/*
 * Works out the next currency trade on offer. `Roll` keeps the templates that `IsInPlay` admits,
 * draws one by weight, picks its two currencies from `Inputs` and `Outputs`, and turns the fixed
 * input amount into an output amount through an exchange rate. `Outputs` reads the set that
 * `NoteStageCurrencies` fills, so that call has to come before a roll can succeed. `Roll` stores
 * nothing: the trade goes back to the caller, and the record that can hold it comes from
 * `OpenRecord`.
 */
#include "game/store/trade_rolls.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/random.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/exchange_rate.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "game/model/active_content.h"

namespace qf::game {
namespace {

/// Those carrying all or any of the consumer's tags.
std::vector<std::shared_ptr<cranwork::Currency>> Tagged(const cranwork::TagService& tags,
                                                        const cranwork::TagConsumerData& consumer) {
  auto found =
      tags.GetTaggedEntitiesWithTags<cranwork::Currency>(cranwork::TagIds(consumer._targetTagIds), consumer._targetAll);
  // A lookup without a result becomes an empty list, so the callers can filter it without a test
  // of their own.
  return found ? std::move(*found) : std::vector<std::shared_ptr<cranwork::Currency>>{};
}

}  // namespace

std::shared_ptr<TradeManagerSavedData> TradeRolls::OpenRecord() const {
  const auto data = m_staticDataManager->GetAllData<DummyTradeManagerData>();
  if (data.empty()) {
    LogWarning("[TradeManager] The content has no record for the trades' saved data");
    return nullptr;
  }
  // The first data entry goes along as the record's provider; further entries are ignored.
  return m_savedDataManager->GetSavedData<TradeManagerSavedData>(std::string(TradeManager::kSavedId), *data.front());
}

// Ids are only ever added, so those noted by an earlier call stay valid as outputs. Until the
// first call the set is empty and `Outputs` returns nothing.
void TradeRolls::NoteStageCurrencies() {
  for (const auto& currency : m_currencyManager->GetAllCurrencies()) {
    if (!dynamic_cast<const cranwork::UpgradeableCurrencyData*>(&currency->currencyData())) {
      m_currenciesForThisStage.insert(currency->instanceId());
    }
  }
  if (const auto& stage = m_content->currentStage()) {
    for (const auto& generator : stage->generatorEntities()) {
      for (const auto& id : generator->baseCollectorData()._associatedCurrencyIds) m_currenciesForThisStage.insert(id);
      for (const auto& character : generator->characters()) {
        for (const auto& id : character->characterData()._associatedCurrencyIds) m_currenciesForThisStage.insert(id);
      }
    }
  }
}

// During an event the first output tag must start with the event's content id: with "event_x"
// running, "event_x_soft" passes and "soft" does not. Outside events a tag with "event" anywhere
// in it is turned down, and a template without output tags passes.
bool TradeRolls::IsInPlay(const OrvikTradeData& data) const {
  const auto& tags = data._outputTagConsumerData._targetTagIds;
  const std::string first = tags.empty() ? std::string() : tags.front();
  if (const auto eventId = m_activeContent->CurrentEventContentId()) return first.starts_with(*eventId);
  return first.find("event") == std::string::npos;
}

std::vector<std::shared_ptr<cranwork::Currency>> TradeRolls::Inputs(const OrvikTradeData& data) const {
  auto inputs = Tagged(*m_tagService, data._inputTagConsumerData);
  // The balance is read at the time of the call, so a currency drops out as soon as less than the
  // template's input amount is held.
  std::erase_if(inputs, [&](const auto& currency) {
    return !currency->obtained() || !m_currencyManager->HasCurrencyAmount(currency->instanceId(), data._inputAmount);
  });
  return inputs;
}

std::vector<std::shared_ptr<cranwork::Currency>> TradeRolls::Outputs(const OrvikTradeData& data) const {
  auto outputs = Tagged(*m_tagService, data._outputTagConsumerData);
  // Unlike an input, an output needs no balance: it must have been obtained once and be noted for
  // the stage.
  std::erase_if(outputs, [&](const auto& currency) {
    return !currency->obtained() || !m_currenciesForThisStage.contains(currency->instanceId());
  });
  return outputs;
}

std::optional<OrvikTrade> TradeRolls::Roll() const {
  std::vector<std::shared_ptr<const OrvikTradeData>> inPlay;
  for (auto& data : m_staticDataManager->GetAllData<OrvikTradeData>()) {
    if (IsInPlay(*data)) inPlay.push_back(std::move(data));
  }
  const bool anyFits = std::ranges::any_of(inPlay, [&](const auto& data) {
    const auto inputs = Inputs(*data);
    const auto outputs = Outputs(*data);
    // A currency cannot be traded for itself. With A as the sole input, an output list of just A
    // does not fit; with inputs A and B it does, since B can buy A.
    return !inputs.empty() && std::ranges::any_of(outputs, [&](const auto& output) {
      return inputs.size() > 1 || output != inputs.front();
    });
  });
  if (!anyFits) return std::nullopt;
  Random& random = app().random();
  while (!inPlay.empty()) {
    std::vector<int> weights;
    int total = 0;
    for (const auto& data : inPlay) {
      weights.push_back(data->_randomWeighting);
      total += data->_randomWeighting;
    }
    // Both ends can be drawn.
    const std::size_t picked = TradeManager::PickWeighted(weights, random.Range(0, total + 1));
    // With weights 10 and 30 the draw runs from 0 to 40: 0 to 10 pick the first template, 11 to 40
    // the second.
    const auto data = inPlay[picked];
    const auto rate = m_loader->LoadEntity<cranwork::ExchangeRate, cranwork::ExchangeRateData>(data->_exchangeRateId);

    const auto inputs = Inputs(*data);
    const auto input = inputs.empty() ? nullptr : inputs[random.Range(0, static_cast<int>(inputs.size()))];
    auto outputs = Outputs(*data);
    std::erase(outputs, input);
    const auto output = outputs.empty() ? nullptr : outputs[random.Range(0, static_cast<int>(outputs.size()))];

    // The amount is rounded up, so 250 at a rate of 0.013 gives 3.25 and pays 4. An infinite or
    // undefined result counts as no trade below.
    const double amount = input && output && rate ? std::ceil(data->_inputAmount * rate->GetRate(*input, *output)) : 0;
    if (!input || !output || !rate || !std::isfinite(amount)) {
      // A template that failed leaves this roll and the weights are summed again without it, so
      // the loop ends after at most one pass per template.
      inPlay.erase(inPlay.begin() + static_cast<std::ptrdiff_t>(picked));
      continue;
    }
    return OrvikTrade(data, {input->instanceId(), data->_inputAmount}, {output->instanceId(), amount});
  }
  return std::nullopt;
}

}  // namespace qf::game
