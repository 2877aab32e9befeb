/*
 * Fills the store's trunk widgets and reacts to presses on them. `Odds()` builds a table from the
 * static data id of the item's reward, and the amount lines, the featured cards and the odds
 * screen are all drawn from such a table, never from a stored copy. The timed trunk also runs a
 * small state machine: `RefreshRequirement` picks the state and the button's listener, and
 * `OnFrame` rewrites the texts and calls back when the state no longer holds. A claim that
 * succeeds ends in `OnConsume`, which may ask for leave to send notifications. Both widgets need
 * `Setup` before they have an item to show.
 */
#include "game/store/store_trunk_items.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "base/numeric.h"
#include "base/text.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/progression/timer_trunk_events.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/notification_permission.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "game/store/confirm_purchase_screens.h"
#include "game/store/store_requirements.h"
#include "game/store/timer_trunk.h"
#include "game/store/ui_gacha_probabilities_screen.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/prompt_notification_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {

using OddsTable = StoreGachaProbabilitiesCalculator::Table;

void UIStoreGachaItemInfo::Describe(Fields& f) {
  f("m_gachaStoreItemInfoImage", m_gachaStoreItemInfoImage);
  f("m_gachaStoreItemInfoText", m_gachaStoreItemInfoText);
}

void UIStoreGachaItemInfo::UpdateStoreGachaItemInfo(const SpriteRef& icon, std::string_view text) {
  m_gachaStoreItemInfoImage->SetSprite(icon);
  m_gachaStoreItemInfoText->SetText(text);
}

void UIStoreTrunkItem::Describe(Fields& f) {
  UIStoreItem::Describe(f);
  f("m_uIStoreGachaItemInfos", m_uIStoreGachaItemInfos);
  f("m_backgroundTitle", m_backgroundTitle);
  f("m_backgroundItem", m_backgroundItem);
}

// Enabled without an item, the widget does nothing here, since `Odds()` reads the item.
// `CalculateProbabilities` is virtual, so when a timer trunk starts or becomes available the pearl
// trunk picks its featured cards again along with its amounts.
void UIStoreTrunkItem::OnEnabled() {
  if (!storeItemPtr()) return;
  CalculateProbabilities();
  whileEnabled() += m_eventManager->Subscribe<cranwork::TimerTrunkStartEvent>([this] { CalculateProbabilities(); });
  whileEnabled() += m_eventManager->Subscribe<cranwork::TimerTrunkAvailableEvent>([this] { CalculateProbabilities(); });
}

// A missing reward gives an empty table instead of an error. Readers treat a row they can't find
// as nothing to show, so every amount line and featured card is then hidden.
OddsTable UIStoreTrunkItem::Odds() const {
  const auto* reward = storeItem().Reward();
  const auto framework = reward ? reward->Reward() : nullptr;
  if (!framework) return {};
  return container().Make<StoreGachaProbabilitiesCalculator>()->Run(framework->staticDataId());
}

void UIStoreTrunkItem::CalculateProbabilities() { SetStoreGachaItemInfos(Odds()); }

void UIStoreTrunkItem::SetStoreGachaItemInfos(const OddsTable& odds) {
  const auto quantity = [this](double amount) {
    return m_i18n->Get("screen.store.gacha_info_quantity", ToDisplayableString(amount));
  };
  // Gives null for a line the widget wasn't laid out with, so a list shorter than three just
  // leaves out the later lines.
  const auto lineOf = [&](std::size_t index) -> UIStoreGachaItemInfo* {
    return index < m_uIStoreGachaItemInfos.size() ? m_uIStoreGachaItemInfos[index].get() : nullptr;
  };
  if (auto* cards = lineOf(0)) {
    const auto* row = odds.Find(StoreGachaProbabilitiesCalculator::kCards);
    const bool shown = row && row->maximalAmount > 0;
    cards->node().SetActive(shown);
    if (shown)
      cards->UpdateStoreGachaItemInfo(m_assetService->GetUiIcon("goal_card_generic"), quantity(row->maximalAmount));
  }
  const auto soft = m_currencyService->SoftCurrency();
  const auto* softRow = soft ? odds.Find(soft->currencyData().id()) : nullptr;
  const bool softShown = softRow && softRow->maximalAmount > 0;
  if (auto* line = lineOf(1)) {
    line->node().SetActive(softShown);
    if (softShown) {
      line->UpdateStoreGachaItemInfo(m_assetService->GetCurrencySprite(soft->currencyData()),
                                     quantity(softRow->maximalAmount));
    }
  }
  if (auto* line = lineOf(2)) {
    const auto idle = m_currencyService->IdleCurrency();
    const auto* idleRow = idle ? odds.Find(idle->currencyData().id()) : nullptr;
    // The idle currency is shown only beside the soft one: with a row for idle but a soft maximum
    // of 0, both lines are hidden.
    const bool shown = softShown && idleRow;
    line->node().SetActive(shown);
    if (shown) {
      line->UpdateStoreGachaItemInfo(m_assetService->GetCurrencySprite(idle->currencyData()),
                                     quantity(idleRow->maximalAmount));
    }
  }
}

void UIStoreGachaItem::Describe(Fields& f) {
  UIStoreTrunkItem::Describe(f);
  f("m_legemdaryColor", m_legemdaryColor);
  f("m_goldColor", m_goldColor);
  f("m_backgroundInfo", m_backgroundInfo);
  f("m_backgroundChance", m_backgroundChance);
  f("m_particleSystem", m_particleSystem);
  f("m_featuredCardViews", m_featuredCardViews);
  f("m_infoButton", m_infoButton);
}

void UIStoreGachaItem::Setup(std::shared_ptr<StoreItem> storeItem) {
  // No item yet means this is the first `Setup`, so a widget given another item later doesn't
  // subscribe twice and open the odds screen twice per press. The test has to come before the base
  // `Setup` takes the item.
  if (!storeItemPtr()) lifetime() += m_infoButton->onClick().Subscribe([this] { ShowOdds(); });
  UIStoreItem::Setup(std::move(storeItem));
  CalculateProbabilities();
}

void UIStoreGachaItem::RefreshReward() {
  // The resource's name picks all the art: "gacha_legendary" becomes "legendary", whose chance
  // background is "chance_legendary", with the legendary color and the particles on. Any other
  // name, such as "gold", gets the gold color and no particles.
  const std::string name = ReplaceAll(storeItem().Reward()->Resource(), "gacha_", "");
  if (m_backgroundItem) m_backgroundItem->SetSprite(m_assetService->GetItemContainerBackground(name));
  if (m_backgroundTitle) m_backgroundTitle->SetSprite(m_assetService->GetTitleBackground(name));
  if (m_backgroundChance) m_backgroundChance->SetSprite(m_assetService->GetBaseBackground("chance_" + name));
  const bool legendary = name == "legendary";
  if (m_backgroundInfo) m_backgroundInfo->SetColor(legendary ? m_legemdaryColor : m_goldColor);
  if (m_particleSystem) m_particleSystem->SetActive(legendary);
  UIStoreItem::RefreshReward();
}

void UIStoreGachaItem::RefreshRequirement() {
  UIStoreItem::RefreshRequirement();
  m_buyButton->SetInteractable(storeItem().Requirement().IsEnableButton());
}

void UIStoreGachaItem::CalculateProbabilities() {
  const auto odds = Odds();
  SetStoreGachaItemInfos(odds);
  SetStoreGachaItemOdds(odds);
}

// Picks at most one card for each rarity place and shows it in the view of the same index. Views
// with no card, or beyond the third, are hidden.
void UIStoreGachaItem::SetStoreGachaItemOdds(const OddsTable& odds) {
  std::array<std::shared_ptr<cranwork::Currency>, 3> places;
  for (const auto& [key, row] : odds) {
    // The table is also keyed by things that aren't a single currency, such as the total of cards,
    // so a key is checked against the static data before it is looked up. Currencies without a
    // rarity are passed over next.
    if (!m_staticDataManager->HasData<cranwork::CurrencyData>(key)) continue;
    auto card = m_currencyManager->GetCurrency(key);
    if (!card || !card->rarityData()) continue;
    const std::string& rarity = card->rarityData()->id();
    std::size_t place = 0;
    if (rarity == "rarity_common" || rarity == "rarity_generator") {
      place = 0;
    } else if (rarity == "rarity_rare") {
      place = 1;
    } else if (rarity == "rarity_epic") {
      place = 2;
    } else {
      LogError("Unexpected rarity:{0}", rarity);
      continue;
    }
    // A card the player lacks replaces whatever holds the place, while an obtained one only fills
    // an empty place. With obtained A, missing B, obtained C and missing D in that order, the
    // place goes A, B, B, D. Cards that can't drop never count.
    if (!(row.probability > 0) || (card->obtained() && places[place])) continue;
    places[place] = std::move(card);
  }
  for (std::size_t i = 0; i < m_featuredCardViews.size(); ++i) {
    auto& view = *m_featuredCardViews[i];
    const auto& card = i < places.size() ? places[i] : nullptr;
    view.node().SetActive(card != nullptr);
    if (card) view.SetData({.currency = card, .color = CardViewColor::FORCE_COLOR});
  }
}

Button& UIStoreGachaItem::InfoButton() const { return *m_infoButton; }

void UIStoreGachaItem::ShowOdds() { m_screenManager->Open<UIGachaProbabilitiesScreen>(Odds()); }

void UIStoreGachaItem::ShowConfirmPurchaseScreen() {
  m_screenManager->Open<ConfirmGachaPurchaseScreen>(
      {.storeItem = storeItemPtr(), .onConfirm = lifetime().Guard([this] { ConsumeOrScrollToHardCurrency(); })});
}

void UIStoreTimedGachaItem::Describe(Fields& f) {
  UIStoreTrunkItem::Describe(f);
  f("m_buttonText", m_buttonText);
  f("m_costText", m_costText);
  f("m_collectButton", m_collectButton);
  f("m_speedUpContainer", m_speedUpContainer);
}

Button& UIStoreTimedGachaItem::CollectButton() const { return m_collectButton->button(); }

void UIStoreTimedGachaItem::Setup(std::shared_ptr<StoreItem> storeItem) {
  // Read before the item is moved into the base `Setup`, after which the parameter is empty. The
  // pointer is borrowed from the item and is valid only as long as the item lives. It is null for
  // another kind of requirement, and then the refresh, the frame update and `ForceClaim` do
  // nothing.
  m_itemRequirement = dynamic_cast<StoreItemTimerTrunkRequirement*>(&storeItem->Requirement());
  UIStoreItem::Setup(std::move(storeItem));
  SetStoreGachaItemInfos(Odds());
}

void UIStoreTimedGachaItem::OnEnabled() {
  UIStoreTrunkItem::OnEnabled();
  // The trunk's time goes on while the widget is disabled, so the state is chosen again on return.
  if (storeItemPtr()) RefreshRequirement();
}

void UIStoreTimedGachaItem::RefreshReward() {
  if (m_backgroundItem) m_backgroundItem->SetSprite(m_assetService->GetItemContainerBackground("purple"));
  if (m_backgroundTitle) m_backgroundTitle->SetSprite(m_assetService->GetTitleBackground("purple"));
  // A starting listener, which `RefreshRequirement` replaces according to the state. It stays in
  // place when the item has no timer requirement, as that method then returns at once.
  m_collectButton->SetListener([this] { OnBuyButtonClick(); });
  UIStoreItem::RefreshReward();
}

void UIStoreTimedGachaItem::RefreshRequirement() {
  if (!m_itemRequirement) return;
  const double price = m_itemRequirement->GetSpeedUpPrice();
  // 0 stands for not read yet. Once a setting above 0 is found it is kept for the widget's life,
  // while a setting of 0 is read again at each refresh.
  if (m_minStage == 0) m_minStage = m_settingsReader->Get(TIMER_TRUNK_SINK_MIN_STAGE_KEY, 0);
  // The index counts from 0 and the setting from 1: with a minimum of 5, index 3 is stage 4 and
  // early, index 4 is stage 5 and not. Outside the main game no stage is early.
  const bool early = m_content->currentStageIndex() + 1 < m_minStage && IsMainGame(m_content.get());
  // Tested first, so the minimum stage holds back only the speed-up and never the free collection.
  if (m_itemRequirement->IsEnableButton()) {
    SetTrunkState(TrunkState::ReadyToCollect);
    m_buttonText->SetText(ToUpper(m_i18n->Get("button.collect")));
    m_collectButton->SetListener([this] { ConsumeItem(); });
  } else if (!(price > 0) || !dynamic_cast<const OrvikTimerTrunk*>(m_itemRequirement->TimedReward().get()) || early) {
    SetTrunkState(TrunkState::Unavailable);
  } else {
    SetTrunkState(TrunkState::ReadyToSpeedUp);
    m_buttonText->SetText(m_i18n->Get(BUTTON_SPEED_UP_TEXT_KEY));
    m_collectButton->SetListener([this] { OnBuyButtonClick(); });
  }
  // Writes the state's texts now instead of a frame late. `OnFrame` can call back into this
  // method, but only if the requirement's answer differs from the one just used to choose the
  // state.
  OnFrame();
}

void UIStoreTimedGachaItem::SetTrunkState(TrunkState state) {
  m_state = state;
  const bool speedUp = state == TrunkState::ReadyToSpeedUp;
  if (m_requirementAmountText) m_requirementAmountText->node().SetActive(speedUp);
  m_speedUpContainer->SetActive(speedUp);
  if (state == TrunkState::Unavailable) {
    // A disabled button still answers a press, with the locked sound and a floating text.
    m_collectButton->SetDisabled([this] { OnDisabledCallback(); });
  } else {
    m_collectButton->SetBase();
  }
}

// Keeps the countdown and price current, and leaves a state whose condition has ended: collecting
// once the requirement is no longer met, speeding up once the price falls to 0.
void UIStoreTimedGachaItem::OnFrame() {
  if (!m_itemRequirement) return;
  switch (m_state) {
    case TrunkState::ReadyToCollect:
      if (!m_itemRequirement->IsEnableButton()) RefreshRequirement();
      break;
    case TrunkState::ReadyToSpeedUp:
      if (const double price = m_itemRequirement->GetSpeedUpPrice(); price > 0) {
        m_requirementAmountText->SetText(
            m_i18n->Get(TIME_REMAINING_TEXT_KEY, m_itemRequirement->GetDisplayablePrice()));
        m_costText->SetText(ToText(ClampCast<std::int64_t>(price)));
      } else {
        RefreshRequirement();
      }
      break;
    case TrunkState::Unavailable: m_buttonText->SetText(m_itemRequirement->GetDisplayablePrice()); break;
  }
}

void UIStoreTimedGachaItem::OnDisabledCallback() {
  m_audioManager->PlayLockedSound();
  m_floatingTexts->Create({m_i18n->Get("floating_text.cooldown.timed_gacha")});
}

void UIStoreTimedGachaItem::ConsumeItem() {
  // The refresh below doesn't wait for the result, which comes through the callback. The callback
  // uses `this`, hence the guard by the widget's lifetime.
  storeItem().Consume(lifetime().Guard([this](bool success) { OnConsume(success); }));
  RefreshRequirement();
}

void UIStoreTimedGachaItem::ShowConfirmPurchaseScreen() {
  m_screenManager->Open<ConfirmGachaPurchaseScreen>(
      {.storeItem = storeItemPtr(), .onConfirm = lifetime().Guard([this] { ForceClaim(); })});
}

// Pays to open the trunk early. A claim that fails sends the player to the hard currency bundles
// and leaves the widget's state alone.
void UIStoreTimedGachaItem::ForceClaim() {
  if (!m_itemRequirement) return;
  m_itemRequirement->ForceClaim(lifetime().Guard([this](bool success) {
    if (!success) return ScrollStoreTo(StoreItemCategory::HARD_CURRENCY_BUNDLE);
    OnConsume(true);
    RefreshRequirement();
  }));
}

void UIStoreTimedGachaItem::OnConsume(bool success) {
  if (!success || !m_notificationPermission || !m_notificationPermission->CanRequestAuthorization()) return;
  auto& preferences = app().preferences();
  const Millis now = m_serverClock->CurrentServerTime();
  const auto last = ParseNumber<Millis>(preferences.GetString(REQUEST_AUTH_LAST_DATE_KEY));
  // With no readable time stored, this claim only starts the wait and asks nothing, so the first
  // prompt comes at least a day after the first claim that gets this far.
  if (!last) {
    preferences.SetString(REQUEST_AUTH_LAST_DATE_KEY, ToText(now));
    return;
  }
  // The interval is in seconds and the clock in milliseconds: 86400 * 1000 is 86,400,000. A last
  // time of 1,000,000 allows the next prompt from 87,400,000 on. Three refusals end the prompts
  // for good.
  const int attempts = preferences.GetInt(REQUEST_AUTH_ATTEMPTS_KEY, 0);
  // A last ask after the present was stamped by a clock that has since gone back: the wait runs from now.
  if (attempts < REQUEST_AUTH_TOTAL_ATTEMPTS &&
      now - std::min(*last, now) >= Millis{REQUEST_AUTH_TIME_INTERVAL} * 1000) {
    AskForNotifications("notifications", "screen.prompt_notification.description_02", true);
  }
}

// With `canCancel` the player can accept or refuse. Without it the screen is a closing notice
// whose one action hides it, and no permission is requested.
void UIStoreTimedGachaItem::AskForNotifications(std::string_view background, std::string_view description,
                                                bool canCancel) {
  auto& screens = *m_screenManager;
  auto& preferences = app().preferences();
  // `hide` and `refused` hold the screen manager and the preferences, not the widget, so they
  // still work if the store is closed while the system's permission dialog is up. Both services
  // must outlive the prompt.
  const auto hide = [&screens] { screens.Hide<PromptNotificationScreen>(); };
  const auto refused = [&preferences] {
    preferences.SetInt(REQUEST_AUTH_ATTEMPTS_KEY, preferences.GetInt(REQUEST_AUTH_ATTEMPTS_KEY, 0) + 1);
  };
  PromptNotificationScreenData data{.backgroundName = std::string(background),
                                    .descriptionKey = std::string(description),
                                    .confirmText = canCancel ? "button.yes" : "button.ok"};
  if (!canCancel) {
    data.onConfirm = hide;
    m_screenManager->Open<PromptNotificationScreen>(std::move(data));
    return;
  }
  INotificationPermission* permission = m_notificationPermission.get();
  data.onConfirm = [permission, hide, refused] {
    permission->RequestAuthorization([hide, refused](bool granted) {
      if (!granted) refused();
      hide();
    });
  };
  // Cancelling restarts the day's wait and counts as a refusal. The count is raised before it is
  // compared: at 2 stored refusals this one makes 3, which meets the limit and opens the closing
  // notice, while at 0 or 1 the prompt is just hidden.
  data.onCancel = lifetime().Guard([this, hide, refused, &preferences] {
    preferences.SetString(REQUEST_AUTH_LAST_DATE_KEY, ToText(m_serverClock->CurrentServerTime()));
    refused();
    if (preferences.GetInt(REQUEST_AUTH_ATTEMPTS_KEY, 0) >= REQUEST_AUTH_TOTAL_ATTEMPTS) {
      AskForNotifications("notifications", "screen.prompt_notification.description_01", false);
    } else {
      hide();
    }
  });
  m_screenManager->Open<PromptNotificationScreen>(std::move(data));
}

}  // namespace qf::game
