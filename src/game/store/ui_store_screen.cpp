/*
 * Fills the store screen with a widget per item, sorted onto shelves by category, and decides
 * which shelves, banners and sections are visible. The first showing builds the widgets; later
 * showings and refreshes update the same ones and apply the visibility rules again. Those rules
 * build on one another: widgets and shelves are switched first, and the sections around them take
 * their state from the result. The button class and the free function at the end open the store
 * from elsewhere and scroll to a category one frame end later.
 */
#include "game/store/ui_store_screen.h"

#include <algorithm>

#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/tween.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/hud/bottom_notifications.h"
#include "game/hud/ui_menu_buttons.h"
#include "game/services/audio_manager.h"
#include "game/services/i18n.h"
#include "game/services/routiner.h"
#include "game/services/tutorials.h"
#include "game/store/piggy_bank.h"
#include "game/store/purchase_service.h"
#include "game/store/special_offer.h"
#include "game/store/store_banners.h"
#include "game/store/store_items.h"
#include "game/store/store_manager.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/vip_collector.h"

namespace qf::game {

void ItemContainer::Describe(Fields& f) {
  f("ItemCategory", m_itemCategory);
  f("Template", m_template);
}

void UIStoreScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_itemsContainer", m_itemsContainer);
  f("m_scrollRect", m_scrollRect);
  f("m_bestDealCategory", m_bestDealCategory);
  f("m_bestDealItem", m_bestDealItem);
  f("m_subscriptionDealCategory", m_subscriptionDealCategory);
  f("m_subscriptionDealItem", m_subscriptionDealItem);
  f("m_subscriptionItem", m_subscriptionItem);
}

// Every shelf starts hidden, and `BuildItems` switches on those that receive a widget, so a
// category without items stays out of sight.
void UIStoreScreen::OnInit() {
  for (const auto& entry : m_itemsContainer) entry->Container().SetActive(false);
}

void UIStoreScreen::OnBeforeShow() {
  if (m_bottomNotificationsHelper) m_bottomNotificationsHelper->ResetPiggyBankNotificationCooldown(false);
  // These subscriptions are made anew at each showing, so they belong to `whileShown` and not to
  // the screen's whole lifetime, where they would pile up.
  whileShown() += m_signalBus->Subscribe<OnSubscriptionChangedSignal>([this](const auto&) { Refresh(); });
  whileShown() += m_eventManager->Subscribe<SpecialOfferEndedEvent>(
      [this](const SpecialOfferEndedEvent& event) { DeactivateSpecialOffer(event); });
  // After a level of the piggy bank was bought, only the next one is shown.
  whileShown() += m_signalBus->Subscribe<PiggyBankLevelChangedSignal>([this](const auto&) { Refresh(); });
  m_scrollRect->SetVerticalNormalizedPosition(1);
  // `std::exchange` reads the flag and clears it in one step, so the widgets are built once and a
  // second showing does not duplicate them.
  if (std::exchange(m_isFirstShow, false)) {
    BuildItems();
  } else {
    RefreshItems();
  }
  // Comes last because it reads which card widgets the build or refresh has left active.
  SetCardsContainerActive();
}

void UIStoreScreen::BuildItems() {
  for (const auto& item : m_storeManager->StoreItems()) {
    auto* entry = TryGetItemContainer(item->Category());
    // An item whose category has no shelf, or whose shelf has no template, gets no widget.
    if (!entry || !entry->Template()) continue;
    auto& widget = entry->Template()->Instantiate<UIStoreItem>(entry->Container());
    // Plays and tutorials find a widget by its item: "UIStoreScreen/store_pack_soft_1/buy".
    widget.node().SetName(item->Id());
    widget.Setup(item);
    m_storeItens[item->Category()].emplace_back(&widget);
    entry->Container().SetActive(true);
    // Has to follow the activation above, since the check may hide this shelf again.
    if (item->Category() == StoreItemCategory::TIMED_GACHA) CheckTimerTrunkTutorial(entry);
  }
  // The first VIP panel is kept. It must be found before `ApplyBannerRule`, because
  // `ShowsSubscription` answers false without it.
  for (const auto& [id, panel] : m_generatorPanelManager->CollectorPanels) {
    if (panel && panel->IsVip()) {
      m_vipCollectorPanel = panel;
      break;
    }
  }
  ApplyBannerRule();
  ApplyPiggyBankRule();
  ShowSections();
}

void UIStoreScreen::ShowSections() {
  // A shelf's section, with its title, goes with the shelf; the cards' follows its slots.
  for (const auto& entry : m_itemsContainer) {
    Node* section = entry->Container().parent();
    // A shelf lying directly in the scroll content has no section of its own; switching its parent
    // would hide the whole list.
    if (section && entry->ItemCategory() != StoreItemCategory::CARD && section != &m_scrollRect->content()) {
      section->SetActive(entry->Container().activeSelf());
    }
  }
}

void UIStoreScreen::OnRefresh() { RefreshItems(); }

void UIStoreScreen::RefreshItems() {
  for (const auto& [category, widgets] : m_storeItens) {
    for (const auto& widget : widgets) {
      if (widget) widget->RefreshInfo();
    }
  }
  ApplyBannerRule();
  ApplyPiggyBankRule();
  // The tutorial or the goals may have changed since the last refresh, so the shelf is judged
  // again, ahead of `ShowSections`, which copies its state to the section.
  CheckTimerTrunkTutorial(TryGetItemContainer(StoreItemCategory::TIMED_GACHA));
  ShowSections();
}

void UIStoreScreen::DeactivateSpecialOffer(const SpecialOfferEndedEvent& event) {
  const auto ended = event.specialOffer();
  if (!ended || !m_bestDealItem || !m_bestDealItem->SpecialOffer() || !m_bestDealCategory) return;
  // Offers are compared by their static data id, so the end of another offer leaves the banner
  // alone.
  if (ended->staticDataId() != m_bestDealItem->SpecialOffer()->staticDataId()) return;
  // The category is tested again inside, because a frame passes before the callback runs.
  m_routiner->WaitOneFrame(lifetime().Guard([this] {
    if (m_bestDealCategory) m_bestDealCategory->SetActive(false);
  }));
}

// Null when no shelf has the category; of several with the same one, the first is used. Callers
// have to test the result.
ItemContainer* UIStoreScreen::TryGetItemContainer(StoreItemCategory category) const {
  const auto entry =
      std::ranges::find_if(m_itemsContainer, [category](const auto& each) { return each->ItemCategory() == category; });
  return entry != m_itemsContainer.end() ? entry->get() : nullptr;
}

ScrollView& UIStoreScreen::ScrollRect() const { return *m_scrollRect; }

Node* UIStoreScreen::GetCategoryContainerTransform(StoreItemCategory category) const {
  auto* entry = TryGetItemContainer(category);
  return entry ? &entry->Container() : nullptr;
}

void UIStoreScreen::ScrollToCategory(StoreItemCategory category, float duration) {
  const auto* entry = TryGetItemContainer(category);
  if (!entry) return;
  // Centring a shelf near either end can ask for a position outside the list, so it is limited:
  // 1.2 becomes 1, the position that `OnBeforeShow` starts from.
  const float target = std::clamp(m_scrollRect->PositionCentering(entry->Container()).y, 0.0f, 1.0f);
  ScrollView* list = m_scrollRect.get();
  app()
      .tweens()
      .To(
          list->whileEnabled(), [list] { return list->verticalNormalizedPosition(); },
          [list](float position) { list->SetVerticalNormalizedPosition(position); }, target, duration)
      .SetEase(Ease::InOutSine);
}

// Finds the first widget of the category that is switched on, refreshes it and returns its node;
// null when the category has no widgets or they are all hidden.
Node* UIStoreScreen::RefreshFirstItem(StoreItemCategory category) {
  const auto found = m_storeItens.find(category);
  if (found == m_storeItens.end()) return nullptr;
  for (const auto& widget : found->second) {
    if (!widget || !widget->node().activeSelf()) continue;
    widget->RefreshInfo();
    return &widget->node();
  }
  return nullptr;
}

void UIStoreScreen::ApplyBannerRule() {
  // Until the purchase service is ready, the banners keep the state they have.
  if (!m_purchaseService || !m_purchaseService->isInitialized()) return;
  // Any offer in this list takes the top place from the subscription, and the first one fills the
  // banner. The subscription item further down does not depend on offers and follows
  // `ShowsSubscription` in both cases.
  const auto offers = m_storeManager->Offers().ActiveInfinite();
  if (!offers.empty()) {
    m_subscriptionDealCategory->SetActive(false);
    if (offers.front()->isActive()) {
      m_bestDealCategory->SetActive(true);
      m_bestDealItem->node().SetActive(true);
      m_bestDealItem->Setup(offers.front());
    }
  } else {
    m_bestDealCategory->SetActive(false);
    SetSubscriptionTopItem(ShowsSubscription());
  }
  SetSubscriptionItem(ShowsSubscription());
}

bool UIStoreScreen::ShowsSubscription() const {
  const std::string id = m_purchaseService->GetCurrentSubscriptionId();
  // A subscription that the platform's store does not sell has no price to show and cannot be bought.
  return m_vipCollectorPanel && !m_purchaseService->IsSubscribed(id) && m_purchaseService->GetProduct(id);
}

// Passing true requires that `ShowsSubscription` held, as the VIP panel is dereferenced without a
// test. The same goes for `SetSubscriptionItem`.
void UIStoreScreen::SetSubscriptionTopItem(bool show) {
  if (show)
    m_subscriptionDealItem->SetSubscription(m_purchaseService->GetCurrentSubscriptionId(), *m_vipCollectorPanel);
  m_subscriptionDealCategory->SetActive(show);
  m_subscriptionDealItem->node().SetActive(show);
}

void UIStoreScreen::SetSubscriptionItem(bool show) {
  if (show) m_subscriptionItem->SetSubscription(m_purchaseService->GetCurrentSubscriptionId(), *m_vipCollectorPanel);
  m_subscriptionItem->node().SetActive(show);
}

void UIStoreScreen::ApplyPiggyBankRule() {
  const auto found = m_storeItens.find(StoreItemCategory::PIGGY_BANK);
  if (found == m_storeItens.end()) return;
  const auto& manager = m_storeManager->PiggyBankManager();
  const auto* level = manager ? manager->CurrentLevel() : nullptr;
  for (const auto& widget : found->second) {
    auto* piggyBank = dynamic_cast<UIStorePiggyBankItem*>(widget.get());
    if (!piggyBank) continue;
    // Without a manager or a current level nothing matches and every piggy bank is hidden. With
    // level 2 current, the widgets of levels 1 and 3 are hidden and that of level 2 is shown and
    // refreshed.
    const bool current = level && piggyBank->PiggyBankLevel() == level->level();
    piggyBank->node().SetActive(current);
    if (current) piggyBank->RefreshInfo();
  }
}

void UIStoreScreen::SetCardsContainerActive() {
  auto* entry = TryGetItemContainer(StoreItemCategory::CARD);
  if (!entry || !entry->Container().parent()) return;
  const auto found = m_storeItens.find(StoreItemCategory::CARD);
  // The section with the cards' title shows while at least one card widget is active.
  // `ShowSections` leaves this category out, as its rule looks at the shelf and not at the
  // widgets.
  const bool any = found != m_storeItens.end() && std::ranges::any_of(found->second, [](const auto& widget) {
                     return widget && widget->node().activeSelf();
                   });
  entry->Container().parent()->SetActive(any);
}

void UIStoreScreen::CheckTimerTrunkTutorial(const ItemContainer* entry) {
  if (!entry) return;
  const ITutorial* tutorial = m_tutorialManager ? m_tutorialManager->GetTutorialOfKind(kTimerTrunkTutorial) : nullptr;
  // The shelf shows when there is no such tutorial, while it is running, or once its amount is
  // above 0. Otherwise one active goal that concerns the timed trunk is enough, and the goals are
  // searched in that case alone.
  bool show = !tutorial || m_tutorialManager->IsActive(tutorial->tutorialId()) || tutorial->amount() > 0;
  if (!show && m_storeNotices) {
    const auto& stage = container().Resolve<cranwork::Content>().currentStage();
    show = stage && std::ranges::any_of(stage->activeGoals(), [this](const auto& goal) {
             return goal && m_storeNotices->IsTimedTrunkGoal(*goal);
           });
  }
  // This switches the shelf itself; its section follows when the caller runs `ShowSections`.
  entry->Container().SetActive(show);
}

void UIStoreButton::Describe(Fields& f) {
  f("m_containerButton", m_containerButton);
  f("m_soundEvent", m_soundEvent);
  f("m_tweenSpeed", m_tweenSpeed);
  f("m_storeCategory", m_storeCategory);
}

void UIStoreButton::OnCreated() {
  m_button = node().Get<Button>();
  // Either button may be absent, and both lead to the same action.
  for (const auto* button : {&m_button, &m_containerButton}) {
    if (*button) lifetime() += (*button)->onClick().Subscribe([this] { OpenStoreAtCategory(); });
  }
}

void UIStoreButton::SetRaycast(bool on) {
  for (const auto* button : {&m_button, &m_containerButton}) {
    if (!*button) continue;
    // Just the images' raycast flag changes; the click subscriptions stay in place.
    if (auto* image = (*button)->node().Get<Image>()) image->SetRaycastTarget(on);
  }
}

void UIStoreButton::OpenStoreAtCategory() {
  // A tap during a tutorial is dropped without a sound, whereas a locked tab answers with a sound
  // and a text.
  if (m_tutorialManager && m_tutorialManager->HasActiveTutorial()) return;
  if (m_uiMenuButtons->IsButtonLocked(MenuTab::STORE)) {
    m_audioManager->PlayLockedSound();
    m_floatingTexts->Create({m_uiMenuButtons->LockedText(MenuTab::STORE)});
    return;
  }
  auto* store = m_screenManager->TryGetScreen<UIStoreScreen>();
  // Tested before the tab is selected, so a category without a shelf leaves the player where they
  // are.
  if (!store || !store->GetCategoryContainerTransform(m_storeCategory)) return;
  m_uiMenuButtons->SetSelectedButton(MenuTab::STORE);
  m_audioManager->PostEvent(m_soundEvent);
  // Once the tab has been laid out.
  m_routiner->DoRoutine([](Handle<UIStoreScreen> screen, StoreItemCategory category, float seconds) -> Routine {
    // The screen, category and duration arrive as parameters, not captures: a coroutine copies its
    // parameters into its frame, while captures would vanish with the temporary lambda. The handle
    // is tested after the wait because the screen may be gone by then.
    co_await EndOfFrame();
    if (screen) screen->ScrollToCategory(category, seconds);
  }(Handle<UIStoreScreen>(store), m_storeCategory, m_tweenSpeed));
}

bool OpenStoreAt(Container& scene, StoreItemCategory category, float scrollSeconds) {
  const UIMenuButtons& menu = scene.Resolve<UIMenuButtons>();
  const UIMenuButton* store = menu.GetUiMenuButton(MenuTab::STORE);
  // The refusals come before anything is hidden or clicked, so false means that the screens are
  // unchanged.
  if (!store || !store->tabScreen() || store->IsLocked()) return false;
  ScreenManager& screens = scene.Resolve<ScreenManager>();
  screens.HideAllScreens();
  // Clicking the menu's own button opens the tab by the same route as a player's tap.
  menu.ShopButton()->Click();
  scene.Resolve<Routiner>().DoRoutine([](ScreenManager& screens, StoreItemCategory category, float seconds) -> Routine {
    co_await EndOfFrame();
    // The screen is looked up after the wait, once the click has taken effect. `screens` is a
    // reference held across that wait, so the manager must outlive it.
    if (auto* store = screens.TryGetScreen<UIStoreScreen>()) store->ScrollToCategory(category, seconds);
  }(screens, category, scrollSeconds));
  // True says that the click was made; the scroll is still to come, and does nothing if the
  // category has no shelf.
  return true;
}

}  // namespace qf::game
