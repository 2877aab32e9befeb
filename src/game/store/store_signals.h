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

struct OnStoreItemCardBoughtSignal {
  const cranwork::Content* content = nullptr;
  std::string currencyId;
};

struct OnStoreItemCurrencyBoughtSignal {
  const cranwork::Content* content = nullptr;
  /// The currency taken.
  double cost = 0;
};

struct OnStoreItemGachaBoughtSignal {
  /// The trunk's art without "gacha_", such as "gold".
  std::string gachaType;
  std::vector<cranwork::CurrencyAmount> rewards;
};

struct OnStoreItemTimeSkipBoughtSignal {
  const cranwork::Content* content = nullptr;
  /// The time skip's resource.
  std::string timeSkipType;
  std::int64_t timeSkipSeconds = 0;
};

struct OnCardRefreshButtonUsedSignal {
  const cranwork::Content* content = nullptr;
};

}  // namespace qf::game
