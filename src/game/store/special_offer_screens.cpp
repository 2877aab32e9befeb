/*
 * Takes a special offer from its dock button to the screen that shows what was bought. The
 * instantiator gives the store's active finite offers buttons, each button makes a controller, and
 * a tap hands that controller to the container screen, which instantiates or reuses the panel the
 * offer names. The panel buys through the controller, and on success it hides the container and
 * opens the reward screen with the rewards it showed. Started and ended events keep the buttons in
 * step with the store, and an ended event also closes the open screen of that offer. A panel needs
 * SetController before SetScreenData, which reads the controller unchecked.
 */
#include "game/store/special_offer_screens.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/render/screen_space.h"
#include "engine/render/text.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "game/model/active_content.h"
#include "game/model/downloaded_content.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/prefs_manager.h"
#include "game/store/special_offer.h"
#include "game/store/store_manager.h"
#include "game/store/store_requirements.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/effects/feedback_manager.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/easy_tween.h"

namespace qf::game {
namespace {

// Text looks under this prefix twice: for an offer "x" and part "title", first
// "screen.special_offer.x.title", then "screen.special_offer.title".
constexpr std::string_view kTextKey = "screen.special_offer.";

}  // namespace

std::string SpecialOfferScreenController::SpecialOfferId() const { return specialOffer()->staticDataId(); }

std::string SpecialOfferScreenController::SpecialOfferResource() const {
  return specialOffer()->specialOfferData()._resource;
}

Millis SpecialOfferScreenController::TimeRemaining() const {
  const auto& offer = *specialOffer();
  const Millis end = offer.timeStartedInMilliseconds() + offer.specialOfferData().durationInMilliseconds();
  // Started at 1,000 with a duration of 5,000, the offer ends at 6,000: at 4,500 this gives 1,500,
  // and at 7,000 the -1,000 is raised to 0. The panel's OnFrame takes 0 as the sign to close.
  return std::max<Millis>(0, end - m_timerService->timestamp());
}

std::string SpecialOfferScreenController::Text(std::string_view part, bool emptyWithoutText) const {
  const std::string own = Format("{0}{1}.{2}", kTextKey, SpecialOfferId(), part);
  if (m_i18n->Has(own)) return m_i18n->Get(own);
  const std::string general = Format("{0}{1}", kTextKey, part);
  // Without the flag a missing general text still goes to Get, so the caller receives whatever
  // I18N answers for an unknown key.
  if (emptyWithoutText && !m_i18n->Has(general)) return "";
  return m_i18n->Get(general);
}

std::string SpecialOfferScreenController::SpecialOfferDiscount() const {
  return OfferBadgeText(specialOffer()->specialOfferData(), *m_i18n);
}

std::string SpecialOfferScreenController::SpecialOfferPrice() const {
  const auto item = m_storeManager->GetProduct(SpecialOfferId());
  // Only an in-app purchase requirement carries a price to display. A product the store doesn't
  // know and one with another kind of requirement both end in "-".
  const auto* requirement = item ? dynamic_cast<const StoreItemIAPRequirement*>(&item->Requirement()) : nullptr;
  return requirement ? requirement->GetDisplayablePrice() : "-";
}

std::vector<cranwork::CurrencyAmount> SpecialOfferScreenController::Rewards() const {
  return specialOffer()->RolledRewards();
}

void SpecialOfferScreenController::Buy(std::function<void()> onBought) {
  // Set before the store is called, so that an answer given during the call still leaves the flag
  // false. The answer clears it on failure too, which lets the player try again. This method
  // doesn't test the flag; the panel does that before calling.
  m_purchasing = true;
  m_storeManager->BuyProduct(SpecialOfferId(), m_lifetime.Guard([this, onBought = std::move(onBought)](bool bought) {
    m_purchasing = false;
    if (bought && onBought) onBought();
  }),
                             /*hasProcessingScreen=*/true);
}

// The order of the indices has to match the enum in Place, which addresses the cards by number.
// The panel and the reward screen both call this from their own Describe, so these names sit among
// their fields.
void SpecialOfferRewardCards::Describe(Fields& f) {
  f("m_topLeft", cards[0]);
  f("m_topMiddle", cards[1]);
  f("m_topRight", cards[2]);
  f("m_bottomLeft", cards[3]);
  f("m_bottomMiddle", cards[4]);
  f("m_bottomRight", cards[5]);
  f("m_bottomRow", bottomRow);
}

void SpecialOfferRewardCards::Place(const std::vector<cranwork::CurrencyAmount>& rewards,
                                    const cranwork::CurrencyManager& currencies) const {
  enum { TopLeft, TopMiddle, TopRight, BottomLeft, BottomMiddle, BottomRight };
  // A panel is reused for later offers, so cards left from an offer with more rewards must go
  // before the new ones are shown.
  for (const auto& card : cards) {
    if (card) card->node().SetActive(false);
  }
  // Three rewards fit in the top row, so the bottom row appears from the fourth on.
  if (bottomRow) bottomRow->SetActive(rewards.size() > 3);
  // Where each reward goes, by how many there are.
  std::vector<int> places;
  // The cap sends six or more rewards to the default case, and those past the sixth get no card.
  // With no rewards the method returns with every card already hidden.
  switch (std::min<std::size_t>(rewards.size(), 6)) {
    case 0: LogError("[SpecialOfferPanel.SetScreenData] The Special offer needs to have at least one reward!"); return;
    case 1: places = {TopMiddle}; break;
    case 2: places = {TopLeft, TopRight}; break;
    case 3: places = {TopMiddle, TopLeft, TopRight}; break;
    case 4: places = {TopMiddle, TopLeft, TopRight, BottomMiddle}; break;
    // The list follows the order of the rewards: of five, the first stands top middle, then top
    // left, top right, bottom left and bottom right.
    case 5: places = {TopMiddle, TopLeft, TopRight, BottomLeft, BottomRight}; break;
    default: places = {TopMiddle, TopLeft, TopRight, BottomMiddle, BottomLeft, BottomRight}; break;
  }
  // No list is longer than the rewards it was chosen for, so rewards[i] stays in range.
  for (std::size_t i = 0; i < places.size(); ++i) {
    CardView* card = cards[static_cast<std::size_t>(places[i])].get();
    const auto currency = currencies.GetCurrency(rewards[i].currencyId);
    // A reward without a known currency, or a place without a card, leaves a gap; the later
    // rewards keep their places.
    if (!card || !currency) continue;
    card->SetData({.currency = currency,
                   .amountWon = "x" + ToDisplayableStringCeil(rewards[i].currencyAmount),
                   .color = CardViewColor::FORCE_COLOR});
    card->node().SetActive(true);
  }
}

void SpecialOfferPanel::Describe(Fields& f) {
  m_rewards.Describe(f);
  f("m_title", m_title);
  f("m_smallTitle", m_smallTitle);
  f("m_timer", m_timer);
  f("m_percentageText", m_percentageText);
  f("m_description", m_description);
  f("m_smallDescription", m_smallDescription);
  f("m_buyButton", m_buyButton);
  f("m_priceText", m_priceText);
}

void SpecialOfferPanel::OnCreated() {
  // Buy reads the controller at the click, so one subscription serves every offer this panel is
  // given.
  if (m_buyButton) lifetime() += m_buyButton->onClick().Subscribe([this] { Buy(); });
}

void SpecialOfferPanel::SetController(std::shared_ptr<SpecialOfferScreenController> controller) {
  m_controller = std::move(controller);
  // Starts the countdown again: OnFrame turns it off when an offer runs out, and the same panel
  // may then receive another offer.
  m_canUpdate = true;
}

void SpecialOfferPanel::SetScreenData() {
  // A template may leave out any of these texts, so an empty handle is passed over.
  const auto set = [](const Handle<Text>& text, const std::string& value) {
    if (text) text->SetText(value);
  };
  set(m_title, m_controller->SpecialOfferTitle());
  set(m_smallTitle, m_controller->SpecialOfferSmallTitle());
  set(m_percentageText, m_controller->SpecialOfferDiscount());
  set(m_priceText, m_controller->SpecialOfferPrice());
  set(m_description, m_controller->SpecialOfferDescription());
  set(m_smallDescription, m_controller->SpecialOfferSmallDescription());
  // Kept as a copy so that Buy can hand on exactly what the player saw.
  m_shownRewards = m_controller->Rewards();
  m_rewards.Place(m_shownRewards, *m_currencyManager);
}

void SpecialOfferPanel::OnFrame() {
  if (!m_canUpdate || !m_controller) return;
  const Millis left = m_controller->TimeRemaining();
  if (left > 0) {
    if (m_timer) m_timer->SetText(ToDisplayableDateTimeRelevantParts(left, 2));
    return;
  }
  // Cleared before the hide, so that the screen is asked to close once and not on every frame
  // while the panel still runs.
  m_canUpdate = false;
  m_screenManager->Hide<SpecialOfferContainerScreen>();
}

void SpecialOfferPanel::Buy() {
  // Further taps are dropped until the store has answered the first one.
  if (!m_controller || m_controller->Purchasing()) return;
  // The rewards as shown: what the purchase grants, whatever the offer's rewards would roll once it is claimed.
  m_controller->Buy(lifetime().Guard([this, controller = m_controller, shown = m_shownRewards] {
    m_screenManager->Hide<SpecialOfferContainerScreen>();
    // The inner callback takes these two pointers and not the panel, so it can run after the panel
    // has gone. Both services must still exist then.
    auto* feedback = m_feedbackManager.get();
    ScreenManager* screens = m_screenManager.get();
    feedback->DoFeedback([feedback, screens, controller, shown] {
      // The finisher runs as the reward screen's after-hide callback, so the feedback lasts until
      // the player has closed that screen.
      screens->Open<SpecialOfferRewardScreen>({.controller = controller, .rewards = shown},
                                              {.onAfterHide = feedback->Finisher()});
    });
  }));
}

void SpecialOfferContainerScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_panelParent", m_panelParent);
}

void SpecialOfferContainerScreen::OnBeforeShow() {
  // Drops the subscription of an earlier showing, so that two showings in a row don't leave two
  // handlers.
  m_whileOpen.End();
  const std::string offerId = controller().SpecialOfferId();
  m_whileOpen +=
      m_eventManager->Subscribe<SpecialOfferEndedEvent>([this, offerId](const SpecialOfferEndedEvent& ended) {
        // Compared by id, so that the end of a different offer leaves this screen open.
        if (const auto offer = ended.specialOffer(); offer && offer->staticDataId() == offerId) Hide();
      });

  const std::string resource = controller().SpecialOfferResource();
  const auto panelTemplate = m_assetService->GetSpecialOffer(resource);
  // Without a template there is nothing to show: the player gets a floating text and the screen
  // closes at once, with the cached panels untouched.
  if (!panelTemplate) {
    m_floatingTexts->Create({m_i18n->GetOrDefault("floating_text.special_offer_open_failed",
                                                  "Can't open the Special Offer. Please, contact the support.")});
    HideImmediate();
    return;
  }
  // Panels stay in the map after use, so the one shown last has to be hidden before another takes
  // its place.
  for (auto& [name, panel] : m_panels) {
    if (panel) panel->node().SetActive(false);
  }
  // The index operator adds an empty handle for a new resource, which the next line fills. Two
  // offers that name the same resource therefore share one panel.
  Handle<SpecialOfferPanel>& panel = m_panels[resource];
  if (!panel) panel = &panelTemplate->Instantiate<SpecialOfferPanel>(m_panelParent ? *m_panelParent : node());
  // The controller comes first because SetScreenData reads it, and activation last so that the
  // panel doesn't appear with the previous offer's texts.
  panel->SetController(controller().shared_from_this());
  panel->SetScreenData();
  panel->node().SetActive(true);
}

void SpecialOfferContainerScreen::OnAfterHide() { m_whileOpen.End(); }

void SpecialOfferRewardScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  m_rewards.Describe(f);
  f("m_confirmButton", m_confirmButton);
}

void SpecialOfferRewardScreen::OnInit() {
  OnClick(m_confirmButton, [this] {
    const Vec2 from = ScreenRect(node()).center();
    // The rewards are read at the click and not when the button is wired. Each one flies from the
    // centre of the screen's rectangle, measured before the screen hides.
    for (const auto& [id, amount] : data().rewards) m_explosionService->DoCurrencyExplosion(id, from, amount);
    Hide();
  });
}

// Uses the same layout as the panel, so each reward takes the same place here as it had there.
void SpecialOfferRewardScreen::Populate() { m_rewards.Place(data().rewards, *m_currencyManager); }

void UISpecialOfferButton::Describe(Fields& f) {
  f("m_button", m_button);
  f("m_timerText", m_timerText);
  f("m_titleText", m_titleText);
  f("m_image", m_image);
  f("m_leftAnchor", m_leftAnchor);
  f("m_rightAnchor", m_rightAnchor);
  f("m_tween", m_tween);
}

// Needs a template that has a button, as the handle is dereferenced unchecked.
Button& UISpecialOfferButton::button() const { return *m_button; }

void UISpecialOfferButton::OnCreated() {
  if (m_button) lifetime() += m_button->onClick().Subscribe([this] { OnSpecialOfferButtonClick(); });
}

// Also called on a button that served another offer before, so parent, scales, position,
// controller, name and title are all set anew. The offer must not be null.
void UISpecialOfferButton::SetSpecialOffer(std::shared_ptr<game::SpecialOffer> specialOffer, bool isLeftAnchored) {
  m_specialOffer = std::move(specialOffer);
  // The picture faces the side that it stands on: what it holds is mirrored on the right.
  if (Node* anchor = isLeftAnchored ? m_leftAnchor.get() : m_rightAnchor.get(); anchor && m_image) {
    m_image->SetParent(*anchor);
    m_image->SetScale(Vec2{1, 1});
    // Both sides set a scale, because a reused button may come from the other side with its
    // children still mirrored.
    for (Node* child : m_image->children()) child->SetScale(isLeftAnchored ? Vec2{1, 1} : Vec2{-1, 1});
    // Cancels the anchor's own height: under an unscaled anchor at y = 12 the picture sits at -12,
    // which is 0 in the space of the anchor's parent.
    m_image->SetPosition({0, -anchor->position().y});
  }
  // A new controller starts with no purchase pending. The old one lives on for as long as a panel
  // or a callback still shares it.
  m_controller = container().Make<SpecialOfferScreenController>(SpecialOfferScreenData{m_specialOffer});
  node().SetName("offer_" + m_specialOffer->staticDataId());
  if (m_titleText) m_titleText->SetText(m_controller->SpecialOfferButtonTitle());
  AnimateSpecialOfferButton();
}

void UISpecialOfferButton::AnimateSpecialOfferButton() {
  if (m_tween) m_tween->Animate();
}

void UISpecialOfferButton::OnFrame() {
  if (m_controller && m_timerText) {
    // The time stops at 0 and the button stays; hiding it is left to RefreshButtons.
    m_timerText->SetText(ToDisplayableDateTime(m_controller->TimeRemaining(), 2, false, false));
  }
}

void UISpecialOfferButton::OnSpecialOfferButtonClick() {
  // Tested at the tap, since the button can still be visible when its offer has just ended.
  if (!m_specialOffer || !m_specialOffer->isActive()) {
    LogInfo("[UISpecialOfferButton.OnSpecialOfferButtonClick] This special offer isn't active anymore.");
    return;
  }
  // Each tap passes the same controller, so a purchase still pending when the screen is closed and
  // opened again keeps blocking a second one.
  m_screenManager->GetScreen<SpecialOfferContainerScreen>().Show(m_controller);
}

void SpecialOfferInstantiator::Describe(Fields& f) { f("m_serverSideContainer", m_serverSideContainer); }

std::vector<std::shared_ptr<SpecialOffer>> SpecialOfferInstantiator::ActiveFinite() const {
  std::vector<std::shared_ptr<SpecialOffer>> offers;
  for (const auto& offer : m_storeManager->Offers().ActiveFinite()) {
    // The store's list can hold offers of other kinds, which the cast filters out.
    if (auto special = std::dynamic_pointer_cast<SpecialOffer>(offer)) offers.push_back(std::move(special));
  }
  return offers;
}

void SpecialOfferInstantiator::OnCreated() {
  // AddButton inserts at the front, so the last offer of the store's list ends up first.
  for (const auto& offer : ActiveFinite()) AddButton(offer);
}

void SpecialOfferInstantiator::OnEnabled() {
  const ActiveContent& content = *m_activeContent;
  // Only a change of content into an event schedules offers; being enabled again within the same
  // content does not.
  if (content.previousContentId != content.currentContentId && content.IsEvent()) ScheduleLocalOffers();
  whileEnabled() +=
      m_eventManager->Subscribe<SpecialOfferStartedEvent>([this](const SpecialOfferStartedEvent& started) {
        if (const auto offer = started.specialOffer()) AddButton(offer);
      });
  whileEnabled() += m_eventManager->Subscribe<SpecialOfferEndedEvent>([this](const SpecialOfferEndedEvent& ended) {
    if (const auto offer = ended.specialOffer()) OnSpecialOfferEnded(offer);
  });
  // Events are heard only while enabled, so this hides the buttons of offers that ended in the
  // meantime.
  RefreshButtons();
}

void SpecialOfferInstantiator::AddButton(const std::shared_ptr<SpecialOffer>& specialOffer) {
  if (!specialOffer->isFinite()) return;
  const bool isLocal = specialOffer->IsLocalTriggered();
  Handle<UISpecialOfferButton> button;
  // Reuses the last button when there are enough for all active offers, the new one included. With
  // two buttons, one of them ended, a new offer makes two active and takes the back one, where
  // OnSpecialOfferEnded puts ended buttons. With both still running there are three active, and a
  // new button is made.
  if (!m_specialOfferButtons.empty() && m_specialOfferButtons.size() >= ActiveFinite().size()) {
    button = m_specialOfferButtons.back();
    m_specialOfferButtons.pop_back();
  } else {
    const auto buttonTemplate = m_assetService->GetSpecialOfferButton(specialOffer->specialOfferData()._buttonResource);
    if (!buttonTemplate) return;
    button = &buttonTemplate->Instantiate<UISpecialOfferButton>(node());
  }
  Node& parent = isLocal || !m_serverSideContainer ? node() : *m_serverSideContainer;
  button->node().SetParent(parent);
  // First among the siblings, to match the insertion at the front of the list below.
  button->node().SetSiblingIndex(0);
  // Offers the game triggered itself face left, the back end's face right.
  button->SetSpecialOffer(specialOffer, isLocal);
  // The newest stands first because RefreshButtons counts from the front and hides what exceeds
  // the limit.
  m_specialOfferButtons.insert(m_specialOfferButtons.begin(), button);
  RefreshButtons();
}

// Keeps the ended offer's button for reuse and moves it to the back of both the list and its
// siblings: when B ends, A, B, C becomes A, C, B.
void SpecialOfferInstantiator::OnSpecialOfferEnded(const std::shared_ptr<SpecialOffer>& specialOffer) {
  const auto found = std::ranges::find_if(m_specialOfferButtons, [&](const Handle<UISpecialOfferButton>& button) {
    return button && button->SpecialOffer() && button->SpecialOffer()->staticDataId() == specialOffer->staticDataId();
  });
  if (found != m_specialOfferButtons.end()) {
    // Copied before the erase, which invalidates the iterator.
    Handle<UISpecialOfferButton> button = *found;
    m_specialOfferButtons.erase(found);
    if (Node* parent = button->node().parent()) {
      button->node().SetSiblingIndex(static_cast<int>(parent->children().size()) - 1);
    }
    m_specialOfferButtons.push_back(button);
  }
  RefreshButtons();
}

void SpecialOfferInstantiator::RefreshButtons() {
  const auto active = ActiveFinite();
  int local = 0;
  int server = 0;
  for (const auto& button : m_specialOfferButtons) {
    if (!button) continue;
    const auto& offer = button->SpecialOffer();
    // Each kind has its own count, and a button without an offer counts as the back end's. Ended
    // offers are counted too, so it is their place at the back that keeps them from using up a
    // slot. Of three running local offers the third is hidden; once the first ends and moves back,
    // the other two are counted 1 and 2 and both show.
    int& count = offer && offer->IsLocalTriggered() ? local : server;
    ++count;
    const bool running = offer && std::ranges::find(active, offer) != active.end();
    button->node().SetActive(running && count <= SPECIAL_OFFERS_LIMIT);
  }
}

void SpecialOfferInstantiator::ScheduleLocalOffers() {
  // The schedule is optional; without one no local offers are put on.
  const auto* schedule = container().TryResolve<ILiveEventSchedule>();
  if (!schedule) return;
  const std::string contentId = m_activeContent->contentToLoad;
  const auto editions = schedule->PlayableEditions();
  const auto edition = std::ranges::find_if(
      editions, [&](const ILiveEventSchedule::Edition& each) { return each.isCurrent && each.contentId == contentId; });
  if (edition == editions.end()) return;
  // A player with no stored value counts as a non-spender.
  const bool spender = m_prefsManager->Get(kAlreadyBoughtInAppKey, false);
  for (const auto& each : m_storeManager->Offers().All()) {
    const auto offer = std::dynamic_pointer_cast<SpecialOffer>(each);
    if (!offer) continue;
    const SpecialOfferData& data = offer->specialOfferData();
    // A segment with any other value lets both groups through.
    if ((data._segment == "spenders" && !spender) || (data._segment == "nonspenders" && spender)) continue;
    const std::string& condition = data._activationConditionId;
    // The condition must contain "event_" and end in "claimed_100": "event_x_claimed_100" passes,
    // "event_x_claimed_50" doesn't. An offer that already runs isn't scheduled again.
    if (offer->isActive() || condition.find("event_") == std::string::npos || !condition.ends_with("claimed_100")) {
      continue;
    }
    LogInfo("SetLocalOffer: special_offer_id - {0}", offer->IAPProduct() ? offer->IAPProduct()->Id() : "");
    // The delay is in hours and is multiplied as a double, so 1.5 gives an hour and a half. It
    // counts from the start of the edition, not from now, so for a player who enters late the
    // result may lie in the past.
    const Millis start = edition->startDate + static_cast<Millis>(static_cast<double>(data._startDelay) * kHour);
    offer->ScheduleSpecialOffer(start, /*isLocalTriggered=*/true);
  }
}

}  // namespace qf::game
