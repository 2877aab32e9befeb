/*
 * Presents one event as a tappable balloon whose title, picture, countdown and tap action follow
 * from the event's state. Both setup methods work out the state and pass the result to InnerSetup,
 * which stores it and draws it. RefreshData is then called repeatedly to update the countdown, and
 * goes back to SetupData when the state has changed. A tap runs the stored action, which opens the
 * event screen, joins the event, or asks whether to return to the main game.
 */
#include "game/live_events/event_balloon.h"

#include "base/format.h"
#include "base/log.h"
#include "cranwork/economy/currency.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/inject/container.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/live_events/event_entrance.h"
#include "game/model/active_content.h"
#include "game/rewards/trunk_rewards.h"
#include "game/services/asset_service.h"
#include "game/services/bundles/asset_bundle_manager.h"
#include "game/services/currency_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/server_clock.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "veltrane/http/veltrane_error.h"

namespace qf::game {

void EventBalloonData::Describe(Fields& f) {
  f("m_button", m_button);
  f("m_title", m_title);
  f("m_timeLabel", m_timeLabel);
  f("m_icon", m_icon);
  f("m_iconBackground", m_iconBackground);
  f("m_bubble", m_bubble);
  f("m_cardContainer", m_cardContainer);
  f("m_cardSlot", m_cardSlot);
  f("m_amountText", m_amountText);
  f("eventWaitKey", m_eventWaitKey);
  f("enterEventKey", m_enterEventKey);
  f("eventCollectKey", m_eventCollectKey);
}

Button& EventBalloonData::button() const { return *m_button; }

void EventBalloonData::OnCreated() {
  // The original picture is kept because InnerSetup replaces the sprite, and BubbleOf builds its
  // file names from the original path.
  if (m_bubble) m_plainBubble = m_bubble->sprite();
  lifetime() += m_button->onClick().Subscribe([this] {
    // One subscription serves the balloon for life; each setup swaps only the stored action.
    if (m_onClick) m_onClick();
  });
}

// A waiting event counts down to its start and a running one to its end, while a finished one has
// no countdown and offers collection. A balloon with neither card nor icon shows the time inside
// its title.
void EventBalloonData::SetupData(const veltrane::Event& event) {
  m_eventState = EventCollection::GetState(event, m_serverClock->CurrentServerTime());
  const auto changeScene = [this] { ChangeScene(); };
  switch (m_eventState) {
    case EventState::IsWaiting:
      return InnerSetup(event, m_eventWaitKey, nullptr, nullptr, changeScene, event.startDate.millis());
    case EventState::IsOver:
      return InnerSetup(
          event, m_eventCollectKey, nullptr, nullptr, [this] { Collect(); }, std::nullopt);
    case EventState::IsHappening:
    case EventState::None: {
      // Held in a local because InnerSetup takes a bare pointer. The glow icon is looked up only
      // when there is no prize.
      const auto prize = GrandPrize(event);
      return InnerSetup(event, m_enterEventKey, prize.get(), prize ? nullptr : GlowIcon(event), changeScene,
                        event.EndDate().millis());
    }
  }
}

void EventBalloonData::SetupBackToMainGame(const veltrane::Event& event) {
  // InnerSetup ends in RefreshData, which compares this field with the current state. A value left
  // from earlier use of the balloon would send it into SetupData and lose the way back.
  m_eventState = EventCollection::GetState(event, m_serverClock->CurrentServerTime());
  InnerSetup(
      event, "button.back_main_to_game", nullptr, nullptr, [this] { ChangeScene(); }, std::nullopt);
  // It stands for the way back, whatever the time: no new look as the event ends.
  m_eventState = EventState::None;
}

void EventBalloonData::InnerSetup(const veltrane::Event& event, std::string titleKey,
                                  const EventCurrencyRewardData* reward, SpriteRef icon, std::function<void()> onClick,
                                  std::optional<Millis> countdownTo) {
  m_event = event;
  // A play taps the balloon of the event it means: "eventBalloon_event_local".
  node().SetName("eventBalloon_" + event.content);
  if (m_bubble) m_bubble->SetSprite(BubbleOf(event));
  m_titleKey = std::move(titleKey);
  m_onClick = std::move(onClick);
  const bool card = ShowCard(reward);
  // Decides where the time is written, so it has to be set before RefreshData runs at the end.
  m_hasIcon = card || icon != nullptr;
  m_countdownTo = countdownTo;
  m_icon->SetSprite(card ? nullptr : icon);
  // The background belongs to the plain icon; a card is shown without it.
  m_iconBackground->SetActive(!card && icon != nullptr);
  m_timeLabel->node().SetActive(m_hasIcon);
  m_title->SetText(m_i18n->Get(m_titleKey));
  // Fills in the time immediately, so the bare title set above is not left showing until the next
  // refresh.
  RefreshData();
}

// The dock leaves the card a slot of a third of a small card's size, where the card's own amount would be a few pixels
// high: the card shows its picture, and the amount "x{0}" stands beside it at the size of the balloon's other texts.
bool EventBalloonData::ShowCard(const EventCurrencyRewardData* reward) {
  const auto currency = reward ? m_currencyService->GetCurrency(reward->_currencyId) : nullptr;
  // Set on every setup, so a reused balloon does not keep the card of its previous event. A reward
  // whose currency is unknown counts as no reward.
  m_cardContainer->SetActive(currency != nullptr);
  if (!currency) return false;
  m_amountText->SetText(Format("x{0}", ToDisplayableString(reward->amount())));
  CardViewData data{.currency = currency, .color = CardViewColor::FORCE_COLOR};
  if (m_card) {
    m_card->SetData(std::move(data));
  } else {
    m_card = Handle<CardView>(&CardView::Create(*m_cardSlot, CardViewType::Small, std::move(data)));
    // The scale comes from the widths alone: a slot 60 wide and a card 180 wide give a third. It
    // is set once, as later setups only change the card's data.
    m_card->node().SetScale(m_cardSlot->size().x / m_card->node().size().x);
  }
  return true;
}

void EventBalloonData::RefreshData() {
  if (!m_event) return;
  // State None is exempt, which keeps the way-back balloon as it was set up while its event ends.
  if (m_eventState != EventState::None &&
      EventCollection::GetState(*m_event, m_serverClock->CurrentServerTime()) != m_eventState) {
    return SetupData(*m_event);
  }
  if (!m_countdownTo) return;
  const Millis remaining = *m_countdownTo - m_serverClock->CurrentServerTime();
  // Zero remaining is still displayed; below zero the balloon is set up again from the event and
  // the current time.
  if (remaining < 0) return SetupData(*m_event);
  const std::string time = ToDisplayableDateTimeRelevantParts(remaining, 2);
  if (m_hasIcon) {
    m_timeLabel->SetText(time);
  } else {
    m_title->SetText(Title(time));
  }
}

std::string EventBalloonData::Title(const std::string& timeText) const { return m_i18n->Get(m_titleKey, timeText); }

// Looks for a picture made for this content beside the plain one: "bubble.png" with content
// "event_local" gives "bubble_event_local.png". If that does not load, or the plain path is not a
// .png, the plain picture is used.
SpriteRef EventBalloonData::BubbleOf(const veltrane::Event& event) const {
  constexpr std::string_view kPng = ".png";
  if (!m_plainBubble || !m_plainBubble->path().ends_with(kPng)) return m_plainBubble;
  const std::string& path = m_plainBubble->path();
  const auto own =
      Sprite::Load(app(), Format("{0}_{1}{2}", path.substr(0, path.size() - kPng.size()), event.content, kPng));
  return own ? own : m_plainBubble;
}

// The grand prize is the reward of the last milestone in the event's settings. Missing settings or
// an empty milestone list give null, and the balloon falls back to the glow icon.
std::shared_ptr<const EventCurrencyRewardData> EventBalloonData::GrandPrize(const veltrane::Event& event) const {
  const auto settings = container().Resolve<cranwork::EventContentService>().GetEventSettings(event.content);
  if (!settings || settings->eventSettingsData()._milestoneRewards.empty()) return nullptr;
  return container().Resolve<cranwork::IStaticDataManager>().GetData<EventCurrencyRewardData>(
      settings->eventSettingsData()._milestoneRewards.back()._rewardId);
}

// Prefers the event's own idle currency, then the main one; with neither there is no icon, and the
// time moves into the title.
SpriteRef EventBalloonData::GlowIcon(const veltrane::Event& event) const {
  auto glow = m_currencyService->GetEventCurrency(event.content, CurrencyService::kIdleCurrencyId);
  if (!glow) glow = m_currencyService->IdleCurrency();
  return glow ? m_assetService->GetCurrencySprite(glow->currencyData()) : nullptr;
}

// With bundles missing, the way in joins at once and runs the whole loading, which fetches them: entering unjoined
// would leave the event without its way back.
void EventBalloonData::ChangeScene() {
  if (!m_event) return;
  // Bundles count as missing only once the bundle manager is initialized; before that the normal
  // event screen is used.
  const bool bundlesMissing = m_bundles->IsInitialized() && !m_bundles->GetMissingAssetBundleNames().empty();
  if (!m_activeContent->IsEvent()) {
    if (bundlesMissing) return m_entrance->JoinAndEnter(*m_event, RequestErrorHandler());
    return ShowEventScreen();
  }
  // Inside an event the tap only asks; the player leaves after confirming, and cancelling changes
  // nothing.
  m_screens->Open<GenericScreen>({.title = "screen.generic_event.load_main_game.title",
                                  .description = "screen.generic_event.load_main_game.description",
                                  .onConfirm = lifetime().Guard([this] { m_entrance->Leave(); }),
                                  .onCancel = [] {}});
}

void EventBalloonData::Collect() { ShowEventScreen(); }

void EventBalloonData::ShowEventScreen() {
  auto onError = RequestErrorHandler();
  if (auto* screens = container().TryResolve<IEventScreens>()) return screens->ShowEventScreen(*m_event, onError);
  // Without event screens only a running event can be entered, by joining directly. A tap on a
  // waiting or finished one has no effect.
  if (m_eventState == EventState::IsHappening) m_entrance->JoinAndEnter(*m_event, onError);
}

EventEntrance::ErrorHandler EventBalloonData::RequestErrorHandler() {
  return lifetime().Guard([this](const veltrane::VeltraneError& error) { OnRequestError(error.message); });
}

void EventBalloonData::OnRequestError(const std::string& message) {
  LogError("[RequestEvent]: Error: {0}", message);
  m_screens->Open<GenericScreen>({.title = "screen.generic.event_button_title",
                                  .description = "screen.generic.event_button_description",
                                  .onConfirm = lifetime().Guard([this] {
                                    // Confirming sets the balloon up again from its event, as the
                                    // state may have changed while the dialog was open.
                                    if (m_event) SetupData(*m_event);
                                  })});
}

}  // namespace qf::game
