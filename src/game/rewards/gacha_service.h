#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/runtime/value_records.h"
#include "game/services/analytics/signals.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
class CurrencyManager;
class IEventManager;
class Reward;
class RewardManager;
}  // namespace qf::cranwork

namespace qf::game {

class ScreenManager;

/// A roll that has been granted, for the trunk screen to reveal.
struct GachaScreenData {
  /// The trunk's art, such as "gacha_gold".
  std::string gachaResource;
  /// In the order of the roll.
  std::vector<cranwork::CurrencyAmount> currenciesGiven;
  /// What a reroll rolls again; needed for nothing else.
  std::shared_ptr<cranwork::Reward> reward;
  bool canReroll = false;
  /// When the screen has hidden, before its `onAfterHide`.
  Action onFinish;
};

/// Grants and shows trunks.
///
///     m_gachaService->ShowTrunk({record._resource, event.rewardResults, reward, true});
class GachaService final : public Injectable {
 public:
  /// From here on, a timer trunk that is opened is shown without being asked for.
  explicit GachaService(Container& container);

  /// Opens `UIGachaScreen`. An empty roll shows nothing, and runs all three callbacks inside this call.
  void ShowTrunk(GachaScreenData roll, ScreenCallbacks callbacks = {});

  /// Rolls with the seed 0 and grants that, with no player event. Show what it answers: another roll may differ.
  std::vector<cranwork::CurrencyAmount> AddGachaRewards(const std::string& gachaId, AnalyticsItemType itemType,
                                                        const std::string& itemId);
  /// Adds each amount and reports it as a gain.
  void Grant(std::span<const cranwork::CurrencyAmount> amounts, AnalyticsItemType itemType, const std::string& itemId);
  /// Rolls the reward again with the next seed, grants that as a reroll, and tells the bus that the reward was
  /// granted, as its claim did. Taking back the first roll is the caller's business.
  std::vector<cranwork::CurrencyAmount> GrantAgain(const std::shared_ptr<cranwork::Reward>& reward);

 private:
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<ScreenManager> m_screens{this};
  Lifetime m_lifetime;
};

}  // namespace qf::game
