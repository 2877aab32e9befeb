/*
 * Makes the store's screens and widgets known to the engine: one function adds their types to a
 * component registry, the other binds the main store screen to its menu tab in a container.
 */
#include "game/store/screens_module.h"

#include "engine/inject/container.h"
#include "game/hud/tabs.h"
#include "game/store/confirm_purchase_screens.h"
#include "game/store/special_offer_screens.h"
#include "game/store/store_banners.h"
#include "game/store/store_card_items.h"
#include "game/store/store_items.h"
#include "game/store/store_trunk_items.h"
#include "game/store/subscription_screen.h"
#include "game/store/trade_manager.h"
#include "game/store/ui_gacha_probabilities_screen.h"
#include "game/store/ui_store_screen.h"

namespace qf::game {

// Registration alone opens nothing and touches no container, which is why a new widget type is
// added here while a new tab binding belongs in `InstallStoreScreens`.
void AddStoreScreenComponents(ComponentRegistry& types) {
  types.Add<UIStoreScreen, ItemContainer, UIStoreButton>();
  types.Add<UIStoreCurrencyItem, UIStoreHardCurrencyItem, UIStoreTimeSkipItem, UIStorePiggyBankItem, RewardItem,
            PiggyBankInfoScreen>();
  types.Add<UIStoreCardItem, UIStoreRefreshCardsTimeCounter>();
  types.Add<UIStoreGachaItemInfo, UIStoreGachaItem, UIStoreTimedGachaItem>();
  types.Add<UIStoreBestBuyItem, UIStoreSubscriptionDealItem, UIStoreSubscriptionItem>();
  types.Add<ConfirmSoftCurrencyPurchaseScreen, ConfirmTimeSkipPurchaseScreen, ConfirmGachaPurchaseScreen>();
  types.Add<UIGachaProbabilitiesScreen, ProbabilityItem>();
  types.Add<SubscriptionScreen, TradeManager>();
  types.Add<SpecialOfferPanel, SpecialOfferContainerScreen, SpecialOfferRewardScreen, UISpecialOfferButton,
            SpecialOfferInstantiator>();
}

// Of the types registered above, `UIStoreScreen` alone gets a tab; the others, such as
// `SubscriptionScreen`, are not bound here.
void InstallStoreScreens(Container& container) { BindTabScreen<UIStoreScreen>(container, MenuTab::STORE); }

}  // namespace qf::game
