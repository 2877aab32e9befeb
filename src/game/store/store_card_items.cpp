/*
 * Sells cards from the store's slots, one at a time or in bundles, and draws new cards into those
 * slots on a timer or for an advert. A slot works from the card id of its item's reward: an empty
 * id hides the slot, otherwise the buttons are set up first and the card view is painted after
 * them. The counter polls the active store on every frame, and both the timed and the advert draw
 * end in the same RefreshCards. That call changes the store's data first and then has the card
 * widgets of UIStoreScreen read it again.
 */
#include "game/store/store_card_items.h"

#include "base/format.h"
#include "base/log.h"
#include "base/text.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/adverts.h"
#include "game/services/analytics/signals.h"
#include "game/services/asset_service.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/store/store_data.h"
#include "game/store/store_manager.h"
#include "game/store/store_requirements.h"
#include "game/store/store_rewards.h"
#include "game/store/store_signals.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/easy_tween.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {

namespace {
// The bundle's balance check, its charge, its confirmation icon and its analytics record share
// this id, so the currency that is checked is also the one that is taken.
constexpr std::string_view kHardCurrency = "hard_currency";
}  // namespace

void UIStoreCardItem::Describe(Fields& f) {
  UIStoreItem::Describe(f);
  f("m_cardView", m_cardView);
  f("m_buyButtonCurrencyIcon", m_buyButtonCurrencyIcon);
  f("m_buyButtonCurrencyAmountText", m_buyButtonCurrencyAmountText);
  f("m_bundleButton", m_bundleButton);
  f("m_bundleButtonText", m_bundleButtonText);
  f("m_bundleButtonCurrencyIcon", m_bundleButtonCurrencyIcon);
  f("m_bundleButtonCurrencyAmountText", m_bundleButtonCurrencyAmountText);
  f("m_easyTweenGroup", m_easyTweenGroup);
}

void UIStoreCardItem::Setup(std::shared_ptr<StoreItem> storeItem) {
  // A missing item marks the first Setup. The test has to come before the base Setup, which
  // receives the new item; a slot that is set up again for another item then keeps its one
  // subscription and doesn't repaint twice for each event.
  if (!storeItemPtr()) {
    // Any change of currency can change the card's level or progress.
    lifetime() += m_eventManager->Subscribe<cranwork::CurrencyChangedEvent>([this] {
      // A hidden slot or one without a card is left alone, since there is no currency to look up
      // for it.
      if (node().activeSelf() && !CardId().empty()) EventRefreshReward();
    });
  }
  UIStoreItem::Setup(std::move(storeItem));
}

// An empty result means that the slot has no card. A non-empty one also proves that Reward() is
// not null, which SetButtons relies on when it reads the amount without a check of its own.
std::string UIStoreCardItem::CardId() const {
  const auto* reward = storeItem().Reward();
  return reward ? reward->IconId() : std::string();
}

void UIStoreCardItem::RefreshReward() {
  m_bundleSize = m_settingsReader->Get(BUNDLE_CARD_AMOUNT_KEY, 10);
  // A configured size of zero or less falls back to 10, so a bundle can't charge pearls for no
  // cards: a setting of 0 or -5 gives 10, while 25 stays 25.
  if (m_bundleSize <= 0) m_bundleSize = 10;
  m_enabledInEvent = m_settingsReader->Get(BUNDLE_ENABLED_IN_EVENTS_KEY, false);
  if (CardId().empty()) {
    node().SetActive(false);
    return;
  }
  // SetButtons reads m_enabledInEvent and m_bundleSize, so both settings have to be loaded before
  // this call.
  SetButtons();
  EventRefreshReward();
}

void UIStoreCardItem::SetButtons() {
  const auto card = m_currencyManager->GetCurrency(CardId());
  const auto& rarity = card ? card->rarityData() : nullptr;
  const std::string rarityId = rarity ? rarity->id() : std::string();
  // The icon name drops the "rarity_" prefix, while the cost key below keeps the whole id. For a
  // rarity id "rarity_rare" the icon is "icon_goal_card_rare" and the key is
  // "card_bundles_sink_rarity_rare". A card without rarity data leaves the placeholder empty in
  // both.
  const SpriteRef icon = m_assetService->GetIcon(ReplaceAll(Format(BUNDLE_ICON_PATH, rarityId), "rarity_", ""));
  m_buyButtonCurrencyIcon->SetSprite(icon);
  m_buyButtonCurrencyAmountText->SetText(storeItem().Reward()->DisplayableRewardAmount());

  m_bundleCost = m_settingsReader->Get(Format(BUNDLE_SINK_GLOBAL_KEY, rarityId), 18);
  const bool allowed = IsMainGame(m_content.get()) || m_enabledInEvent;
  // The bundle is off unless the settings turn it on, and a cost of zero or less also hides it, so
  // it can't be given away free. Outside the main game m_enabledInEvent has to be set as well.
  const bool on = m_settingsReader->Get(BUNDLE_SINK_ENABLED_KEY, false) && m_bundleCost > 0;
  // Ends the click subscription of the previous refresh before any return below. Without it, each
  // refresh would add a handler and one click would open several confirmation screens.
  m_bundleClick.End();
  const bool shown = allowed && on;
  m_bundleButton->node().SetActive(shown);
  // BundlePurschase can grant a bundle just through a StoreItemCardReward, so the click is
  // connected for that reward type alone.
  if (!shown || !dynamic_cast<const StoreItemCardReward*>(storeItem().Reward())) return;
  m_bundleButtonCurrencyAmountText->SetText(ToText(m_bundleSize));
  m_bundleButtonText->SetText(ToText(m_bundleCost));
  m_bundleButtonCurrencyIcon->SetSprite(icon);
  m_bundleClick += m_bundleButton->onClick().Subscribe([this] { ShowConfirmBundlePurschaseScreen(); });
}

// Repaints the card view and nothing else. Currency events come here directly, so they neither
// read the settings again nor reconnect the bundle button.
void UIStoreCardItem::EventRefreshReward() {
  m_cardView->SetData({.currency = m_currencyManager->GetCurrency(CardId()),
                       .shouldShowInfo = true,
                       .amountWon = "",
                       .color = CardViewColor::IGNORE});
}

void UIStoreCardItem::RefreshRequirement() {
  if (!CardId().empty()) UIStoreItem::RefreshRequirement();
}

// Opens no confirmation of its own, unlike the bundle: the item is consumed directly. RefreshInfo
// follows as soon as Consume returns, whether or not the callback has run by then.
void UIStoreCardItem::ShowConfirmPurchaseScreen() {
  storeItem().Consume(lifetime().Guard([this](bool success) { DoExplosionFeedback(success); }));
  RefreshInfo();
}

void UIStoreCardItem::DoExplosionFeedback(bool success) {
  // The catalogue prices card slots in soft currency, so a failed purchase leads the player to the
  // soft currency bundles.
  if (!success) return ScrollStoreTo(StoreItemCategory::SOFT_CURRENCY_BUNDLE);
  m_explosionService->DoCurrencyExplosion(CardId(), node(), storeItem().Reward()->Amount());
}

void UIStoreCardItem::ShowConfirmBundlePurschaseScreen() {
  // The description takes the cost first and the bundle size second, and the translated text has
  // to number its placeholders in that order. The screen's own explosion is turned off because
  // BundlePurschase plays one after the cards are granted.
  m_screenManager->Open<GenericRewardScreen>(
      {.title = m_i18n->Get("screen.confirm_purchase.title"),
       .description =
           m_i18n->Get("screen.store.category_cards_bundle_confirmation.description", m_bundleCost, m_bundleSize),
       .currencyAmounts = {{CardId(), static_cast<double>(m_bundleSize)}},
       .iconCurrencyId = std::string(kHardCurrency),
       .costText = ToText(m_bundleCost),
       .explodeOnHide = false,
       .onConfirm = lifetime().Guard([this] { BundlePurschase(); }),
       .onCancel = [] {}});
}

void UIStoreCardItem::BundlePurschase() {
  // The balance is checked on confirmation and not when the screen opens, because it can change
  // while the screen is up. A shortfall takes nothing and scrolls to the hard currency bundles.
  if (!m_currencyManager->HasCurrencyAmount(kHardCurrency, m_bundleCost)) {
    ScrollStoreTo(StoreItemCategory::HARD_CURRENCY_BUNDLE);
    return;
  }
  auto* reward = dynamic_cast<StoreItemCardReward*>(storeItem().Reward());
  if (!reward) return;
  // Copied before the grant, so the explosion shows the card that was bought even if the slot's
  // reward changes during the purchase.
  const std::string cardId = CardId();
  // The grant and the charge belong in the same AllOrNothing call. Moving either one out would
  // separate the cards from their payment.
  cranwork::AllOrNothing(*m_currencyManager, {}, [&] {
    reward->Consume(m_bundleSize);
    m_currencyManager->RemoveCurrencyAmount(kHardCurrency, m_bundleCost);
  });
  m_explosionService->DoCurrencyExplosion(cardId, node(), m_bundleSize);
  const auto* requirement = dynamic_cast<const StoreItemCardRequirement*>(&storeItem().Requirement());
  // Reports the pearls that were spent, not the number of cards. The item id is the rarity
  // resource, and stays empty when the requirement is of another type.
  m_signalBus->Fire(OnAnalyticsSinkSignal{{.resourceCurrencyId = std::string(kHardCurrency),
                                           .amount = static_cast<float>(m_bundleCost),
                                           .itemType = AnalyticsItemType::BulkCards,
                                           .itemId = requirement ? requirement->GetRarityResource() : ""}});
}

Button& UIStoreCardItem::BundleButton() const { return *m_bundleButton; }

void UIStoreCardItem::DoAnimation() {
  // The tween group is optional: a slot without one changes its card with no animation.
  if (m_easyTweenGroup) m_easyTweenGroup->Play();
}

void UIStoreRefreshCardsTimeCounter::Describe(Fields& f) {
  f("m_text", m_text);
  f("m_refreshNowText", m_refreshNowText);
  f("m_cardContainer", m_cardContainer);
  f("m_adsImage", m_adsImage);
  f("m_button", m_button);
  f("m_unableToWatchTitleKey", m_unableToWatchTitleKey);
  f("m_failedToWatchDescKey", m_failedToWatchDescKey);
  f("m_noInternetConnectionTitleKey", m_noInternetConnectionTitleKey);
  f("m_noInternetConnectionDescKey", m_noInternetConnectionDescKey);
}

Button& UIStoreRefreshCardsTimeCounter::RefreshButton() const { return m_button->button(); }

void UIStoreRefreshCardsTimeCounter::OnCreated() {
  // Subscribed on creation and not in OnEnabled, so hiding and showing the counter again doesn't
  // stack click handlers.
  lifetime() += m_button->button().onClick().Subscribe([this] { OnButtonClick(); });
}

std::vector<UIStoreCardItem*> UIStoreRefreshCardsTimeCounter::CardItems() const {
  // Searched again on every call, so there is no stored list to keep in step with the container.
  return m_cardContainer->FindAllInChildren<UIStoreCardItem>(Search::All);
}

void UIStoreRefreshCardsTimeCounter::OnEnabled() {
  UpdateRefreshButtonActive();
  // The label and the advert image are chosen here, on enabling. OnButtonClick asks CanSkipAds
  // again, so the click follows the state at that moment even if the label is older.
  const bool skips = m_advertiseManager && m_advertiseManager->CanSkipAds();
  m_adsImage->SetActive(!skips);
  m_refreshNowText->SetText(m_i18n->Get(skips ? "screen.store.category_cards_bundle_confirmation.refresh_card_skip_ad"
                                              : "button.refresh_now"));
}

void UIStoreRefreshCardsTimeCounter::UpdateRefreshButtonActive() {
  // Without adverts there is nothing to pay for an early draw with.
  const auto& store = m_storeManager->ActiveStore();
  m_button->node().SetActive(m_advertiseManager && store && store->HasRefreshAmountLeft());
}

void UIStoreRefreshCardsTimeCounter::OnFrame() {
  const auto& store = m_storeManager->ActiveStore();
  if (!store) return;
  const Millis remaining = store->RemainingTimeToRefreshCards();
  // The free draw starts below zero, not at zero: 0 ms left still waits and -1 ms draws. Passing
  // true restarts the countdown; without that, the time would stay negative and every frame would
  // draw again.
  if (remaining < 0) RefreshCards(true);
  m_text->SetText(ToDisplayableDateTime(remaining, 2, false, false));
}

void UIStoreRefreshCardsTimeCounter::OnButtonClick() {
  if (!m_advertiseManager) return;
  const auto success = lifetime().Guard([this](int) { OnAdSuccessful(); });
  if (m_advertiseManager->CanSkipAds()) {
    // A player who can skip adverts has nothing to load, so the ready test is always true and the
    // reward call gets the same success callback as a watched advert.
    m_button->TryWaitingAnimation([] { return true; }, m_advertiseManager->GetLoadAdsTimeout(),
                                  [this, success] {
                                    m_advertiseManager->SubscriptionSkipVideoReward(*m_content, std::string(kPlacement),
                                                                                    success);
                                  });
    return;
  }
  const auto failure = lifetime().Guard([this](int error) { OnAdFailure(error); });
  // Here the button waits for an advert to be ready, with the load timeout as the limit. Both
  // callbacks are guarded by this component's lifetime, because they can arrive long after the
  // click.
  m_button->TryWaitingAnimation([this] { return m_advertiseManager->IsAdReady(); },
                                m_advertiseManager->GetLoadAdsTimeout(),
                                [this, success, failure] {
                                  m_advertiseManager->ShowAd(*m_content, std::string(kPlacement), success, failure);
                                  m_button->ResetTweenerRoutiner();
                                });
}

// An advert ends later than it began: by then there may be no store to take the draw from.
void UIStoreRefreshCardsTimeCounter::OnAdSuccessful() {
  // The count goes down before RefreshCards, which ends by updating the button. With one refresh
  // left, the count is then 0 at that check and the button disappears; in the other order it would
  // stay visible.
  if (const auto& store = m_storeManager->ActiveStore()) store->DecreaseRefreshAmount();
  RefreshCards(false);
  m_signalBus->Fire(OnCardRefreshButtonUsedSignal{m_content.get()});
}

void UIStoreRefreshCardsTimeCounter::OnAdFailure(int error) {
  // Being offline costs nothing: this branch returns before the signal and before the refresh
  // count is lowered.
  if (error == IAdvertiseManager::kNoInternetError) {
    m_screenManager->Open<GenericScreen>(
        {.title = m_noInternetConnectionTitleKey, .description = m_noInternetConnectionDescKey});
    return;
  }
  // Any other failure still grants the draw.
  m_signalBus->Fire(OnCardRefreshButtonUsedSignal{m_content.get()});
  if (const auto& store = m_storeManager->ActiveStore()) store->DecreaseRefreshAmount();
  // The refresh is already counted when this screen opens, but the draw itself waits for the
  // player to confirm.
  m_screenManager->Open<GenericScreen>({.title = m_unableToWatchTitleKey,
                                        .description = m_failedToWatchDescKey,
                                        .onConfirm = lifetime().Guard([this] { RefreshCards(false); })});
}

void UIStoreRefreshCardsTimeCounter::RefreshCards(bool resetTime) {
  const auto& activeStore = m_storeManager->ActiveStore();
  // Without a store the update hides the button, so a click can't lead here again.
  if (!activeStore) return UpdateRefreshButtonActive();
  for (auto* card : CardItems()) card->DoAnimation();
  // The draw has to come before the RefreshInfo calls below, or the widgets would show the old
  // cards. The button is updated ahead of the screen lookup so that the early returns don't leave
  // it outdated.
  activeStore->RefreshCards(resetTime);
  UpdateRefreshButtonActive();
  auto* store = m_screenManager->TryGetScreen<UIStoreScreen>();
  if (!store) return LogWarning("UIStoreScreen not found!");
  const auto found = store->StoreItens().find(StoreItemCategory::CARD);
  if (found == store->StoreItens().end())
    return LogWarning("No items found for category '{0}!", NameOf(StoreItemCategory::CARD));
  for (const auto& widget : found->second) {
    // Goes through the screen's widgets and not CardItems, so that price and requirement are
    // refreshed together with the card.
    if (widget) widget->RefreshInfo();
  }
}

}  // namespace qf::game
