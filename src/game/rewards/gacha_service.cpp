/*
 * Grants rolled currencies and puts up the trunk screen that reveals them. Granting and showing
 * are separate steps: AddGachaRewards and GrantAgain roll, pass the amounts through Grant and
 * return them, while ShowTrunk displays a roll that it takes as already granted. The constructor's
 * subscription feeds opened timer trunks straight into ShowTrunk.
 */
#include "game/rewards/gacha_service.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/grant_reward_event.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/inject/signal_bus.h"
#include "game/model/timer_trunk_action.h"
#include "game/rewards/ui_gacha_screen.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {

GachaService::GachaService(Container& container) : Injectable(container) {
  // The lambda captures this, so the subscription must end with the service. m_lifetime is the
  // last member and so is destroyed first, while the injected ones still stand.
  m_lifetime += m_signalBus->Subscribe<OnTimerTrunkOpenedSignal>([this](const OnTimerTrunkOpenedSignal& opened) {
    ShowTrunk({OnTimerTrunkOpenedSignal::TIMED_GACHA, opened.rewardResults, opened.reward, /*canReroll=*/false});
  });
}

void GachaService::ShowTrunk(GachaScreenData roll, ScreenCallbacks callbacks) {
  if (roll.currenciesGiven.empty()) {
    CallIfSet(callbacks.onAfterShow);
    CallIfSet(roll.onFinish);
    CallIfSet(callbacks.onAfterHide);
  } else {
    m_screens->Open<UIGachaScreen>(std::move(roll), std::move(callbacks));
  }
}

std::vector<cranwork::CurrencyAmount> GachaService::AddGachaRewards(const std::string& gachaId,
                                                                    AnalyticsItemType itemType,
                                                                    const std::string& itemId) {
  const auto reward = m_rewardManager->GetReward(gachaId);
  // An unknown id grants nothing. Its empty answer makes ShowTrunk run the callbacks without a
  // screen.
  if (!reward) return {};
  auto amounts = reward->CalculateRewards(0);
  Grant(amounts, itemType, itemId);
  return amounts;
}

void GachaService::Grant(std::span<const cranwork::CurrencyAmount> amounts, AnalyticsItemType itemType,
                         const std::string& itemId) {
  for (const auto& [id, amount] : amounts) {
    m_currencyManager->AddCurrencyAmount(id, amount);
    // Only the report is narrowed to float; the balance gets the amount unconverted.
    m_signalBus->Fire(OnAnalyticsSourceSignal{{id, static_cast<float>(amount), itemType, itemId}});
  }
}

std::vector<cranwork::CurrencyAmount> GachaService::GrantAgain(const std::shared_ptr<cranwork::Reward>& reward) {
  auto amounts = reward->CalculateRewards(m_rewardManager->NextSeed());
  Grant(amounts, AnalyticsItemType::GachaReroll, "");
  m_eventManager->SendFor<cranwork::RewardGrantedEvent>(reward, [&](cranwork::RewardGrantedEvent& event) {
    event.entity = reward;
    event.currencyRewarded = amounts;
  });
  return amounts;
}

}  // namespace qf::game
