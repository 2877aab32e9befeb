#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/template.h"
#include "game/model/store_item_category.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class ScrollView;
class SignalBus;
}  // namespace qf

namespace qf::cranwork {
class Content;
class IEventManager;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class BottomNotificationsHelper;
class CollectorPanel;
class FloatingTextService;
class I18N;
class IStoreManager;
class IStoreNotices;
class ITutorialManager;
class PurchaseService;
class Routiner;
struct SpecialOfferEndedEvent;
class ScreenManager;
class UIMenuButtons;
class UIStoreBestBuyItem;
class UIStoreItem;
class UIStoreSubscriptionDealItem;
class UIStoreSubscriptionItem;
struct GeneratorPanelManager;

/// A shelf of the store: its node holds the widgets of one category, made from one template. Its parent is the
/// shelf's section, with the title.
class ItemContainer final : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] StoreItemCategory ItemCategory() const { return m_itemCategory; }
  [[nodiscard]] Node& Container() const { return node(); }
  [[nodiscard]] const TemplateRef& Template() const { return m_template; }

 private:
  StoreItemCategory m_itemCategory = StoreItemCategory::NONE;
  TemplateRef m_template;
};

/// The STORE tab: a shelf for each category of the stage's store, the best deal or the subscription deal on top, and
/// the subscription further down. Its widgets are made at the first showing, and only refreshed after that.
class UIStoreScreen final : public UIScreen, public IMenuScreen {
 public:
  using Items = std::map<StoreItemCategory, std::vector<Handle<UIStoreItem>>>;

  void Describe(Fields& f) override;

  /// By category, in the order of the catalogue. Spelt so for the tutorials that read it.
  [[nodiscard]] const Items& StoreItens() const { return m_storeItens; }
  [[nodiscard]] ScrollView& ScrollRect() const;
  /// None where no shelf holds that category.
  [[nodiscard]] Node* GetCategoryContainerTransform(StoreItemCategory category) const;
  /// Brings the shelf to the middle of the view.
  void ScrollToCategory(StoreItemCategory category, float duration);
  /// Redraws the first widget of that category that is shown, and gives it. None without one.
  Node* RefreshFirstItem(StoreItemCategory category);

 private:
  void OnInit() override;
  void OnBeforeShow() override;
  void OnRefresh() override;

  void BuildItems();
  void RefreshItems();
  [[nodiscard]] ItemContainer* TryGetItemContainer(StoreItemCategory category) const;
  void ApplyBannerRule();
  [[nodiscard]] bool ShowsSubscription() const;
  void SetSubscriptionTopItem(bool show);
  void SetSubscriptionItem(bool show);
  void ApplyPiggyBankRule();
  void SetCardsContainerActive();
  void ShowSections();
  void CheckTimerTrunkTutorial(const ItemContainer* entry);
  /// An ended offer leaves the best deal's place a frame later.
  void DeactivateSpecialOffer(const SpecialOfferEndedEvent& event);

  std::vector<Handle<ItemContainer>> m_itemsContainer;
  Handle<ScrollView> m_scrollRect;
  Handle<Node> m_bestDealCategory;
  Handle<UIStoreBestBuyItem> m_bestDealItem;
  Handle<Node> m_subscriptionDealCategory;
  Handle<UIStoreSubscriptionDealItem> m_subscriptionDealItem;
  Handle<UIStoreSubscriptionItem> m_subscriptionItem;

  Injected<IStoreManager> m_storeManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<BottomNotificationsHelper> m_bottomNotificationsHelper{this};
  Injected<ITutorialManager> m_tutorialManager{this};
  Injected<IStoreNotices> m_storeNotices{this};
  Injected<PurchaseService> m_purchaseService{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<Routiner> m_routiner{this};

  Items m_storeItens;
  bool m_isFirstShow = true;
  Handle<CollectorPanel> m_vipCollectorPanel;
};

/// A shop button of the HUD: opens the store at its category, unless the tab is locked or a tutorial runs.
class UIStoreButton final : public Component {
 public:
  void Describe(Fields& f) override;

  /// For tutorials: whether its buttons take taps.
  void ActivateRaycast() { SetRaycast(true); }
  void DeactivateRaycast() { SetRaycast(false); }

 private:
  void OnCreated() override;
  void OpenStoreAtCategory();
  void SetRaycast(bool on);

  Handle<Button> m_button;
  Handle<Button> m_containerButton;
  std::string m_soundEvent;
  float m_tweenSpeed = 0.33f;
  StoreItemCategory m_storeCategory = StoreItemCategory::HARD_CURRENCY_BUNDLE;

  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<I18N> m_i18n{this};
  Injected<ITutorialManager> m_tutorialManager{this};
  Injected<Routiner> m_routiner{this};
};

/// For a screen that sends the player to buy what is missing: closes every screen and taps the store's tab, whose
/// list then scrolls to the category's shelf once it has been laid out, even after the asking screen has gone.
/// Answers false, and does nothing, while the tab is locked or no feature has put the store behind it.
bool OpenStoreAt(Container& scene, StoreItemCategory category, float scrollSeconds);

}  // namespace qf::game
