/*
 * Draws the items on sale as widgets and carries a click through to the purchase. `Setup` stores
 * the item, and the shared refresh then runs the reward and price steps, which a kind of widget
 * can override. A click on a buy button leads to `ShowConfirmPurchaseScreen`, where a kind buys at
 * once or asks first; the result comes back through a callback bound to the widget's lifetime.
 * Time skips and the piggy bank look at the current state again at the click, since it may have
 * moved on since the last drawing.
 */
#include "game/store/store_items.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/text.h"
#include "cranwork/economy/currency_manager.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/model/currencies.h"
#include "game/model/time_skip.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/store/confirm_purchase_screens.h"
#include "game/store/store_manager.h"
#include "game/store/store_rewards.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {

namespace {
constexpr float kScrollSeconds = 0.33f;
}

void UIStoreItem::Describe(Fields& f) {
  f("m_rewardIconImage", m_rewardIconImage);
  f("m_rewardNameText", m_rewardNameText);
  f("m_requirementIconImage", m_requirementIconImage);
  f("m_requirementAmountText", m_requirementAmountText);
  f("m_buyButton", m_buyButton);
  f("m_soundEvent", m_soundEvent);
}

// Can be called again to show another item: the item is replaced and redrawn, while the click
// stays subscribed once. A second subscription would open two confirmations for one click.
void UIStoreItem::Setup(std::shared_ptr<StoreItem> storeItem) {
  m_storeItem = std::move(storeItem);
  // Wired here rather than when created: the store fills its widgets while they are still switched off.
  if (!std::exchange(m_isWired, true) && m_buyButton) {
    lifetime() += m_buyButton->onClick().Subscribe([this] { OnBuyButtonClick(); });
  }
  RefreshInfo();
}

Button& UIStoreItem::BuyButton() const { return *m_buyButton; }

void UIStoreItem::RefreshInfo() {
  node().SetActive(true);
  RefreshReward();
  RefreshRequirement();
}

void UIStoreItem::SetFree() {
  m_storeItem->Requirement().SetFree();
  RefreshRequirement();
}

void UIStoreItem::RefreshReward() {
  const auto* reward = m_storeItem->Reward();
  if (!reward) return;
  // The sprite is fetched only when the id changes, so a refresh that merely updates texts does
  // not load it again. A new picture under the same id would not show.
  if (const auto id = reward->IconId(); id != m_prevRewardIconId) {
    m_prevRewardIconId = id;
    SetRewardIcon(reward->DisplayableRewardIcon());
  }
  if (m_rewardNameText) m_rewardNameText->SetText(reward->DisplayableRewardName());
}

void UIStoreItem::SetRewardIcon(const SpriteRef& sprite) {
  if (m_rewardIconImage) m_rewardIconImage->SetSprite(sprite);
}

void UIStoreItem::RefreshRequirement() {
  const auto& requirement = m_storeItem->Requirement();
  if (const auto id = requirement.IconId(); id != m_prevRequirementIconId) {
    m_prevRequirementIconId = id;
    if (m_requirementIconImage) {
      const SpriteRef icon = requirement.DisplayableIcon();
      m_requirementIconImage->SetSprite(icon);
      // A price in money has no icon; the image is switched off rather than left with the sprite
      // of the item shown before.
      m_requirementIconImage->node().SetActive(icon != nullptr);
    }
  }
  if (m_requirementAmountText) m_requirementAmountText->SetText(requirement.GetDisplayablePrice());
}

void UIStoreItem::OnBuyButtonClick() {
  ShowConfirmPurchaseScreen();
  PlaySound();
}

void UIStoreItem::PlaySound() {
  if (!m_soundEvent.empty()) m_audioManager->PostEvent(m_soundEvent);
}

void UIStoreItem::ScrollStoreTo(StoreItemCategory category) const {
  if (auto* store = node().FindInParents<UIStoreScreen>()) store->ScrollToCategory(category, kScrollSeconds);
}

// The answer may come after the widget is gone, so it is guarded by the widget's lifetime. Not
// bought is taken as too little hard currency, and the store scrolls to where that is sold.
void UIStoreItem::ConsumeOrScrollToHardCurrency() {
  storeItem().Consume(lifetime().Guard([this](bool bought) {
    if (!bought) ScrollStoreTo(StoreItemCategory::HARD_CURRENCY_BUNDLE);
  }));
}

void UIStoreItem::SayPurchaseFailed() { m_floatingTexts->Create({m_i18n->Get("floating_text.purchase_failed")}); }

void UIStoreCurrencyItem::Describe(Fields& f) {
  UIStoreItem::Describe(f);
  f("m_rewardAmountText", m_rewardAmountText);
}

void UIStoreCurrencyItem::RefreshReward() {
  UIStoreItem::RefreshReward();
  m_rewardAmountText->SetText(storeItem().Reward()->DisplayableRewardAmount());
}

// A hard currency bundle goes straight to the purchase, without a confirmation of the game's own.
// Other items open a confirmation first and buy from its `onConfirm`; both ways end in the same
// feedback.
void UIStoreCurrencyItem::ShowConfirmPurchaseScreen() {
  const auto feedback = lifetime().Guard([this](bool success) { DoExplosionFeedback(success); });
  if (storeItem().Category() == StoreItemCategory::HARD_CURRENCY_BUNDLE) {
    m_storeManager->BuyProduct(storeItemPtr(), feedback, true);
    return;
  }
  m_screenManager->Open<ConfirmSoftCurrencyPurchaseScreen>(
      {.storeItem = storeItemPtr(),
       .onConfirm = [this, feedback] { m_storeManager->BuyProduct(storeItemPtr(), feedback, false); }});
}

// On failure the reaction depends on what was being bought. A soft currency pack costs hard
// currency, so the store scrolls to the hard currency bundles; a failed hard currency bundle gets
// a floating text. A reward of another currency fails without a message.
void UIStoreCurrencyItem::DoExplosionFeedback(bool success) {
  const auto& reward = *storeItem().Reward();
  const std::string currencyId = reward.IconId();
  if (success) {
    m_explosionService->DoCurrencyExplosion(currencyId, node(), reward.Amount());
    return;
  }
  const auto soft = m_currencyService->SoftCurrency();
  const auto hard = m_currencyService->HardCurrency();
  if (soft && currencyId == soft->currencyData().id()) {
    ScrollStoreTo(StoreItemCategory::HARD_CURRENCY_BUNDLE);
  } else if (hard && currencyId == hard->currencyData().id()) {
    SayPurchaseFailed();
  }
}

void UIStoreHardCurrencyItem::Describe(Fields& f) {
  UIStoreCurrencyItem::Describe(f);
  f("m_badgeText", m_badgeText);
  f("m_badgeContainer", m_badgeContainer);
}

void UIStoreHardCurrencyItem::Setup(std::shared_ptr<StoreItem> storeItem) {
  UIStoreCurrencyItem::Setup(std::move(storeItem));
  const auto mostPopular = m_settingsReader->Get<std::string>(MOST_POPULAR_BADGE_ID, "");
  const auto bestPrice = m_settingsReader->Get<std::string>(BEST_PRICE_BADGE_ID, "");
  // Off first, since the widget may have carried a badge for the item before. An item named by
  // both settings gets the most popular badge.
  m_badgeContainer->SetActive(false);
  const auto& id = this->storeItem().Id();
  if (id == mostPopular) {
    m_badgeText->SetText(m_i18n->Get("screen.store.hard_currency.most_popular_badge.text"));
    m_badgeContainer->SetActive(true);
  } else if (id == bestPrice) {
    m_badgeText->SetText(m_i18n->Get("screen.store.hard_currency.best_price_badge.text"));
    m_badgeContainer->SetActive(true);
  }
}

void UIStoreTimeSkipItem::Describe(Fields& f) {
  UIStoreItem::Describe(f);
  f("m_buyMultiColorButton", m_buyMultiColorButton);
  f("m_quantityInfoText", m_quantityInfoText);
  f("m_durationText", m_durationText);
  f("m_reasonText", m_reasonText);
  f("m_useButton", m_useButton);
}

void UIStoreTimeSkipItem::Setup(std::shared_ptr<StoreItem> storeItem) {
  // The pointer is still empty on the first call, so the listeners are added once; the test must
  // come before the base `Setup` stores the item. The currency also has to be known by then,
  // because the base redraws at once through `RefreshReward`.
  if (!storeItemPtr()) {
    lifetime() += m_useButton->onClick().Subscribe([this] { OnUseButtonClick(); });
    m_buyMultiColorButton->SetListener([this] { OnBuyButtonClick(); });
  }
  if (const auto* reward = dynamic_cast<const StoreItemTimeSkipReward*>(storeItem->Reward())) {
    m_timeSkipCurrency = reward->TimeSkipCurrency();
  }
  m_quantityInfoText->node().SetActive(true);
  UIStoreItem::Setup(std::move(storeItem));
}

// Holding one swaps the buy button for the use button. With 2 held and time to skip, use and the
// quantity are shown and buy is hidden; with 0 held, buy is shown alone; with 2 held and nothing
// to skip, the quantity gives way to the reason.
void UIStoreTimeSkipItem::RefreshReward() {
  UIStoreItem::RefreshReward();
  if (!m_timeSkipCurrency) return;
  const double owned = m_timeSkipCurrency->Get();
  const bool worthless = IsWorthless();
  if (m_durationText) m_durationText->SetText(storeItem().Reward()->DisplayableRewardAmount());
  if (m_reasonText) {
    m_reasonText->node().SetActive(worthless);
    m_reasonText->SetText(m_i18n->Get(NOTHING_TO_SKIP_SHORT_KEY));
  }
  if (worthless) {
    // What is bought may have changed since this was drawn.
    m_buyMultiColorButton->SetDisabled([this] {
      if (IsWorthless()) return ExplainWorthless();
      RefreshReward();
      OnBuyButtonClick();
    });
  } else {
    m_buyMultiColorButton->SetBase();
  }
  m_buyMultiColorButton->node().SetActive(!(owned > 0));
  m_useButton->node().SetActive(owned > 0);
  m_quantityInfoText->node().SetActive(owned > 0 && !worthless);
  m_quantityInfoText->SetText(m_i18n->Get("screen.confirm_purchase.store_pack_time_skip.quantity", ToText(owned),
                                          m_timeSkipCurrency->timeSkipData()._maxStorage));
}

// The button may have been drawn while the skip still paid, so this is checked once more and the
// widget redrawn if it no longer does.
void UIStoreTimeSkipItem::ShowConfirmPurchaseScreen() {
  if (IsWorthless()) {
    RefreshReward();
    return ExplainWorthless();
  }
  m_screenManager->Open<ConfirmTimeSkipPurchaseScreen>(
      {.storeItem = storeItemPtr(), .onConfirm = lifetime().Guard([this] { ConsumeOrScrollToHardCurrency(); })});
}

Button& UIStoreTimeSkipItem::BuyButton() const { return m_buyMultiColorButton->button(); }

bool UIStoreTimeSkipItem::IsWorthless() const {
  const auto* reward = storeItem().Reward();
  return reward && !reward->IsWorthGranting();
}

void UIStoreTimeSkipItem::ExplainWorthless() {
  m_floatingTexts->Create({m_i18n->Get(NOTHING_TO_SKIP_KEY)});
  m_audioManager->PlayLockedSound();
}

void UIStoreTimeSkipItem::OnUseButtonClick() {
  // One held is kept for a time when it pays.
  if (IsWorthless()) return ExplainWorthless();
  m_screenManager->Open<ConfirmTimeSkipPurchaseScreen>(
      {.storeItem = storeItemPtr(), .onConfirm = lifetime().Guard([this] { UseReward(); })});
}

void UIStoreTimeSkipItem::UseReward() {
  // Taking one from the stock applies it.
  if (auto* reward = dynamic_cast<StoreItemTimeSkipReward*>(storeItem().Reward())) reward->Spend(1);
  // The stock may now be empty, which swaps the use button for the buy button.
  RefreshReward();
}

void RewardItem::Describe(Fields& f) {
  f("m_itemIcon", m_itemIcon);
  f("m_itemAmount", m_itemAmount);
}

// A null icon keeps the sprite that is there. The row is switched on in either case, so a caller
// that wants it hidden must do that afterwards.
void RewardItem::Show(const SpriteRef& icon, std::string_view amount) {
  if (m_itemIcon && icon) m_itemIcon->SetSprite(icon);
  m_itemAmount->SetText(amount);
  node().SetActive(true);
}

void UIStorePiggyBankItem::Describe(Fields& f) {
  UIStoreItem::Describe(f);
  f("m_piggyBankProgressSlider", m_piggyBankProgressSlider);
  f("m_piggyBankProgressText", m_piggyBankProgressText);
  f("m_piggyBankLevelText", m_piggyBankLevelText);
  f("m_infoButton", m_infoButton);
  f("m_piggyBankImage", m_piggyBankImage);
  f("m_rewardItemBig", m_rewardItemBig);
  f("m_rewardItemsSmall", m_rewardItemsSmall);
  f("m_buyMultiColorButton", m_buyMultiColorButton);
  f("m_parcialBuyButtonImage", m_parcialBuyButtonImage);
  f("m_buyButtonImage", m_buyButtonImage);
}

void UIStorePiggyBankItem::Setup(std::shared_ptr<StoreItem> storeItem) {
  if (!storeItemPtr()) lifetime() += m_infoButton->onClick().Subscribe([this] { OnInfoButtonClick(); });
  if (const auto* reward = dynamic_cast<const StoreItemPiggyBankReward*>(storeItem->Reward())) {
    m_piggyBankLevel = reward->PiggyBankLevel().level();
  }
  m_buyMultiColorButton->SetListener([this] { OnBuyButtonClick(); });
  UIStoreItem::Setup(std::move(storeItem));
}

// Taken from the manager's current level, not from the item. It is 0 without a manager or a level,
// so a caller must check it before dividing by it.
double UIStorePiggyBankItem::Capacity() const {
  const auto& manager = m_storeManager->PiggyBankManager();
  const auto* level = manager ? manager->CurrentLevel() : nullptr;
  return level ? level->amount() : 0;
}

// Merges rewards of the same rarity into one line. Say X and Y share a rarity and Z has none: 5 X,
// 10 Z and 3 Y become a line of 8 and one of 10. The merged line keeps X, the first currency met,
// and Z stays by itself, as would a second currency without rarity. An id for which the manager
// has no currency is dropped.
std::vector<UIStorePiggyBankItem::RewardCurrency> UIStorePiggyBankItem::GroupRewards(
    const std::vector<cranwork::CurrencyAmount>& rewards, const cranwork::CurrencyManager& currencies) {
  const auto rarityOf = [](const cranwork::Currency& currency) {
    const auto& rarity = currency.rarityData();
    return rarity && rarity->id() != "rarity_null" ? rarity.get() : nullptr;
  };
  std::vector<RewardCurrency> lines;
  for (const auto& [id, amount] : rewards) {
    auto currency = currencies.GetCurrency(id);
    if (!currency) continue;
    const auto* rarity = rarityOf(*currency);
    const auto same = std::ranges::find_if(lines, [&](const RewardCurrency& line) {
      const auto* other = rarityOf(*line.currency);
      return rarity && other && other->id() == rarity->id();
    });
    if (rarity && same != lines.end()) {
      same->amount += amount;
    } else {
      lines.push_back({std::move(currency), amount});
    }
  }
  const auto priority = [&](const RewardCurrency& line) {
    const auto* rarity = rarityOf(*line.currency);
    return rarity ? GetPriorityId(*rarity) : 0;
  };
  // Highest priority first, with 0 for no rarity. The sort is stable, so lines of equal priority
  // keep the order of the rewards.
  std::ranges::stable_sort(lines, [&](const auto& a, const auto& b) { return priority(a) > priority(b); });
  return lines;
}

Button& UIStorePiggyBankItem::BuyButton() const { return m_buyMultiColorButton->button(); }

void UIStorePiggyBankItem::RefreshReward() {
  const double capacity = Capacity();
  m_rewardItemBig->Show(nullptr, "Up to " + ToDisplayableString(capacity) + "!");
  // Has to follow `Show`, which switches the row on; at a capacity of 0 it is hidden again.
  m_rewardItemBig->node().SetActive(capacity > 0);
  // Rows are hidden first and `Show` turns on the ones in use, so a shorter list leaves no old
  // rows behind.
  for (const auto& line : m_rewardItemsSmall) line->node().SetActive(false);

  const auto* reward = dynamic_cast<const StoreItemPiggyBankReward*>(storeItem().Reward());
  if (!reward) return;
  const auto lines = GroupRewards(reward->ExtraRewards(), *m_currencyManager);
  // Lines beyond the number of rows are not shown; thanks to the sorting those are the ones of
  // lowest priority.
  for (std::size_t i = 0; i < lines.size() && i < m_rewardItemsSmall.size(); ++i) {
    const auto& [currency, amount] = lines[i];
    SpriteRef icon;
    const auto* rarity = currency->rarityData().get();
    // A rarity line may stand for several currencies, so it gets a picture of the rarity:
    // "rarity_x" becomes "icon_goal_card_x".
    if (rarity && rarity->id() != "rarity_null") {
      icon = m_assetService->GetIcon("icon_goal_card_" + ReplaceAll(rarity->id(), "rarity_", ""));
    } else if (const auto* timeSkip = dynamic_cast<const OrvikTimeSkipCurrency*>(currency.get())) {
      icon = m_assetService->GetStoreItemSprite(timeSkip->timeSkipData()._resource + "_icon");
    } else {
      icon = m_assetService->GetCurrencySprite(currency->currencyData());
    }
    m_rewardItemsSmall[i]->Show(icon, "x" + ToDisplayableString(amount));
  }
}

void UIStorePiggyBankItem::RefreshRequirement() {
  UIStoreItem::RefreshRequirement();
  const auto& manager = m_storeManager->PiggyBankManager();
  if (!manager) return;
  const double capacity = Capacity();
  const double current = manager->CurrentAmount();
  // At a capacity of 1000, an amount of 250 gives 0.25 and picture 1, 600 gives 0.6 and picture 2,
  // and 1000 gives 1 and picture 3. A capacity of 0 counts as empty instead of being divided by.
  const double fill = capacity > 0 ? current / capacity : 0;
  const auto* level = manager->CurrentLevel();
  m_piggyBankLevelText->SetText(level ? ToText(level->level()) : "");
  m_piggyBankProgressSlider->SetValue(static_cast<float>(fill));
  m_piggyBankProgressText->SetText(ToDisplayableString(current) + " / " + ToDisplayableString(capacity));
  m_piggyBankImage->SetSprite(m_assetService->GetStoreItemSprite(Format("piggy_bank_{0}", fill < 0.5 ? 1
                                                                                          : fill < 1 ? 2
                                                                                                     : 3)));
  auto& buyImage = *m_buyMultiColorButton->node().Get<Image>();
  // Full and part-filled banks can both be bought, each with its own button picture where one is
  // set. An empty one cannot: its button is disabled and a click opens the info screen.
  if (fill >= 1) {
    m_buyMultiColorButton->SetBase();
    if (m_buyButtonImage) buyImage.SetSprite(m_buyButtonImage);
  } else if (fill > 0) {
    m_buyMultiColorButton->SetBase();
    if (m_parcialBuyButtonImage) buyImage.SetSprite(m_parcialBuyButtonImage);
  } else {
    m_buyMultiColorButton->SetDisabled([this] { OnInfoButtonClick(); });
  }
}

void UIStorePiggyBankItem::ShowConfirmPurchaseScreen() {
  const auto feedback = lifetime().Guard([this](bool success) { DoExplosionFeedback(success); });
  const auto& manager = m_storeManager->PiggyBankManager();
  // A full bank is bought at once. While it could still hold more, or when there is no manager,
  // the player is asked first.
  if (manager && Capacity() <= manager->CurrentAmount()) {
    m_storeManager->BuyProduct(storeItemPtr(), feedback, true);
    return;
  }
  m_screenManager->Open<GenericScreen>(
      {.title = "screen.store.piggy_bank.confirm_purchase.title",
       .description = "screen.store.piggy_bank.confirm_purchase.description",
       .confirmText = "button.confirm",
       .cancelText = "button.cancel",
       .onConfirm = [this, feedback] { m_storeManager->BuyProduct(storeItemPtr(), feedback, true); },
       .onCancel = [] {}});
}

void UIStorePiggyBankItem::DoExplosionFeedback(bool success) {
  if (!success) return SayPurchaseFailed();
  const auto* reward = dynamic_cast<const StoreItemIAPReward*>(storeItem().Reward());
  if (!reward) return;
  for (const auto& [id, amount] : reward->Rewards()) {
    m_explosionService->DoCurrencyExplosion(id, m_buyMultiColorButton->node(), amount);
  }
}

void UIStorePiggyBankItem::OnInfoButtonClick() {
  // Tested first, so that a missing screen is logged and the click has no other effect.
  if (!m_screenManager->TryGetScreen<PiggyBankInfoScreen>()) {
    LogError("[UIStorePiggyBankItem.OnInfoButtonClick]: Piggy Bank info screen was not found!");
    return;
  }
  m_screenManager->Open<PiggyBankInfoScreen>();
}

}  // namespace qf::game
