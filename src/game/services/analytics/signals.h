#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/fields.h"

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

constexpr auto EnumNames(AnalyticsItemType) {
  using T = AnalyticsItemType;
  return std::to_array<EnumName<T>>({{"None", T::None},
                                     {"Store", T::Store},
                                     {"BuyMissingItem", T::BuyMissingItem},
                                     {"UpgradeCard", T::UpgradeCard},
                                     {"Advertise", T::Advertise},
                                     {"Trade", T::Trade},
                                     {"Gift", T::Gift},
                                     {"BossFight", T::BossFight},
                                     {"Generator", T::Generator},
                                     {"Goal", T::Goal},
                                     {"TimerTrunk", T::TimerTrunk},
                                     {"SpecialOffer", T::SpecialOffer},
                                     {"HoverboardReward", T::HoverboardReward},
                                     {"EventReward", T::EventReward},
                                     {"CoolKidsReward", T::CoolKidsReward},
                                     {"Collector", T::Collector},
                                     {"EventLeaderboardReward", T::EventLeaderboardReward},
                                     {"Facebook", T::Facebook},
                                     {"PlotPointReward", T::PlotPointReward},
                                     {"GachaReroll", T::GachaReroll},
                                     {"BulkCards", T::BulkCards}});
}

struct CurrencyFlow {
  std::string resourceCurrencyId;
  float amount = 0;
  AnalyticsItemType itemType = AnalyticsItemType::None;
  /// What it was gained or spent for.
  std::string itemId;
};

/// The player has gained a currency.
/// Sent by whatever grants a currency: the store's rewards and purchases, missing items, trunks and collectors.
struct OnAnalyticsSourceSignal : CurrencyFlow {};
/// The player has spent one.
/// Sent by whatever spends a currency: the store's requirements and cards, missing items, trunks and adverts.
struct OnAnalyticsSinkSignal : CurrencyFlow {};

/// One step of the piggy bank.
/// Sent by `PiggyBankManager`.
struct PiggyBankInfoSignal {
  static constexpr std::string_view STARTED = "piggy_started";
  static constexpr std::string_view kDiamondsAdded = "diamonds_added";
  static constexpr std::string_view PURCHASED = "piggy_purchased";

  std::string action;
  std::string piggyBankId;
  int piggyBankLevel = 0;
  double currentAmount = 0;
  double levelAmount = 0;
  std::string productId;
  std::string rewardId;
  double addedAmount = 0;
  std::int64_t timeElapsedInMinutes = 0;
};

}  // namespace qf::game
