/*
 * Reveals a granted trunk one tap at a time, then may offer an extra reward, and ends with a
 * summary of all cards. m_currentScreenState chooses what OnRefresh shows, and
 * m_currentGivenCurrencyIndex is the next entry of the controller's AllCurrenciesGiven to reveal.
 * OnTap moves through the entries and on to the offer or the summary; a claimed offer returns to
 * revealing, and a reroll to the closed trunk. Purchases go through AskToPay, which takes the
 * price once the player has confirmed, while the controller keeps the amounts.
 */
#include "game/rewards/ui_gacha_screen.h"

#include "base/log.h"
#include "cranwork/economy/all_or_nothing.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/motion/animator.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/model/game_signals.h"
#include "game/services/adverts.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/settings_manager.h"
#include "game/services/tutorials.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/screens/item_list.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/state_buttons.h"

namespace qf::game {
namespace {

// Paired by position with m_trunkEffects: the effect at index 2 belongs to "gacha_epic". A change
// of order here needs the same change in the screen's list of effects.
constexpr std::string_view kTrunksWithEffects[] = {"gacha_gold",      "gacha_silver", "gacha_epic",
                                                   "gacha_legendary", "gacha_bronze", "gacha_timed"};
constexpr std::string_view kPriceCurrency = CurrencyService::kHardCurrencyId;
constexpr float kDealSeconds = 0.3f;
constexpr float kDealInterval = 0.07f;

std::string Times(double amount) { return "x" + ToDisplayableString(amount); }

std::string_view OfferKey(bool hasAlternative) {
  return hasAlternative ? "screen.gacha_extra_reward.multiple" : "screen.gacha_extra_reward.solo";
}

}  // namespace

void UIGachaScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_layoutContainer", m_layoutContainer);
  f("m_elementGroup", m_elementGroup);
  f("m_summaryGroup", m_summaryGroup);
  f("m_extraRewardGroup", m_extraRewardGroup);
  f("m_gachaImage", m_gachaImage);
  f("m_tornBackground", m_tornBackground);
  f("m_gachaAnimator", m_gachaAnimator);
  f("m_cardView", m_cardView);
  f("m_summaryCardParent", m_summaryCardParent);
  f("m_tapToOpenLabel", m_tapToOpenLabel);
  f("m_bubbleText", m_bubbleText);
  f("m_skipButton", m_skipButton);
  f("m_finishButton", m_finishButton);
  f("m_retryButton", m_retryButton);
  f("m_retryPriceText", m_retryPriceText);
  f("m_buyButton", m_buyButton);
  f("m_buyText", m_buyText);
  f("m_buyPriceText", m_buyPriceText);
  f("m_watchButton", m_watchButton);
  f("m_watchText", m_watchText);
  f("m_advertIcon", m_advertIcon);
  f("m_discardButton", m_discardButton);
  f("m_closedEffect", m_closedEffect);
  f("m_openedEffect", m_openedEffect);
  f("m_trunkEffects", m_trunkEffects);
  f("m_soundEvents", m_soundEvents);
  f("m_friendsBonus", m_friendsBonus);
  f("m_floatingTextSpeed", m_floatingTextSpeed);
}

Button& UIGachaScreen::skipButton() const { return *m_skipButton; }

Button& UIGachaScreen::finishButton() const { return *m_finishButton; }

void UIGachaScreen::OnInit() {
  m_extraRewardCost = m_settingsReader->Get("gacha_screen_extra_reward_cost", 0);
  m_retryRewardBaseCost = m_settingsReader->Get("gacha_screen_reroll_reward_cost", 10);
  m_retryRewardIncrementalCost = m_settingsReader->Get("gacha_screen_reroll_reward_incremental_cost", 5);

  OnClick(m_skipButton, [this] { OnTap(); });
  OnClick(m_finishButton, [this] { OnFinish(); });
  OnClick(m_retryButton, [this] { AskToReroll(); });
  OnClick(m_buyButton, [this] { AskToBuyExtraReward(); });
  OnClick(m_watchButton->button(), [this] { WatchAdvert(); });
  OnClick(m_discardButton, [this] {
    Play(kSummarySound);
    Enter(State::ShowSummary);
  });

  const int minStage = m_settingsReader->Get("gacha_screen_buy_button_min_stage", 0);
  // The stage index counts from 0, so a minimum stage of 3 is reached at index 2. Outside the main
  // game the stage does not matter.
  const bool reached = m_content->currentStageIndex() + 1 >= minStage || !IsMainGame(&*m_content);
  // There may be no advert manager. Hiding the button in that case is what lets WatchAdvert use
  // the manager unchecked.
  const bool canWatch = m_advertiseManager && m_settingsReader->Get("gacha_screen_watch_ad_button_enabled", true);
  m_buyButton->node().SetActive(m_extraRewardCost > 0 && reached);
  m_watchButton->node().SetActive(canWatch);
  m_buyText->SetText(m_i18n->Get(OfferKey(canWatch)));
  m_buyPriceText->SetText(ToText(m_extraRewardCost));
}

void UIGachaScreen::OnBeforeShow() {
  app().signalBus().Fire(OnScenaryChangeSignal{"#000000", "#000000"});
  // Starting from false makes OnFrame pass over a back press in the first frame, which may have
  // been meant for whatever was on top before.
  m_wasOnTop = false;
  m_timesRerolled = 0;
  const bool inTutorial = m_tutorialManager && m_tutorialManager->HasActiveTutorial();
  // No reroll is offered during a tutorial, nor at a cost of 0 or less.
  m_retryButton->node().SetActive(controller().CanReroll() && !inTutorial && rerollCost() > 0);

  // An offer left from an earlier showing is taken back first. Only the timed trunk makes a new
  // one, whose callback counts the bubble again at the current index, since the bonus may have
  // joined the entries.
  m_friendsBonus->Withdraw();
  if (controller().IsTimedTrunk()) {
    m_friendsBonus->Offer(controller(), [this] { ShowRemaining(m_currentGivenCurrencyIndex); });
  }
  m_currentScreenState = State::TapToOpen;
  ShowRemaining(0);
  OnRefresh();
}

// onFinish runs last: a next trunk that it opens must find the friends' offer and the summary
// cards of this one already cleared.
void UIGachaScreen::OnAfterHide() {
  m_friendsBonus->Withdraw();
  DeactivateItems(0, m_summaryCards);
  app().signalBus().Fire(OnScenaryChangeSignal{});
  // A copy, since it may open the next trunk and so replace the controller.
  CallIfSet(Action(data().onFinish));
}

void UIGachaScreen::OnFrame() {
  // The press that has just closed a dialog above is not for this screen.
  const bool onTop = m_screens->GetLastScreen() == this;
  // A back press counts only if the screen was on top in the previous frame too. The exchange
  // stores the new value even when the press is ignored, so the frame after that can react again.
  if (std::exchange(m_wasOnTop, onTop) && onTop && backPressed()) {
    // OnTap acts only in ShowElements and OnFinish only in ShowSummary, so the back button does
    // nothing during the extra offer, which has to be answered with its own buttons.
    OnTap();
    OnFinish();
  }
}

void UIGachaScreen::Enter(State state) {
  m_currentScreenState = state;
  Refresh();
}

void UIGachaScreen::OnRefresh() {
  // The groups are switched before the state's own method runs, because that method may change the
  // state: ShowClosedTrunk moves on to ShowElements, and ShowExtraReward may enter the summary.
  const State state = m_currentScreenState;
  m_layoutContainer->SetActive(state != State::ShowSummary);
  m_skipButton->node().SetActive(state != State::ShowExtraReward);
  m_tapToOpenLabel->SetActive(state == State::TapToOpen);
  m_elementGroup->SetActive(state == State::ShowElements || state == State::ShowExtraReward);
  m_extraRewardGroup->SetActive(state == State::ShowExtraReward);
  m_summaryGroup->SetActive(state == State::ShowSummary);
  switch (state) {
    case State::TapToOpen: return ShowClosedTrunk();
    case State::ShowElements: return ShowElement();
    case State::ShowExtraReward: return ShowExtraReward();
    case State::ShowSummary: return ShowSummary();
  }
}

void UIGachaScreen::ShowClosedTrunk() {
  // TapToOpen lasts only for this refresh. OnTap reacts to nothing but ShowElements, so without
  // this step the trunk could not be opened.
  m_currentScreenState = State::ShowElements;
  m_currentGivenCurrencyIndex = 0;
  // A boss fight names its reward, which need not have art of its own.
  const SpriteRef closed = m_assetService->GetGachaIcon(controller().GachaIcon());
  m_gachaImage->SetSprite(closed);
  m_gachaImage->SetEnabled(closed != nullptr);
  m_gachaAnimator->Play("Closed");
  m_closedEffect->SetActive(true);
  m_tornBackground->node().SetActive(false);
  m_openedEffect->SetActive(false);
  for (const Handle<Node>& effect : m_trunkEffects) effect->SetActive(false);
}

void UIGachaScreen::ShowElement() {
  const std::string& trunk = controller().GachaIcon();
  // "gacha_gold" is looked up as "torn_gacha_gold", for the image and for its background. A trunk
  // without a torn background has that node hidden.
  m_gachaImage->SetSprite(m_assetService->GetGachaIcon("torn_" + trunk));
  m_tornBackground->SetSprite(m_assetService->GetGachaBgIcon("torn_" + trunk));
  m_tornBackground->node().SetActive(m_tornBackground->sprite() != nullptr);
  ShowEntry(*m_cardView, m_currentGivenCurrencyIndex, true);
  // One more than the index, as the card now in view has left the trunk: over a roll of 3 the
  // bubble counts 3, 2, 1, 0.
  ShowRemaining(m_currentGivenCurrencyIndex + 1);
  Play(kRevealSound);
  m_gachaAnimator->Play("GachaScreenOpen");
  m_cardView->Shine();

  m_closedEffect->SetActive(false);
  m_openedEffect->SetActive(true);
  for (std::size_t i = 0; i < m_trunkEffects.size() && i < std::size(kTrunksWithEffects); ++i) {
    m_trunkEffects[i]->SetActive(kTrunksWithEffects[i] == trunk);
  }
  for (Particles* burst : m_openedEffect->FindAllInChildren<Particles>()) burst->Play();
}

void UIGachaScreen::ShowSummary() {
  m_friendsBonus->Withdraw();
  m_retryPriceText->SetText(ToText(rerollCost()));
  const std::size_t count = controller().AllCurrenciesGiven().size();
  ShowItems(count, m_summaryCards, *m_summaryCardParent,
            [](Node& parent) { return &CardView::Create(parent, CardViewType::Medium, {}); });
  for (std::size_t i = 0; i < count; ++i) {
    CardView& card = *m_summaryCards[i];
    ShowEntry(card, i, false);
    // The same cards can be dealt again, as after a reroll. Tweens left from the last deal would
    // go on scaling them, so they are ended before the scale is reset.
    app().tweens().KillAll(card.node().lifetime());
    card.node().SetScale(0);
    // The cards start 0.07 seconds apart: the fourth waits 0.21 seconds and has its full size at
    // 0.51.
    TweenScale(card.node(), 1, kDealSeconds)
        .SetEase(Ease::OutBack)
        .SetDelay(kDealInterval * static_cast<float>(i))
        .OnComplete([&card] { card.Shine(); });
  }
}

void UIGachaScreen::ShowExtraReward() {
  m_friendsBonus->Withdraw();
  ShowRemaining(m_currentGivenCurrencyIndex);
  // Once this has been called OffersExtraReward no longer holds, so the tap after the last claimed
  // entry leads to the summary and not back here.
  const auto& extra = controller().CalculateExtraReward();
  // With nothing to offer the screen goes on to the summary. Enter runs a whole refresh of its
  // own, so this method must return at once and not draw the offer over it.
  if (extra.empty()) return Enter(State::ShowSummary);

  ShowOfferButtons();
  if (!controller().IsExtraRewardVisible()) {
    m_cardView->SetCardView(m_i18n->Get("screen.gacha_extra_reward.card.mystery.title"),
                            m_assetService->GetStoreItemSprite("store_mystery_pack"), "");
  } else if (extra.size() == 1) {
    m_cardView->SetData({m_currencyManager->GetCurrency(extra[0].currencyId), false, Times(extra[0].currencyAmount),
                         CardViewColor::FORCE_COLOR});
  } else {
    // Several entries appear as one pack with their sum: 2 copies of one card and 3 of another
    // count as 5.
    double cards = 0;
    for (const cranwork::CurrencyAmount& entry : extra) cards += entry.currencyAmount;
    m_cardView->SetCardView(m_i18n->Get("screen.gacha_extra_reward.card.random_cards.title"),
                            m_assetService->GetStoreItemSprite("store_cards_pack"), Times(cards));
  }
  m_gachaAnimator->Play("GachaScreenOpen");
}

void UIGachaScreen::ShowOfferButtons() {
  const bool skipsAdverts = m_advertiseManager && m_advertiseManager->CanSkipAds();
  m_watchText->SetText(m_i18n->Get(skipsAdverts ? "button.skip_ad" : OfferKey(m_buyButton->node().activeSelf())));
  m_advertIcon->SetActive(!skipsAdverts);
}

void UIGachaScreen::ShowEntry(CardView& card, std::size_t index, bool inColor) {
  const auto& entries = controller().AllCurrenciesGiven();
  // Showing another trunk over this one keeps the index.
  if (index >= entries.size()) return;
  card.SetData({.currency = m_currencyManager->GetCurrency(entries[index].currencyId),
                .amountWon = Times(entries[index].currencyAmount),
                .color = inColor ? CardViewColor::FORCE_COLOR : CardViewColor::IGNORE,
                .isFacebookReward = controller().IsFacebookReward(index)});
}

void UIGachaScreen::ShowRemaining(int revealed) {
  // This turns negative when the index was reached in a longer roll than the one now held; the
  // bubble then shows 0.
  const int remaining = static_cast<int>(controller().AllCurrenciesGiven().size()) - revealed;
  if (remaining < 0) LogWarning("Possibly Opening multiple gachas at once!");
  m_bubbleText->SetText(ToText(std::max(remaining, 0)));
}

void UIGachaScreen::OnTap() {
  if (m_currentScreenState != State::ShowElements) return;
  Play(kOpenSound);
  // With 3 entries, the first three taps reveal entries 0 to 2 and leave the index at 3. The
  // fourth finds 3 >= 3 and ends the revealing.
  if (m_currentGivenCurrencyIndex >= std::ssize(controller().AllCurrenciesGiven())) {
    return Enter(controller().OffersExtraReward() ? State::ShowExtraReward : State::ShowSummary);
  }
  // ShowElement reads the index during the refresh, so it is raised only afterwards. The other way
  // round, entry 0 would be skipped.
  Refresh();
  ++m_currentGivenCurrencyIndex;
}

void UIGachaScreen::OnFinish() {
  if (m_currentScreenState == State::ShowSummary) Hide();
}

void UIGachaScreen::WatchAdvert() {
  const auto claim = whileShown().Guard([this](int /*amount*/) { ClaimExtraReward(); });
  if (m_advertiseManager->CanSkipAds()) {
    return m_advertiseManager->SubscriptionSkipVideoReward(*m_content, GachaScreenController::kAdvertPlacement, claim);
  }
  const auto fail = whileShown().Guard([this](int errorCode) {
    // Without a connection nothing is claimed and the offer stays open, so the player can try
    // again or choose another button.
    if (errorCode == IAdvertiseManager::kNoInternetError) return Say("screen.generic.no_internet_connection_title");
    // Any other failure is not the player's.
    ClaimExtraReward();
    Say("screen.generic.failed_to_watch_ad_description");
  });
  m_watchButton->TryWaitingAnimation(
      [this] { return m_advertiseManager->IsAdReady(); }, m_advertiseManager->GetLoadAdsTimeout(),
      [this, claim, fail] {
        m_advertiseManager->ShowAd(*m_content, GachaScreenController::kAdvertPlacement, claim, fail);
        m_watchButton->ResetTweenerRoutiner();
      });
}

void UIGachaScreen::ClaimExtraReward() {
  // A watched advert, a failed one and a purchase all end here. The first to arrive leaves
  // ShowExtraReward, so a later one grants nothing more.
  if (m_currentScreenState != State::ShowExtraReward) return;
  m_watchButton->ResetTweenerRoutiner();
  controller().ClaimExtraReward();
  // Set directly and not through Enter, whose refresh would reveal the next entry once before
  // OnTap reveals it again. The claimed entries follow the roll, so after a roll of 3 the index
  // already stands at the first of them.
  m_currentScreenState = State::ShowElements;
  OnTap();
}

void UIGachaScreen::AskToBuyExtraReward() {
  // An advert that came meanwhile would give the reward, and leave the player paying for nothing.
  m_watchButton->ResetTweenerRoutiner();
  AskToPay("screen.confirm_purchase.title", "screen.gacha_extra_reward.description", m_extraRewardCost,
           controller().ExtraCurrenciesGiven(), [this] { ClaimExtraReward(); });
}

void UIGachaScreen::AskToReroll() {
  AskToPay("screen.gacha_reroll_reward.title", "screen.gacha_reroll_reward.description", rerollCost(), {},
           [this] { Reroll(); });
}

void UIGachaScreen::Reroll() {
  // Read before m_timesRerolled goes up, so that analytics report the price of this reroll and not
  // of the next.
  const auto price = static_cast<float>(rerollCost());
  ++m_timesRerolled;
  // Until the new roll is opened, the trunk counts what it held.
  ShowRemaining(0);
  controller().RerollRewards();
  Enter(State::TapToOpen);
  app().signalBus().Fire(OnAnalyticsSinkSignal{
      {std::string(kPriceCurrency), price, AnalyticsItemType::GachaReroll, controller().GachaIcon()}});
}

void UIGachaScreen::AskToPay(std::string_view titleKey, std::string_view descriptionKey, int price,
                             GachaScreenController::Amounts cards, Action purchase) {
  const auto pay = [this, price, purchase = std::move(purchase)] {
    // Checked on confirming and not on opening the dialog, as the balance may change while it is
    // up. The price is captured by value, so the sum taken is the sum shown.
    if (!m_currencyManager->HasCurrencyAmount(kPriceCurrency, price)) return Say("screen.generic.not_enough_diamonds");
    cranwork::AllOrNothing(*m_currencyManager, {}, [&] {
      purchase();
      m_currencyManager->RemoveCurrencyAmount(kPriceCurrency, price);
    });
  };
  m_screens
      ->Open<GenericRewardScreen>({.title = m_i18n->Get(titleKey),
                                   .description = m_i18n->Get(descriptionKey, price),
                                   .currencyAmounts = std::move(cards),
                                   .iconCurrencyId = std::string(kPriceCurrency),
                                   .costText = ToText(price),
                                   .onConfirm = whileShown().Guard(pay),
                                   .onCancel = [] {}})
      .KeepAlwaysOnTop();
}

void UIGachaScreen::Say(std::string_view key) {
  m_floatingTexts->Create({.text = m_i18n->Get(key), .speed = m_floatingTextSpeed});
}

// at() throws for a sound without an entry, so m_soundEvents needs an event for each Sound played
// by this screen.
void UIGachaScreen::Play(Sound sound) { m_audioManager->PostEvent(m_soundEvents.at(sound)); }

void UIGachaScreenSummaryElement::Describe(Fields& f) {
  f("m_currencyIcon", m_currencyIcon);
  f("m_nameText", m_nameText);
  f("m_quantityText", m_quantityText);
}

// Icon, name and quantity arrive in the Line ready for display, so the row looks nothing up and
// formats nothing.
void UIGachaScreenSummaryElement::Set(const GachaScreenController::Line& line) {
  m_currencyIcon->SetSprite(line.icon);
  m_nameText->SetText(line.name);
  m_quantityText->SetText(line.quantity);
}

}  // namespace qf::game
