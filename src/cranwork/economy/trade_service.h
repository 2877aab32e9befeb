#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/ordered_map.h"
#include "cranwork/economy/trade.h"
#include "cranwork/runtime/service.h"

namespace qf::cranwork {

/// The trades that have been loaded for the running content, in the order of loading.
class TradeService final : public IService {
 public:
  using Trades = std::vector<std::shared_ptr<Trade>>;

  TradeService(IEventManager& eventManager, const TagService& tagService)
      : _eventManager(eventManager), _tagService(tagService) {}

  void Load() override;
  void Cleanup() override;

  /// Reports a `TradeNotFoundException` and gives none when there is no such trade.
  [[nodiscard]] std::shared_ptr<Trade> GetTrade(std::string_view instanceId) const;
  [[nodiscard]] Trades GetTrades(std::span<const std::string> instanceIds) const;

  /// The trades that name all of these tags on that side.
  [[nodiscard]] Trades GetTradesWithInputTags(TagIds tagIds) const;
  [[nodiscard]] Trades GetTradesWithOutputTags(TagIds tagIds) const;
  [[nodiscard]] Trades GetTradesWithTags(TagIds inputTagIds, TagIds outputTagIds) const;
  [[nodiscard]] Trades GetTradesWithInputTag(const std::string& id) const { return GetTradesWithInputTags({&id, 1}); }
  [[nodiscard]] Trades GetTradesWithOutputTag(const std::string& id) const { return GetTradesWithOutputTags({&id, 1}); }

 private:
  using Side = const Tags& (Trade::*)() const;

  [[nodiscard]] Trades Matching(Trades trades, Side side, TagIds tagIds) const;

  IEventManager& _eventManager;
  const TagService& _tagService;
  OrderedMap<std::string, std::shared_ptr<Trade>> _tradeLookup;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
