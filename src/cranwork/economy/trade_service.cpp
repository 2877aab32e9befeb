/*
 * Keeps the trades by instance id, filled from entity events, and answers queries by id or by
 * tags. Its handlers hear only of entities added after `Load`.
 */
#include "cranwork/economy/trade_service.h"

#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/user_events.h"

namespace qf::cranwork {

void TradeService::Load() {
  _lifetime += _eventManager.Subscribe<ClearContentPlayerEvent>([this] { _tradeLookup.clear(); });
  _lifetime += _eventManager.Subscribe<EntityAddedEvent>([this](const EntityAddedEvent& event) {
    // The event also arrives for entities that are not trades, which are passed over. A trade with
    // an id already present replaces the earlier one.
    if (const auto trade = event.entityAs<Trade>()) _tradeLookup[trade->instanceId()] = trade;
  });
}

void TradeService::Cleanup() {
  // Subscriptions end before the lookup is cleared, so no event can fill it again.
  _lifetime.End();
  _tradeLookup.clear();
}

std::shared_ptr<Trade> TradeService::GetTrade(std::string_view instanceId) const {
  if (const auto* trade = _tradeLookup.Find(instanceId)) return *trade;
  CranworkLog::LogException(TradeNotFoundException(Format("trade id: {0} not found", instanceId)));
  return nullptr;
}

TradeService::Trades TradeService::GetTrades(std::span<const std::string> instanceIds) const {
  Trades trades;
  for (const std::string& id : instanceIds) {
    // Empty ids are skipped silently and unknown ones are reported and left out, so positions in
    // the result need not match those in `instanceIds`.
    if (auto trade = id.empty() ? nullptr : GetTrade(id)) trades.push_back(std::move(trade));
  }
  return trades;
}

TradeService::Trades TradeService::GetTradesWithInputTags(TagIds tagIds) const {
  return Matching(_tradeLookup.Values(), &Trade::inputCurrencyTagDatas, tagIds);
}

TradeService::Trades TradeService::GetTradesWithOutputTags(TagIds tagIds) const {
  return Matching(_tradeLookup.Values(), &Trade::outputCurrencyTagDatas, tagIds);
}

TradeService::Trades TradeService::GetTradesWithTags(TagIds inputTagIds, TagIds outputTagIds) const {
  return Matching(GetTradesWithInputTags(inputTagIds), &Trade::outputCurrencyTagDatas, outputTagIds);
}

// Works on its own copy of the list, and `side` chooses which tag list of a trade is tested. When
// no id names a tag, `wanted` is empty and every trade is removed.
TradeService::Trades TradeService::Matching(Trades trades, Side side, TagIds tagIds) const {
  const Tags wanted = _tagService.GetTags(tagIds);
  std::erase_if(trades, [&](const auto& trade) { return !_tagService.ContainsAllTags(((*trade).*side)(), wanted); });
  return trades;
}

}  // namespace qf::cranwork
