#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "cranwork/runtime/value_records.h"
#include "engine/inject/injected.h"
#include "engine/scene/component.h"
#include "game/ui/screens/ui_screen.h"

namespace qf {
class Button;
class Text;
}  // namespace qf

namespace qf::cranwork {
class CurrencyManager;
class IEventManager;
class ITimerService;
}  // namespace qf::cranwork

// The special offers' buttons in the dock, their screens, and the screen of what a purchase gave.
namespace qf::game {

struct ActiveContent;
class AssetService;
class CardView;
class EasyTweenPositionComponent;
class FeedbackManager;
class FloatingTextService;
class I18N;
class IStoreManager;
class PrefsManager;
class ScreenManager;
class SpecialOffer;
class SpecialOfferContainerScreen;
class UIExplosionService;

struct SpecialOfferScreenData {
  std::shared_ptr<SpecialOffer> specialOffer;
};

/// One offer as its button and screens show it.
class SpecialOfferScreenController final : public ScreenController<SpecialOfferScreenData>,
                                           public std::enable_shared_from_this<SpecialOfferScreenController> {
 public:
  using ScreenController::ScreenController;

  [[nodiscard]] const std::shared_ptr<SpecialOffer>& specialOffer() const { return data().specialOffer; }
  [[nodiscard]] std::string SpecialOfferId() const;
  /// The name of its panel's template.
  [[nodiscard]] std::string SpecialOfferResource() const;
  /// Until its end; 0 once that has passed.
  [[nodiscard]] Millis TimeRemaining() const;
  // The offer's own texts, else the general ones.
  [[nodiscard]] std::string SpecialOfferTitle() const { return Text("title"); }
  [[nodiscard]] std::string SpecialOfferSmallTitle() const { return Text("small_title"); }
  [[nodiscard]] std::string SpecialOfferButtonTitle() const { return Text("button_title"); }
  /// Empty when neither has a text.
  [[nodiscard]] std::string SpecialOfferDescription() const { return Text("description", true); }
  [[nodiscard]] std::string SpecialOfferSmallDescription() const { return Text("small_description", true); }
  [[nodiscard]] std::string SpecialOfferDiscount() const;
  /// The shop's price, or "-".
  [[nodiscard]] std::string SpecialOfferPrice() const;
  /// What its purchase grants: the offer's one roll, which was drawn as it started.
  [[nodiscard]] std::vector<cranwork::CurrencyAmount> Rewards() const;

  /// From the buy request until the store answers.
  [[nodiscard]] bool Purchasing() const { return m_purchasing; }
  /// Buys it with the processing screen; `onBought` runs once it has been bought and granted.
  void Buy(std::function<void()> onBought);

 private:
  [[nodiscard]] std::string Text(std::string_view part, bool emptyWithoutText = false) const;

  Injected<cranwork::ITimerService> m_timerService{this};
  Injected<I18N> m_i18n{this};
  Injected<IStoreManager> m_storeManager{this};
  bool m_purchasing = false;
  Lifetime m_lifetime;
};

/// The six places of a reward screen's cards: the top row, left, middle and right, and the bottom row likewise.
struct SpecialOfferRewardCards {
  std::array<Handle<CardView>, 6> cards;
  Handle<Node> bottomRow;

  void Describe(Fields& f);
  /// Hides every card, then shows the first six rewards.
  void Place(const std::vector<cranwork::CurrencyAmount>& rewards, const cranwork::CurrencyManager& currencies) const;
};

/// The content of one panel template of the offer screen.
class SpecialOfferPanel final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetController(std::shared_ptr<SpecialOfferScreenController> controller);
  /// Fills the texts, the price and the rewards.
  void SetScreenData();
  /// What the panel showed, which its purchase granted.
  [[nodiscard]] const std::vector<cranwork::CurrencyAmount>& shownRewards() const { return m_shownRewards; }

 private:
  void OnCreated() override;
  void OnFrame() override;
  void Buy();

  SpecialOfferRewardCards m_rewards;
  Handle<Text> m_title;
  Handle<Text> m_smallTitle;
  Handle<Text> m_timer;
  Handle<Text> m_percentageText;
  Handle<Text> m_description;
  Handle<Text> m_smallDescription;
  Handle<Button> m_buyButton;
  Handle<Text> m_priceText;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<FeedbackManager> m_feedbackManager{this};
  std::shared_ptr<SpecialOfferScreenController> m_controller;
  std::vector<cranwork::CurrencyAmount> m_shownRewards;
  bool m_canUpdate = false;
};

/// Hosts the panel template that the offer names.
class SpecialOfferContainerScreen final : public UIScreenWith<SpecialOfferScreenController> {
 public:
  void Describe(Fields& f) override;

 private:
  void OnBeforeShow() override;
  void OnAfterHide() override;

  Handle<Node> m_panelParent;
  std::map<std::string, Handle<SpecialOfferPanel>> m_panels;
  Injected<AssetService> m_assetService{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<I18N> m_i18n{this};
  Lifetime m_whileOpen;
};

struct SpecialOfferRewardScreenData {
  std::shared_ptr<SpecialOfferScreenController> controller;
  /// As the offer's panel showed them.
  std::vector<cranwork::CurrencyAmount> rewards;
};

/// What a purchase gave; the purchase has granted it, and the screen only flies it to the counters.
class SpecialOfferRewardScreen final : public UIScreenWith<SpecialOfferRewardScreenData> {
 public:
  void Describe(Fields& f) override;

 private:
  void OnInit() override;
  void Populate() override;

  SpecialOfferRewardCards m_rewards;
  Handle<Button> m_confirmButton;
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<UIExplosionService> m_explosionService{this};
};

/// One offer's button in the dock, with its countdown.
class UISpecialOfferButton final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetSpecialOffer(std::shared_ptr<SpecialOffer> specialOffer, bool isLeftAnchored);
  [[nodiscard]] const std::shared_ptr<SpecialOffer>& SpecialOffer() const { return m_specialOffer; }
  [[nodiscard]] const std::shared_ptr<SpecialOfferScreenController>& SpecialOfferController() const {
    return m_controller;
  }
  [[nodiscard]] Button& button() const;
  /// Plays its entrance again.
  void AnimateSpecialOfferButton();

 private:
  void OnCreated() override;
  void OnFrame() override;
  void OnSpecialOfferButtonClick();

  Handle<Button> m_button;
  Handle<Text> m_timerText;
  Handle<Text> m_titleText;
  Handle<Node> m_image;
  Handle<Node> m_leftAnchor;
  Handle<Node> m_rightAnchor;
  Handle<EasyTweenPositionComponent> m_tween;
  Injected<ScreenManager> m_screenManager{this};
  std::shared_ptr<game::SpecialOffer> m_specialOffer;
  std::shared_ptr<SpecialOfferScreenController> m_controller;
};

/// Keeps a button in the dock for each running offer with an end, at most two of those the game put on itself and two
/// of the back end's. Entering a live event, it puts on the event's offers for the player's segment.
class SpecialOfferInstantiator final : public Component {
 public:
  static constexpr int SPECIAL_OFFERS_LIMIT = 2;
  static constexpr std::string_view kAlreadyBoughtInAppKey = "already_bought_in_app";

  void Describe(Fields& f) override;

  /// Newest first.
  [[nodiscard]] const std::vector<Handle<UISpecialOfferButton>>& SpecialOfferButtons() const {
    return m_specialOfferButtons;
  }

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void AddButton(const std::shared_ptr<SpecialOffer>& specialOffer);
  void OnSpecialOfferEnded(const std::shared_ptr<SpecialOffer>& specialOffer);
  void RefreshButtons();
  void ScheduleLocalOffers();
  [[nodiscard]] std::vector<std::shared_ptr<SpecialOffer>> ActiveFinite() const;

  Handle<Node> m_serverSideContainer;
  std::vector<Handle<UISpecialOfferButton>> m_specialOfferButtons;
  Injected<IStoreManager> m_storeManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<ActiveContent> m_activeContent{this};
  Injected<PrefsManager> m_prefsManager{this};
};

}  // namespace qf::game
