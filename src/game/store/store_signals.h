#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "cranwork/runtime/value_records.h"

namespace qf::cranwork {
class Content;
}

// What the store reports of its sales, for analytics and the store's goals.
namespace qf::game {

/// Sent by `StoreItemCardReward`.
struct OnStoreItemCardBoughtSignal {
  const cranwork::Content* content = nullptr;
  std::string currencyId;
};

/// Sent by `StoreItemCurrencyPackRequirement`.
struct OnStoreItemCurrencyBoughtSignal {
  const cranwork::Content* content = nullptr;
  /// The currency taken.
  double cost = 0;
};

/// Sent by `GrantStoreGachaRewardPlayerEvent`.
struct OnStoreItemGachaBoughtSignal {
  /// The trunk's art without "gacha_", such as "gold".
  std::string gachaType;
  std::vector<cranwork::CurrencyAmount> rewards;
};

/// Sent by `StoreItemTimeSkipReward`.
struct OnStoreItemTimeSkipBoughtSignal {
  const cranwork::Content* content = nullptr;
  /// The time skip's resource.
  std::string timeSkipType;
  std::int64_t timeSkipSeconds = 0;
};

/// Sent by `UIStoreRefreshCardsTimeCounter`.
struct OnCardRefreshButtonUsedSignal {
  const cranwork::Content* content = nullptr;
};

}  // namespace qf::game
