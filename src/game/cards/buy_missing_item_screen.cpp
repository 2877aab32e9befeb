/*
 * Works out what an upgrade still lacks, prices it in hard currency and sells it in one purchase.
 * MissingItemsOffer::Show builds the controller, whose constructor lists the missing amounts, and
 * opens the screen if something is missing and each missing card has a price. The screen keeps the
 * total that it shows and charges that same number on a tap. A player who cannot afford it is led
 * to the store's hard currency packs instead. The caller's callback runs last, after the purchase
 * and once the screen is told to hide.
 */
#include "game/cards/buy_missing_item_screen.h"

#include <cmath>
#include <vector>

#include "base/text.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/tween.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/model/currencies.h"
#include "game/services/analytics/signals.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/routiner.h"
#include "game/store/store_data.h"
#include "game/store/store_manager.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

constexpr float kScrollSeconds = 1.5f;
// A share of the list's normalized height, added to the target position.
constexpr float kOvershoot = 0.4f;
/// A card's missing copies cost this much of their price in the store.
constexpr double kQuarter = 0.25;

}  // namespace

BuyMissingItemScreenController::BuyMissingItemScreenController(Container& container, Data data)
    : ScreenController(container, std::move(data)) {
  // Reads data() and not the parameter, which has been moved from by now.
  CalculateMissingItems();
}

// Starts from scratch, so it can be called again after balances change. Amounts are rounded up to
// whole units: 10 required and 7.4 owned lacks 2.6 and is listed as 3. Requirements whose currency
// is not found are skipped.
void BuyMissingItemScreenController::CalculateMissingItems() {
  m_missingItems.clear();
  m_currency.reset();
  for (const cranwork::UpgradeRequirement& requirement : data().requirements) {
    auto currency = m_currencyManager->GetCurrency(requirement._requirementId);
    if (!currency) continue;
    const double missing = std::ceil(requirement._requiredAmount - currency->Get());
    // Comes before the push below, which moves the pointer away.
    if (auto card = std::dynamic_pointer_cast<cranwork::UpgradeableCurrency>(currency)) m_currency = std::move(card);
    if (missing > 0) m_missingItems.push_back({std::move(currency), missing});
  }
}

// Null both when the rarity has no data and when its data is not of the store's priced kind;
// IsPriced and CalculateTotalCost rely on that.
std::shared_ptr<OrvikRarityData> BuyMissingItemScreenController::RarityOf(const cranwork::Currency& card) const {
  const std::string& rarityId = card.currencyData()._rarityId;
  if (!m_staticDataManager->HasData<cranwork::RarityData>(rarityId)) return nullptr;
  return std::dynamic_pointer_cast<OrvikRarityData>(m_staticDataManager->GetData<cranwork::RarityData>(rarityId));
}

StoreSavedData* BuyMissingItemScreenController::StoreCounts() const {
  const auto* store = m_storeManager ? m_storeManager->ActiveStore().get() : nullptr;
  return store ? &store->storeSavedData() : nullptr;
}

// Only cards need a rarity; soft currency passes. An empty list also counts as priced, which is
// why the offer tests for emptiness separately. Ask this before trusting the total, since
// CalculateTotalCost leaves out a card without a rarity.
bool BuyMissingItemScreenController::IsPriced() const {
  return std::ranges::all_of(m_missingItems, [this](const MissingItem& item) {
    return !dynamic_cast<const cranwork::UpgradeableCurrency*>(item.currency.get()) || RarityOf(*item.currency);
  });
}

// The bracket is the sum of all counts from `bought` to `after`, both included. With 2 bought, 3
// cards, a base of 10 and an increment of 2, `after` is 5 and the bracket is 15 - 1 = 14, which is
// 2 + 3 + 4 + 5. The price is 10 * 3 + 2 * 14 = 58.
double CardsPrice(double cards, double bought, const OrvikRarityData& rarity) {
  if (cards <= 0) return 0;
  // The increments run over one count more than the copies sold: that is the price that players know.
  const double after = bought + cards;
  return rarity._baseCost * cards + rarity._incrementalCost * (after * (after + 1) / 2 - bought * (bought - 1) / 2);
}

// Smallest means lowest price here. Packs with no amount or no price are passed over, which also
// keeps the division below from dividing by zero. Of 100 for 10 and 1000 for 80, the first is
// chosen and the rate is 0.1.
double PearlsPerAcorn(const std::vector<StoreSoftCurrencyBundle>& packs) {
  const StoreSoftCurrencyBundle* smallest = nullptr;
  for (const StoreSoftCurrencyBundle& pack : packs) {
    if (pack._amount > 0 && pack._price > 0 && (!smallest || pack._price < smallest->_price)) smallest = &pack;
  }
  return smallest ? smallest->_price / smallest->_amount : kQuarter;
}

// Cards worth 58 in the store and 30 soft currency at 0.1 give 14.5 + 3 = 17.5, so the price is
// 18. Rounding each part by itself could charge more.
double MissingItemsPrice(double cardsPrice, double softCurrency, double pearlsPerAcorn) {
  // Rounded a hair down first, so that a sum of binary fractions that should be whole is not taken for more.
  return std::ceil(kQuarter * cardsPrice + softCurrency * pearlsPerAcorn - 1e-9);
}

// Each card is priced on its own, as the store would sell it, and the soft currency as the store's smallest pack;
// the rounding is taken once.
double BuyMissingItemScreenController::CalculateTotalCost() const {
  double softCurrency = 0;
  double cardPart = 0;
  for (const MissingItem& item : m_missingItems) {
    if (!dynamic_cast<const cranwork::UpgradeableCurrency*>(item.currency.get())) {
      softCurrency += item.amount;
    } else if (const auto rarity = RarityOf(*item.currency)) {
      // Without a store the count starts at 0, and the soft currency rate below falls back to a
      // quarter.
      const StoreSavedData* counts = StoreCounts();
      cardPart +=
          CardsPrice(item.amount, counts ? counts->GetCardBoughtCount(item.currency->staticDataId()) : 0, *rarity);
    }
  }
  const auto* store = m_storeManager ? m_storeManager->ActiveStore().get() : nullptr;
  return MissingItemsPrice(cardPart, softCurrency,
                           store ? PearlsPerAcorn(store->storeData()._softCurrencyBundles) : kQuarter);
}

// Does not compare the price with the balance; OnBuyButtonClick does that first. The price is
// handed in and not worked out again, because the bought counts rise in here and would change it.
void BuyMissingItemScreenController::Buy(double price) {
  // The copies and their price land together, or not at all; they are reported once they stand.
  StoreSavedData* counts = StoreCounts();
  const auto hard = m_currencyService->HardCurrency();
  // Filled inside the transaction but fired after it, so that listeners hear of the items once the
  // balances are final.
  std::vector<OnAnalyticsSourceSignal> sources;
  cranwork::AllOrNothing(*m_currencyManager, {counts}, [&] {
    for (const auto& [currency, amount] : m_missingItems) {
      m_currencyManager->AddCurrencyAmount(currency->staticDataId(), amount);
      std::string itemId;
      if (dynamic_cast<const cranwork::UpgradeableCurrency*>(currency.get())) {
        if (counts) counts->IncreaseCardBoughtCount(currency->staticDataId(), amount);
        // A rarity id of "rarity_epic" is reported as "epic_card".
        itemId = ReplaceAll(currency->currencyData()._rarityId, "rarity_", "") + "_card";
      } else {
        itemId = GetResourceFromCurrencyData(currency->currencyData());
      }
      sources.push_back(OnAnalyticsSourceSignal{
          {currency->staticDataId(), static_cast<float>(amount), AnalyticsItemType::BuyMissingItem, itemId}});
    }
    hard->Remove(price);
  });
  SignalBus& bus = container().Resolve<SignalBus>();
  for (const OnAnalyticsSourceSignal& source : sources) bus.Fire(source);
  bus.Fire(OnAnalyticsSinkSignal{{hard->staticDataId(), static_cast<float>(price), AnalyticsItemType::BuyMissingItem,
                                  GetResourceFromCurrencyData(hard->currencyData())}});
}

void BuyMissingItemScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_cardRequirementView", m_cardRequirementView);
  f("m_currencyRequirementView", m_currencyRequirementView);
  f("m_cardAmount", m_cardAmount);
  f("m_cardAmountText", m_cardAmountText);
  f("m_currencyAmount", m_currencyAmount);
  f("m_currencyAmountText", m_currencyAmountText);
  f("m_currencyIcon", m_currencyIcon);
  f("m_buyButton", m_buyButton);
  f("m_buyButtonText", m_buyButtonText);
  f("m_buyButtonSound", m_buyButtonSound);
}

void BuyMissingItemScreen::PlayBuyButtonSound() { m_audioManager->PostEvent(m_buyButtonSound); }

void BuyMissingItemScreen::OnInit() {
  OnClick(m_buyButton, [this] {
    PlayBuyButtonSound();
    OnBuyButtonClick();
  });
}

// Pointers into the controller's list, good until CalculateMissingItems runs again. If several
// cards or several other currencies are missing, the last of each kind is shown, while the total
// still covers them all.
void BuyMissingItemScreen::Populate() {
  const BuyMissingItemScreenController::MissingItem* card = nullptr;
  const BuyMissingItemScreenController::MissingItem* currency = nullptr;
  for (const auto& item : controller().MissingItems()) {
    (dynamic_cast<const cranwork::UpgradeableCurrency*>(item.currency.get()) ? card : currency) = &item;
  }
  m_cardRequirementView->node().SetActive(card != nullptr);
  m_cardAmount->SetActive(card != nullptr);
  if (card) {
    m_cardRequirementView->SetData({.currency = card->currency, .shouldShowInfo = true});
    m_cardAmountText->SetText(ToDisplayableString(card->amount, true));
  }
  m_currencyRequirementView->node().SetActive(currency != nullptr);
  m_currencyAmount->SetActive(currency != nullptr);
  if (currency) {
    m_currencyRequirementView->SetData({.currency = currency->currency});
    m_currencyAmountText->SetText(ToDisplayableStringCeil(currency->amount));
    m_currencyIcon->SetSprite(m_assetService->GetCurrencySprite(m_currencyService->SoftCurrency()->currencyData()));
  }
  // Kept in a member so that the tap charges exactly the number on the button.
  m_totalCost = controller().CalculateTotalCost();
  m_buyButtonText->SetText(ToDisplayableString(m_totalCost, true));
}

void BuyMissingItemScreen::OnBuyButtonClick() {
  // A balance equal to the price is enough.
  if (m_totalCost > m_currencyService->HardCurrency()->Get()) return GoToHardCurrencyPacks();
  controller().Buy(m_totalCost);
  // The callback may open another screen, or this one again.
  const Action callback = controller().Callback();
  Hide();
  CallIfSet(callback);
}

// The player is only told that the balance is too low if the store screen is absent, its tab is
// locked or it has no section for the packs. These tests come before any screen is hidden, so in
// that case the offer stays open.
void BuyMissingItemScreen::GoToHardCurrencyPacks() {
  auto* store = m_screens->TryGetScreen<UIStoreScreen>();
  if (!store || m_menuButtons->IsButtonLocked(MenuTab::STORE) ||
      !store->GetCategoryContainerTransform(StoreItemCategory::HARD_CURRENCY_BUNDLE)) {
    m_floatingTexts->Create({m_i18n->Get("screen.buy_missing_item.not_enough")});
    return;
  }
  m_screens->HideAllScreens();
  m_menuButtons->ShopButton()->Click();
  // Once the tab has been laid out, the list overshoots the packs and settles on them.
  m_routiner->DoRoutine([](Handle<UIStoreScreen> screen) -> Routine {
    // The screen arrives as a parameter and not as a capture: a coroutine copies its parameters
    // into its frame, whereas captures would go with the temporary lambda. The handle is tested
    // again after the wait, as the screen may be gone by then.
    co_await EndOfFrame();
    const Node* packs =
        screen ? screen->GetCategoryContainerTransform(StoreItemCategory::HARD_CURRENCY_BUNDLE) : nullptr;
    if (!packs) co_return;
    ScrollView* list = &screen->ScrollRect();
    // Clamped to the scrollable range, so the list comes to rest within its ends. For a target of
    // 0.7 it is first set to 1.1 and then eased back over kScrollSeconds.
    const float target = std::clamp(list->PositionCentering(*packs).y, 0.0f, 1.0f);
    list->SetVerticalNormalizedPosition(target + kOvershoot);
    screen->app()
        .tweens()
        .To(
            list->whileEnabled(), [list] { return list->verticalNormalizedPosition(); },
            [list](float position) { list->SetVerticalNormalizedPosition(position); }, target, kScrollSeconds)
        .SetEase(Ease::OutBack);
  }(Handle<UIStoreScreen>(store)));
  Hide();
}

// Does nothing for a card without a next level's requirements. The controller is made before the
// screen is shown, since its constructor finds out whether there is anything to sell.
void MissingItemsOffer::Show(const cranwork::UpgradeableCurrency& card, Action onBought) {
  const auto* requirements = card.GetNextUpgradeRequirement();
  if (!requirements) return;
  auto& screen = m_screens->GetScreen<BuyMissingItemScreen>();
  auto controller = container().Make<BuyMissingItemScreenController>(
      BuyMissingItemData{.requirements = *requirements, .callback = std::move(onBought)});
  // Nothing is missing, or a card has no price.
  if (controller->MissingItems().empty() || !controller->IsPriced()) {
    m_floatingTexts->Create({m_i18n->Get("screen.upgrade_collector.not_enough_currency")});
    return;
  }
  screen.Show(std::move(controller));
}

}  // namespace qf::game
