/*
 * Fills the store's best-buy banner and its two subscription banners, and starts their purchases.
 * Setup and SetSubscription may be called again with new data: the first call wires the buttons,
 * and later ones only refill the contents. The click handlers read the stored offer or product id
 * at the click, so they follow the latest call. SubscriptionBanner holds the id, the wiring and
 * the purchase for both subscription banners, and Store must run before the price is looked up by
 * that id.
 */
#include "game/store/store_banners.h"

#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "base/text.h"
#include "cranwork/economy/base_collector.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/motion/skeleton_visual.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/model/collectors.h"
#include "game/services/asset_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/named_settings.h"
#include "game/services/settings_manager.h"
#include "game/services/skelda.h"
#include "game/services/string_extensions.h"
#include "game/store/purchase_service.h"
#include "game/store/special_offer.h"
#include "game/store/store_data.h"
#include "game/store/store_manager.h"
#include "game/store/store_rewards.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/world/collector_panel.h"
#include "game/world/vip_collector.h"

namespace qf::game {

void UIStoreBestBuyItem::Describe(Fields& f) {
  f("m_rewardIcon", m_rewardIcon);
  f("m_rewardText", m_rewardText);
  f("m_promiseText", m_promiseText);
  f("m_priceText", m_priceText);
  f("m_buyButton", m_buyButton);
  f("m_characterAvatar", m_characterAvatar);
}

void UIStoreBestBuyItem::Setup(std::shared_ptr<ISpecialOffer> offer) {
  m_specialOffer = std::move(offer);
  // The exchange returns the old flag, so only the first call subscribes; otherwise each refill
  // would add one more purchase per click.
  if (!std::exchange(m_isWired, true)) lifetime() += m_buyButton->onClick().Subscribe([this] { Buy(); });

  const auto& rewardIds = m_specialOffer->rewardIds();
  // Only the first reward decides the picture, as only the first rolled amount decides the text.
  const auto reward = rewardIds.empty() ? nullptr : m_rewardManager->GetReward(rewardIds.front());
  // The offer's own roll, which its purchase grants.
  const auto amounts = m_specialOffer->RolledRewards();
  const double amount = amounts.empty() ? 0 : amounts.front().currencyAmount;
  // An offer without rolled rewards has the amount 0 and shows no text, not "x0".
  m_rewardText->SetText(amount > 0 ? "x" + ToText(amount) : "");
  if (m_promiseText) {
    // Only this offer type has the badge data; another kind leaves the promise empty and its node
    // hidden. The class keyword makes the name mean the type even where a member of the same name
    // hides it.
    const auto* own = dynamic_cast<const class SpecialOffer*>(m_specialOffer.get());
    const std::string promise = own ? OfferBadgeText(own->specialOfferData(), *m_i18n) : std::string();
    m_promiseText->node().SetActive(!promise.empty());
    m_promiseText->SetText(promise);
  }
  const auto& product = m_specialOffer->IAPProduct();
  m_priceText->SetText(product ? m_purchaseService->GetProductLocalizedPrice(product->Id()) : "-");
  // Only a plain currency reward names a currency to draw; for other kinds the icon stays as it
  // was.
  if (const auto* plain = reward ? dynamic_cast<const cranwork::CurrencyRewardData*>(&reward->rewardData()) : nullptr) {
    ShowRewardPicture(plain->_currencyId);
  }
  ShowCharacter();
}

void UIStoreBestBuyItem::ShowRewardPicture(const std::string& currencyId) {
  std::string picture;
  if (Contains(currencyId, "soft_currency")) {
    // A stage may have no store, which is logged where the store is looked for.
    const auto& store = m_storeManager->ActiveStore();
    const auto* bundles = store ? &store->storeData()._softCurrencyBundles : nullptr;
    // Takes the second bundle's picture, so at least two are needed: with three bundles it is the
    // one at index 1, with one bundle or no store it is the fixed name.
    picture = bundles && bundles->size() >= 2 ? (*bundles)[1]._resource : "store_pack_soft_2";
  } else if (Contains(currencyId, "hard_currency")) {
    picture = "store_pack_hard_4";
  }
  // A currency of neither kind leaves the name empty, which clears the icon.
  m_rewardIcon->SetSprite(picture.empty() ? nullptr : m_assetService->GetStoreItemSprite(picture));
}

void UIStoreBestBuyItem::ShowCharacter() {
  const auto character = m_staticDataManager->GetData<cranwork::CharacterData>(m_specialOffer->associatedCharacterId());
  const std::string cardId = character ? GetActiveUpgradeableCurrencyId(*character) : std::string();
  const auto card = cardId.empty() ? nullptr : m_currencyManager->GetCurrency(cardId);
  // The same card again changes nothing, so a refill doesn't rebuild the figure or restart its
  // animation. An offer without a character or a known card also keeps the figure that stands
  // there.
  if (!card || cardId == m_previousUgradeableCurrencyBestDeal) return;
  ShowCharacterFigure(*m_assetService, *card, *m_characterAvatar, 1);
  // The figure may have no skeleton, and then there is nothing to animate.
  if (auto* figure = m_characterAvatar->node().FindInChildren<SkeletonVisual>()) {
    // The part before the first dot, "a" for "a.b", used only in the log messages.
    const std::string actor = Split(GetCharacterPlotPointResource(*card), '.').front();
    if (!figure->SetAnimation("happy", true)) {
      LogError("Couldn't find skelda happy animation for the character '{0}'", actor);
      // Tried only when "happy" can't be set; if this fails as well, the figure stays up and the
      // failure is logged.
      if (!figure->SetAnimation(DEFAULT_FALLBACK_ANIMATION, true)) {
        LogError("Couldn't find skelda neutral animation for the character '{0}'", actor);
      }
    }
  }
  m_previousUgradeableCurrencyBestDeal = cardId;
}

void UIStoreBestBuyItem::Buy() {
  if (!m_specialOffer) return;
  // The offer's static data id is also its product id in the store. The guard ties the answer to
  // the banner's lifetime.
  m_storeManager->BuyProduct(m_specialOffer->staticDataId(),
                             lifetime().Guard([this](bool success) { DoExplosionFeedback(success); }), true);
}

void UIStoreBestBuyItem::DoExplosionFeedback(bool success) {
  if (!success) {
    m_floatingTexts->Create({m_i18n->Get("floating_text.purchase_failed")});
    return;
  }
  // The amounts come from the store item's reward, not from the text that Setup wrote. Without an
  // in-app purchase reward there is no explosion, although the purchase has succeeded.
  const auto item = m_storeManager->GetProduct(m_specialOffer->staticDataId());
  const auto* reward = item ? dynamic_cast<const StoreItemIAPReward*>(item->Reward()) : nullptr;
  if (!reward) return;
  for (const auto& [id, amount] : reward->Rewards()) {
    m_explosionService->DoCurrencyExplosion(id, m_buyButton->node(), amount);
  }
}

void SubscriptionBanner::Store(std::string productId) {
  m_productId = std::move(productId);
  LogInfo("[SetSubscription] Subscription Product Id: {0}", m_productId);
}

// A missing button is skipped. Several buttons may be wired, and all of them buy the same stored
// product.
void SubscriptionBanner::Wire(const Handle<Button>& button) {
  if (button) lifetime() += button->onClick().Subscribe([this] { Buy(); });
}

void SubscriptionBanner::Buy() { m_storeManager->OfferSubscription(m_productId); }

void UIStoreSubscriptionDealItem::Describe(Fields& f) {
  f("m_character", m_character);
  f("m_buyButton", m_buyButton);
  f("m_descriptionText", m_descriptionText);
  f("m_buttonText", m_buttonText);
}

void UIStoreSubscriptionDealItem::SetSubscription(std::string productId, const CollectorPanel& vipCollector) {
  if (!std::exchange(m_isWired, true)) Wire(m_buyButton);
  // Before the price lookup below, which reads the id stored here.
  Store(std::move(productId));
  m_descriptionText->SetText(m_i18n->Get(DESCRIPTION_KEY, ""));
  // The purchase service picks the text by the offer's current subscription period, and the price
  // fills it in.
  m_buttonText->SetText(m_i18n->Get(m_purchaseService->GetCurrentOfferSubscriptionPeriodI18NKey(),
                                    m_purchaseService->GetProductLocalizedPrice(m_productId)));
  m_character->SetSprite(m_assetService->GetVipCollectorUISprite(vipCollector.Resource()));
}

void UIStoreSubscriptionItem::Describe(Fields& f) {
  f("m_saleBadge", m_saleBadge);
  f("m_saleBadgeText", m_saleBadgeText);
  f("m_subscribeBannerButton", m_subscribeBannerButton);
  f("m_subscribeButton", m_subscribeButton);
  f("m_description", m_description);
  f("m_character", m_character);
}

// Whole cycles in the period, plus one: a period of 100 and a cycle of 30 give 3.33 + 1, so 4. A
// cycle of zero gives 1 and avoids the division.
double UIStoreSubscriptionItem::Cycles(double periodSeconds, double cycleSeconds) {
  return cycleSeconds > 0 ? std::floor(periodSeconds / cycleSeconds + 1) : 1;
}

void UIStoreSubscriptionItem::SetSubscription(std::string productId, const CollectorPanel& vipCollector) {
  // The banner and its button both start the purchase, each wired once.
  if (!std::exchange(m_isWired, true)) {
    Wire(m_subscribeBannerButton);
    Wire(m_subscribeButton);
  }
  Store(std::move(productId));
  const auto* product = m_purchaseService->GetProduct(m_productId);
  const double periodSeconds =
      product ? static_cast<double>(TimeSpanFromISO8601(product->metadata.subscriptionPeriod)) / 1000 : 0;
  double payout = 0;
  if (const auto& collector = vipCollector.CollectorEntity()) {
    const double cycleSeconds = static_cast<double>(collector->baseCollectorBalanceData().baseDuration()) / 1000;
    // A payout of 50 with a period of 604,800 seconds and a cycle of 86,400 makes 8 cycles, so
    // 400. Without a collector the payout stays 0.
    payout = collector->payout() * Cycles(periodSeconds, cycleSeconds);
  }
  const int discount = GetSubscriptionDiscountAmount(m_settingsReader.get());
  // Set both ways, so that a discount which has gone since the last call takes its badge with it.
  m_saleBadge->SetActive(discount > 0);
  if (discount > 0) m_saleBadgeText->SetText(m_i18n->Get("screen.store.subscription_banner.badge.text", discount));
  m_description->SetText(m_i18n->Get(MID_SUBSCRIPTION_BANNER_TEXT, ToDisplayableStringFloor(std::floor(payout)), "",
                                     m_purchaseService->GetProductLocalizedPrice(m_productId)));
  m_character->SetSprite(m_assetService->GetVipCollectorUISprite(vipCollector.Resource()));
  // Activated last, once everything on the banner is filled in.
  node().SetActive(true);
}

}  // namespace qf::game
