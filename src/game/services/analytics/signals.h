#pragma once

#include <string>

namespace qf::game {

/// What a currency moved for.
enum class AnalyticsItemType {
  None,
  Store,
  BuyMissingItem,
  UpgradeCard,
  Advertise,
  Trade,
  Gift,
  BossFight,
  Generator,
  Goal,
  TimerTrunk,
  SpecialOffer,
  HoverboardReward,
  EventReward,
  CoolKidsReward,
  Collector,
  EventLeaderboardReward,
  Facebook,
  PlotPointReward,
  GachaReroll,
  BulkCards
};

struct CurrencyFlow {
  std::string resourceCurrencyId;
  float amount = 0;
  AnalyticsItemType itemType = AnalyticsItemType::None;
  /// What it was gained or spent for.
  std::string itemId;
};

/// The player has gained a currency.
struct OnAnalyticsSourceSignal : CurrencyFlow {};
/// The player has spent one.
struct OnAnalyticsSinkSignal : CurrencyFlow {};

}  // namespace qf::game
