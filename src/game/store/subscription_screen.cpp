/*
 * Shows the offer of a subscription to a player without one, and the running benefits to a member.
 * OnInit fixes the subscription id and wires the buttons, Populate picks one of the two layouts
 * from m_subscribed, and OnFrame keeps the member's countdown moving. The offer text is built in
 * steps through shared members: SetRewardStringBuilder fills m_rewardLines,
 * SetDescriptionStringBuilder puts them into m_description, and the caller reads the result from
 * there. The VIP collector's panel may be absent, and the code that reads it allows for that.
 */
#include "game/store/subscription_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/format.h"
#include "base/text.h"
#include "cranwork/economy/base_collector.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator_states.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_manager.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/model/collectors.h"
#include "game/services/asset_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/named_settings.h"
#include "game/services/settings_manager.h"
#include "game/services/string_extensions.h"
#include "game/store/purchase_service.h"
#include "game/store/store_manager.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/collector_panel.h"

namespace qf::game {

namespace {

// Null when the panel or its entity is absent, so callers test the result. The pointer owns
// nothing; each caller asks for it anew instead of keeping it.
const cranwork::BaseCollectorEntity* VipCollectorOf(const SubscriptionScreenData& data) {
  const CollectorPanel* panel = data.collectorPanel.get();
  return panel ? panel->CollectorEntity().get() : nullptr;
}

}  // namespace

double SubscriptionScreenController::TimeRemainingForNextBatch() const {
  const auto* collector = VipCollectorOf(data());
  if (!collector) return 0;
  const auto duration = static_cast<double>(collector->duration());
  const auto* state = collector->generatorState();
  // Progress runs as a fraction: a duration of 14,400,000 ms at progress 0.25 leaves 10,800,000.
  // Without a generator state the progress counts as 0 and the whole duration is left.
  return duration - duration * (state ? state->progress() : 0);
}

std::string SubscriptionScreenController::DisplayableTimeRemainingForNextBatch() const {
  return ToDisplayableDateTimeRelevantParts(TimeRemainingForNextBatch(), 2);
}

void SubscriptionScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_titleText", m_titleText);
  f("m_descriptionText", m_descriptionText);
  f("m_confirmButton", m_confirmButton);
  f("m_confirmButtonText", m_confirmButtonText);
  f("m_closeButton", m_closeButton);
  f("m_declineButton", m_declineButton);
  f("m_upgradeButton", m_upgradeButton);
  f("m_saleBadge", m_saleBadge);
  f("m_saleBadgeText", m_saleBadgeText);
  f("m_image", m_image);
  f("m_firstTimeSubscriberCardView", m_firstTimeSubscriberCardView);
  f("m_memberPerks", m_memberPerks);
  f("m_memberPerksText", m_memberPerksText);
  f("m_cycleBar", m_cycleBar);
}

// 7,200,000 ms gives 2 and 1,800,000 ms gives 30. The result is not rounded here: 5,400,000 ms
// gives 1.5, which RewardLines rounds to 2 for display.
double SubscriptionScreen::PayoutInterval(Millis interval) {
  const double hours = static_cast<double>(interval) / 3'600'000;
  return hours >= 1 ? hours : static_cast<double>(interval) / 60'000;
}

void SubscriptionScreen::OnInit() {
  m_currentSubscriptionId = m_purchaseService->GetCurrentSubscriptionId();
  // m_subscribed is not read again while the screen is shown, so the screen closes on a change
  // instead of showing the old state.
  lifetime() += m_signals->Subscribe<OnSubscriptionChangedSignal>([this] {
    if (IsShown()) Hide();
  });
  OnClick(m_closeButton, [this] { Hide(); });
  OnClick(m_declineButton, [this] { Hide(); });
  OnClick(m_confirmButton, [this] { InitiatePurchase(); });
  OnClick(m_upgradeButton, [this] { UpdateSubscription(); });
  // Hidden until SetDescriptionStringBuilder finds a first-time reward to put on it.
  m_firstTimeSubscriberCardView->node().SetActive(false);
}

void SubscriptionScreen::Populate() {
  // Decided before each showing; a change of subscription while shown closes the screen instead.
  if (!IsShown()) m_subscribed = m_purchaseService->IsSubscribed(m_currentSubscriptionId);
  if (const CollectorPanel* panel = data().collectorPanel.get()) {
    m_image->SetSprite(m_assetService->GetVipCollectorUISprite(panel->Resource()));
  }
  // Has to run before the discount is looked at below: it switches the sale badge on for every
  // non-member, and the discount then decides whether it stays. For a member it is switched off
  // here and the early return leaves it so.
  SetButtonStates();
  ShowMembership();
  if (m_subscribed) {
    m_firstTimeSubscriberCardView->node().SetActive(false);
    m_titleText->SetText(m_i18n->Get(SUBSCRIBED_TITLE_KEY));
    SetSubscribedDescription();
    m_confirmButtonText->SetText(m_i18n->Get(BUTTON_SUBSCRIBED_KEY));
    return;
  }
  // This call also decides whether the first-time card is shown, which is why only the member's
  // branch above hides the card itself.
  SetDescriptionStringBuilder("", "");
  m_descriptionText->SetText(m_description);
  m_titleText->SetText(m_i18n->Get(UNSUBCRIBED_TITLE_KEY));
  const int discount = GetSubscriptionDiscountAmount(m_settingsReader.get());
  // A discount of 0 takes away the badge that SetButtonStates has just switched on.
  m_saleBadge->SetActive(discount > 0);
  if (discount > 0) m_saleBadgeText->SetText(m_i18n->Get("screen.store.subscription_banner.badge.text", discount));
  m_confirmButtonText->SetText(m_i18n->Get(m_purchaseService->GetCurrentOfferSubscriptionPeriodI18NKey(),
                                           m_purchaseService->GetProductLocalizedPrice(m_currentSubscriptionId)));
}

void SubscriptionScreen::OnFrame() {
  // The time left shrinks between calls of Populate, so the member's text and bar are set again on
  // each frame. The offer has nothing that runs, and is left alone.
  if (IsShown() && m_subscribed) SetSubscribedDescription();
}

void SubscriptionScreen::SetButtonStates() {
  m_confirmButton->node().SetActive(!m_subscribed);
  m_declineButton->node().SetActive(!m_subscribed);
  // The setting names the shop's id, and the game knows the product by its own: both are compared as the game's.
  const std::string offered =
      m_purchaseService->GetBaseProductID(GetCurrentOfferSubscriptionId(m_settingsReader.get()));
  // An upgrade is offered only to a member whose subscription differs from the one on offer; a
  // member who already has the offered one sees no button.
  m_upgradeButton->node().SetActive(
      m_subscribed && offered != m_purchaseService->GetBaseProductID(m_purchaseService->GetCurrentSubscriptionId()));
  m_saleBadge->SetActive(!m_subscribed);
}

void SubscriptionScreen::ShowMembership() {
  // The perks block, its text and the cycle bar are optional in the layout, so each is tested
  // before use.
  if (m_memberPerks) m_memberPerks->SetActive(m_subscribed);
  if (m_memberPerksText && m_subscribed) {
    // What the clam pays a member is shown as its first roll, which draws no chance.
    const auto* collector = VipCollectorOf(data());
    // The cast is to a reference, so balance data of another type throws std::bad_cast. Without a
    // collector the id stays empty, and RewardLines then gives no amounts.
    const std::string payout =
        collector
            ? dynamic_cast<const OrvikCollectorBalanceData&>(collector->baseCollectorBalanceData())._payoutRewardId
            : std::string();
    // RewardLines starts with a newline and ends its lines with one, to sit inside the longer
    // description. Here the lines stand alone, so the ends are trimmed.
    m_memberPerksText->SetText(std::string(Trim(RewardLines(payout, m_currentSubscriptionId, 0))));
  }
  if (m_cycleBar) m_cycleBar->node().SetActive(m_subscribed);
}

// With 3,600,000 ms left of 14,400,000 the bar stands at 0.75. Without a collector the time left
// and the duration are both 0, which gives a full bar and the text for a clam that is ready.
void SubscriptionScreen::SetSubscribedDescription() {
  const double remaining = controller().TimeRemainingForNextBatch();
  if (m_cycleBar) {
    const auto* collector = VipCollectorOf(data());
    const double duration = collector ? static_cast<double>(collector->duration()) : 0;
    m_cycleBar->SetValue(duration > 0 ? static_cast<float>(std::clamp(1 - remaining / duration, 0.0, 1.0)) : 1);
  }
  m_descriptionText->SetText(remaining <= 0 ? m_i18n->Get(SUBSCRIBED_READY_TO_COLLECT_NO_TIME)
                                            : m_i18n->Get(SUBSCRIBED_DESCRIPTION_TEXT_KEY_NO_TIME,
                                                          controller().DisplayableTimeRemainingForNextBatch()));
}

// Rebuilds m_description from nothing and leaves it there for the caller, so a second call
// replaces the first one's text. It also sets up or hides the first-time card.
void SubscriptionScreen::SetDescriptionStringBuilder(std::string_view rewardId, std::string_view subscriptionId) {
  m_description.clear();
  // Copied into a string of its own, as is the reward id, since either may be replaced by the
  // default.
  const std::string subscription(subscriptionId.empty() ? std::string_view(m_currentSubscriptionId) : subscriptionId);
  std::string reward(rewardId);
  const auto* collector = VipCollectorOf(data());
  if (reward.empty() && collector) {
    reward = dynamic_cast<const OrvikCollectorBalanceData&>(collector->baseCollectorBalanceData())._payoutRewardId;
  }
  // Fills m_rewardLines, which the description below takes in, so it has to come first.
  SetRewardStringBuilder(reward, subscription);

  // The product may be unknown to the purchase service; its period is then passed on as an empty
  // string.
  const auto* product = m_purchaseService->GetProduct(subscription);
  const std::string period = TimeStringFromISO8601(product ? product->metadata.subscriptionPeriod : "",
                                                   [this](std::string_view key) { return m_i18n->Get(key); });
  m_description += m_i18n->Get(UNSUBCRIBED_DESCRIPTION_KEY, m_rewardLines, period);

  std::shared_ptr<cranwork::Reward> firstTime;
  // Both must hold: a first-time reward is set up, and this player has not yet used the chance.
  // Otherwise the description ends here and the card is hidden.
  if (!m_purchaseService->TryGetFirstTimeSubscriberReward(&firstTime) || !m_purchaseService->IsFirstTimeSubscriber()) {
    m_firstTimeSubscriberCardView->node().SetActive(false);
    return;
  }
  m_description += "\n";
  m_description += m_i18n->Get(UNSUBCRIBED_DESCRIPTION_FIRST_TIME_KEY);
  // Seed 0 gives the same amounts at each showing. The card has room for one, so only the first is
  // used; with no amounts, or a currency the manager does not know, the card is hidden.
  const auto amounts = firstTime->CalculateRewards(0);
  const auto currency = amounts.empty() ? nullptr : m_currencyManager->GetCurrency(amounts.front().currencyId);
  m_firstTimeSubscriberCardView->node().SetActive(currency != nullptr);
  if (!currency) return;
  m_firstTimeSubscriberCardView->SetData({.currency = currency,
                                          .shouldShowInfo = false,
                                          .amountWon = ToDisplayableString(std::floor(amounts.front().currencyAmount)),
                                          .color = CardViewColor::FORCE_COLOR});
}

void SubscriptionScreen::SetRewardStringBuilder(std::string_view rewardId, std::string_view subscriptionId) {
  // A fresh roll each time: a reward that rolls may show other amounts at the next showing.
  const bool rolls = !rewardId.empty() && m_rewardManager->GetReward(rewardId);
  const std::int32_t seed = rolls ? app().random().Range(0, std::numeric_limits<std::int32_t>::max()) : 0;
  m_rewardLines = RewardLines(rewardId, subscriptionId, seed);
}

// The text depends on the seed passed in and changes no member. ShowMembership can therefore use
// it with seed 0 without disturbing m_rewardLines.
std::string SubscriptionScreen::RewardLines(std::string_view rewardId, std::string_view subscriptionId,
                                            std::int32_t seed) const {
  std::string lines;
  const auto reward = rewardId.empty() ? nullptr : m_rewardManager->GetReward(rewardId);
  const auto* collector = VipCollectorOf(data());
  // Taken from the base duration in the balance data, while the countdown uses the collector's own
  // duration. It is 0 without a collector.
  const double interval = collector ? PayoutInterval(collector->baseCollectorBalanceData().baseDuration()) : 0;
  const std::string every = m_i18n->Get("word.every_hours", Format("{0:N0}", std::round(interval)));

  lines += "\n";
  if (reward) {
    for (const auto& amount : reward->CalculateRewards(seed)) {
      const auto currency = m_currencyManager->GetCurrency(amount.currencyId);
      // An unknown currency is shown by its id, so its line is not lost.
      const std::string name = currency ? m_i18n->GetCurrencyName(currency->currencyData()) : amount.currencyId;
      lines += Format(REWARD_DESCRIPTION_FORMAT, ToDisplayableString(amount.currencyAmount), name, every);
      lines += "\n";
    }
  }
  // Depends on the subscription and not on the reward, so the line can appear even when no amounts
  // are listed.
  if (IsSubscriptionCanSkipAds(m_settingsReader.get(), subscriptionId)) {
    lines += m_i18n->Get(UNSUBCRIBED_DESCRIPTION_SKIP_ADS_KEY);
    lines += "\n";
  }
  return lines;
}

void SubscriptionScreen::InitiatePurchase() {
  m_storeManager->OfferSubscription(m_currentSubscriptionId);
  // Closes straight after the offer is made, without looking at how the purchase ends.
  Hide();
}

std::string SubscriptionScreen::UpgradeDescription() {
  const std::string offered = GetCurrentOfferSubscriptionId(m_settingsReader.get());
  // Without a setting for the offered subscription the reward id is empty, and
  // SetDescriptionStringBuilder falls back to the VIP collector's payout.
  const std::string rewardId = m_settingsReader->Get(GetFirebaseSubscriptionRewardIdKey(offered), std::string());
  // Must come before the return, which reads the text out of m_description.
  SetDescriptionStringBuilder(rewardId, offered);
  return m_description + "\n" +
         m_i18n->Get(m_purchaseService->GetCurrentOfferSubscriptionPeriodI18NKey(),
                     m_purchaseService->GetProductLocalizedPrice(offered));
}

// Nothing is changed until the player confirms. Confirming starts the upgrade and closes this
// screen; cancelling closes only the dialog, and this screen stays.
void SubscriptionScreen::UpdateSubscription() {
  m_screenManager->Open<GenericRewardScreen>({.title = m_i18n->Get("button.upgrade"),
                                              .description = UpgradeDescription(),
                                              .onConfirm =
                                                  [this] {
                                                    m_storeManager->UpgradeSubscription();
                                                    Hide();
                                                  },
                                              .onCancel = [this] { m_screenManager->Hide<GenericRewardScreen>(); }});
}

}  // namespace qf::game
