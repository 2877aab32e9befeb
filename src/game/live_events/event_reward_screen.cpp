/*
 * Shows one live event as it waits, runs or is over, and pays out what a finished edition has won.
 * The controller turns the event's state into plain fields and callbacks; the screen draws from
 * them, so the controller must be refreshed before the screen. While the leaderboard is fetched, a
 * loading flag holds back the generic button and the board's prizes. Collecting reads the scores,
 * updates the player on the back end, pays, sends the signals and then hides the screen.
 * Confirming passes the state, nickname and banned word checks before the join starts.
 */
#include "game/live_events/event_reward_screen.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/log.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/account/set_nickname_screen.h"
#include "game/hud/tabs.h"
#include "game/live_events/content_event_manager.h"
#include "game/live_events/event_entrance.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/live_events/ui_leaderboard_screen.h"
#include "game/model/game_signals.h"
#include "game/rewards/trunk_rewards.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/analytics/signals.h"
#include "game/services/audio_manager.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/dialogs/generic_reward_screen.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/effects/floating_text.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/link_buttons.h"
#include "game/ui/widgets/state_buttons.h"
#include "veltrane/resources/events.h"
#include "veltrane/resources/language_filter.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

// The largest int, so each index lies below it and each milestone card is drawn in full colour.
constexpr int kEveryMilestone = 2147483647;
constexpr std::string_view kHardCurrency = "hard_currency";
constexpr std::string_view kSoftCurrency = "soft_currency";
constexpr std::string_view kErrorWhere = "EventRewardScreenController.OnUpdatePlayerError";

Millis EndOf(const veltrane::Event& event) { return event.EndDate().millis(); }

// Ids that do not load are left out, so positions in the result match those in the list only when
// all of them load.
std::vector<std::shared_ptr<cranwork::Reward>> LoadRewards(cranwork::ILoaderService& loader,
                                                           const std::vector<std::string>& ids) {
  std::vector<std::shared_ptr<cranwork::Reward>> rewards;
  for (const auto& id : ids) {
    if (auto reward = loader.LoadEntity<cranwork::Reward, cranwork::RewardData>(id))
      rewards.push_back(std::move(reward));
  }
  return rewards;
}

}  // namespace

// What an edition that is over wins.

void EventWinnings::PayOnceUpdated(const Lifetime& requests, const EventRewardScreenController& screen, Action onPaid,
                                   std::function<void(const veltrane::VeltraneError&)> onFailure) {
  // Payment waits for the back end to accept the update, so a failed request leaves the winnings
  // unpaid for another try. Without a player the failure is reported at once, before this call
  // returns.
  const auto& player = m_sdk->player().player();
  if (!player) {
    veltrane::VeltraneError error;
    error.message = "no player";
    return onFailure(error);
  }
  // A copy is changed and sent, with the last event cleared and the device's present language; the
  // player held by the SDK is not edited here.
  veltrane::Player values = *player;
  values.lastEventId.reset();
  values.language = app().device().language();
  // The controller is captured by reference and must live until the answer comes. Collect sees to
  // that by handing a shared pointer to itself to m_collects.
  m_sdk->player()
      .UpdatePlayer(requests, values)
      .OnSuccess([this, &screen, onPaid = std::move(onPaid)] {
        // Must come before onPaid, which clears the leaderboard key and ends the collect.
        Pay(screen);
        onPaid();
      })
      .OnFailure(std::move(onFailure));
}

// Pays three things in turn: the milestone rewards, the leaderboard prizes and the acorn bonus.
// Each has its own condition, so one that is refused does not hold back the others. The event is
// finished last, once everything has been paid.
void EventWinnings::Pay(const EventRewardScreenController& screen) {
  const veltrane::Event& event = screen.Event();
  const std::shared_ptr<cranwork::EventSettings>& settings = screen.EventSettings();
  const std::string& contentId = m_content->staticDataId();
  // Rewards already claimed, or none won, are refused quietly: the board's prizes may still be due.
  if (settings && !settings->ClaimRewards(contentId)) {
    // ClaimRewards gives a true value when it refuses, hence the negated test above. This loop
    // reports the rewards and shows them flying; unlike the board's prizes below, it adds nothing
    // to a currency itself.
    for (const auto& reward : LoadRewards(*m_loader, settings->GetRewardIds())) {
      const auto prize = EventRewardScreenController::PrizeOf(reward.get());
      if (!prize) continue;
      app().signalBus().Fire(OnAnalyticsSourceSignal{{prize->currencyId, static_cast<float>(prize->currencyAmount),
                                                      AnalyticsItemType::EventReward, event.content}});
      Fly(prize->currencyId, prize->currencyAmount);
    }
  }

  if (m_leaderboard->IsLeaderboardRewardsEnabled() && settings && m_leaderboard->BoardPrizesDue(event, *settings)) {
    for (const auto& reward : screen.PlayerLeaderboardRewards) {
      const auto amounts = reward->CalculateRewards(0);
      if (amounts.empty()) continue;
      // Only the first amount of a prize is paid, which is also the one that
      // ShowLeaderboardRewards puts on the card.
      const auto& first = amounts.front();
      m_currencies->AddCurrencyAmount(first.currencyId, first.currencyAmount);
      Fly(first.currencyId, first.currencyAmount);
      app().signalBus().Fire(OnAnalyticsSourceSignal{{first.currencyId, static_cast<float>(first.currencyAmount),
                                                      AnalyticsItemType::EventLeaderboardReward, event.content}});
    }
    m_analytics->SendEventLeaderboardRewardEvent(*m_content, screen.PlayerLeaderboardRewards);
    m_leaderboard->SetLeaderboardRewardsClaimed();
  }

  // Taken from the screen's field rather than worked out again, so the player gets the figure that
  // was shown.
  const double acorns = screen.SoftCurrencyBonusAmount;
  m_currencies->AddCurrencyAmount(kSoftCurrency, acorns);
  Fly(std::string(kSoftCurrency), acorns);
  app().signalBus().Fire(OnAnalyticsSourceSignal{
      {std::string(kSoftCurrency), static_cast<float>(acorns), AnalyticsItemType::EventReward, event.content}});
  // With the balance at zero, Acorns gives 0 the next time it is asked about this content.
  m_prefs->Set(event.content + std::string(EventRewardScreenController::kSoftCurrencyBonusKey), 0);

  // A copy, so that the argument does not refer into the controller while the events are being
  // changed.
  const veltrane::Event finished = event;
  m_events->FinishEvent(finished);
}

// Only the effect, from the middle of the screen; the amount must be credited elsewhere. Zero and
// negative amounts show nothing.
void EventWinnings::Fly(const std::string& currencyId, double amount) {
  if (amount <= 0) return;
  m_explosions->DoCurrencyExplosion(currencyId, app().renderer().screenSize() * 0.5f, amount);
}

// The event screen's controller.

EventRewardScreenController::EventRewardScreenController(Container& container, Data data)
    : ScreenController(container, std::move(data)), m_winnings(container.Make<EventWinnings>()) {
  // The parameter hides the accessor of the same name and has already been moved from, so this->
  // is needed to reach the stored data.
  if (this->data().information) {
    SetupInformationPanel();
  } else {
    SetupDefaultPanel();
  }
}

// Worked out from the server's clock at each call and not cached, so two calls in a row can differ
// when the event starts or ends between them.
EventState EventRewardScreenController::GetEventState() const {
  return EventCollection::GetState(Event(), m_clock->CurrentServerTime());
}

bool EventRewardScreenController::IsEnteringEvent() const { return m_entrance->isEnteringEvent(); }

bool EventRewardScreenController::IsMainGame() const { return game::IsMainGame(m_content.get()); }

// The texts for waiting and running have a time to fill in; None gives an empty key.
std::string_view EventRewardScreenController::GetDurationRemainingFormatKey(EventState state) {
  switch (state) {
    case EventState::IsHappening: return "screen.event_rewards.duration";
    case EventState::IsOver: return "screen.event_rewards.event_ended";
    case EventState::IsWaiting: return "button.await_event";
    case EventState::None: break;
  }
  return "";
}

// Counts to the start while waiting and to the end while running, and is 0 in the other states.
// With an end at 10000 and the clock at 4000, a running event has 6000 ms left.
Millis EventRewardScreenController::GetDurationRemaining() const {
  const Millis now = m_clock->CurrentServerTime();
  switch (GetEventState()) {
    case EventState::IsWaiting: return Event().TimeToStart(now);
    case EventState::IsHappening: return EndOf(Event()) - now;
    default: return 0;
  }
}

std::vector<std::shared_ptr<cranwork::Reward>> EventRewardScreenController::LoadRewards(
    const std::vector<std::string>& ids) const {
  return game::LoadRewards(*m_loader, ids);
}

// The progress is saved with the event's own content, so any other content, such as the main
// game's, gives 0.
int EventRewardScreenController::SavedMilestoneIndex() const {
  const auto* content = dynamic_cast<const cranwork::EventContent*>(m_content.get());
  return content ? content->eventContentSavedData().milestoneIndex() : 0;
}

void EventRewardScreenController::SetupDefaultPanel() {
  m_settings = m_eventContentService->GetEventSettings(Event().content);
  Title = m_i18n->Get("event.name." + Event().content);
  std::vector<std::string> ids;
  if (m_settings) {
    for (const auto& pair : m_settings->eventSettingsData()._milestoneRewards) ids.push_back(pair._rewardId);
  }
  MilestoneRewards = LoadRewards(ids);
  // The board's prizes for first place are what the screen shows until the event is over.
  LeaderboardRewards = LoadRewards(m_leaderboard->GetLeaderboardRewardsAtPosition(&Event(), 1));
  Refresh();
}

// Fills the fields once for the information view. Refresh returns early for this view, so what is
// set here stays as it is while the screen is open.
void EventRewardScreenController::SetupInformationPanel() {
  m_settings = m_eventContentService->GetEventSettings(Event().content);
  Title = m_i18n->Get("event.name." + Event().content);
  CurrentMilestone = SavedMilestoneIndex();
  std::vector<std::string> ids;
  if (m_settings) {
    for (const auto& pair : m_settings->eventSettingsData()._milestoneRewards) ids.push_back(pair._rewardId);
  }
  MilestoneRewards = LoadRewards(ids);
  LeaderboardRewards = LoadRewards(m_leaderboard->GetLeaderboardRewardsAtPosition(&Event(), 1));
  ShowLeaderboardRewardsInfo = m_leaderboard->IsLeaderboardRewardsEnabled() && HasLeaderboard();
  Description = m_i18n->Get("event.description." + Event().content);
  ShowAllRewards = true;
  LoadingLeaderboards = false;
  GenericButtonTextKey = "button.got_it";
  // Empty but not null: a null callback would hide the generic button. The click handler closes
  // the screen.
  GenericCallback = [] {};
  DurationRemainingTextKey = GetDurationRemainingFormatKey(GetEventState());
}

// Sets the fields afresh for the present state. It runs when the controller is made and again from
// the screen's OnFrame when the state has changed.
void EventRewardScreenController::Refresh() {
  if (data().information) return;
  // Both are cleared first, since each state sets only the ones it needs and a button is shown
  // when its callback is set. A callback left from the last state would keep its button on screen.
  GenericCallback = nullptr;
  ConfirmCallback = nullptr;
  const EventState state = GetEventState();
  DurationRemainingTextKey = GetDurationRemainingFormatKey(state);
  switch (state) {
    case EventState::None: return;
    case EventState::IsHappening:
      LoadingLeaderboards = false;
      Description = m_i18n->Get("event.description." + Event().content);
      SoftCurrencyBonusAmount = 0;
      ShowAllRewards = true;
      if (IsMainGame()) {
        ShowLeaderboardRewardsInfo = false;
        CurrentMilestone = kEveryMilestone;
        // Joining is offered only from the main game. Inside the event neither callback is set, so
        // neither button is shown.
        ConfirmCallback = [this] { m_entrance->JoinAndEnter(Event(), data().onError); };
      } else {
        ShowLeaderboardRewardsInfo = m_leaderboard->IsLeaderboardRewardsEnabled() && HasLeaderboard();
        CurrentMilestone = SavedMilestoneIndex();
      }
      return;
    case EventState::IsOver: return SetupOver();
    case EventState::IsWaiting:
      LoadingLeaderboards = false;
      Description = m_i18n->Get("event.description." + Event().content);
      SoftCurrencyBonusAmount = 0;
      ShowAllRewards = true;
      ShowLeaderboardRewardsInfo = false;
      CurrentMilestone = kEveryMilestone;
      GenericButtonTextKey = "button.got_it";
      GenericCallback = [] {};
      return;
  }
}

// Prepares the view of a finished event. The loading flag stays up until FinishOverView lowers it,
// at once without a leaderboard, or else after the board's answer or error.
void EventRewardScreenController::SetupOver() {
  LoadingLeaderboards = true;
  ShowAllRewards = false;
  Description.clear();
  SoftCurrencyBonusAmount = m_winnings->Acorns(Event());
  ShowLeaderboardRewardsInfo = false;
  // The number of rewards won serves as the milestone reached. With 3 ids, the cards at indexes 0
  // to 2 are shown as won and the one at index 3 is the first that may be offered for sale.
  CurrentMilestone = m_settings ? static_cast<int>(m_settings->GetRewardIds().size()) : 0;
  // Inside the event the button leads back to the main game; winnings are collected there, through
  // the button that FinishOverView sets.
  if (!IsMainGame()) {
    GenericButtonTextKey = "button.got_it";
    GenericCallback = [this] { m_entrance->Leave(); };
  }
  if (!HasLeaderboard()) {
    PlayerLeaderboardRewards.clear();
    return FinishOverView();
  }
  // The answer may come after this controller is gone. The weak pointer is tested before any
  // member is touched, because the captured this would then dangle.
  m_leaderboard->GetLeaderboardPlayers(
      &Event(),
      [this, alive = std::weak_ptr(m_lifetime)](const std::vector<veltrane::Score>* scores) {
        if (alive.expired()) return;
        // For display the position is taken as of the event's end; CollectWithScores works it out
        // again as of the player's own completion time.
        m_leaderboard->CalculatePlayerPosition(scores, EndOf(Event()));
        PlayerLeaderboardRewards = LoadRewards(m_leaderboard->GetPlayerRewardsIds(&Event()));
        FinishOverView();
      },
      [this, alive = std::weak_ptr(m_lifetime)](const veltrane::VeltraneError* error) {
        if (alive.expired()) return;
        LogError("[EventRewardScreenController].[OnGetLeaderboardPlayersError] Error getting leaderboards:{0}",
                 error ? error->message : "");
        // A board that could not be read shows no prizes, but the view is still finished, or the
        // screen would go on loading.
        PlayerLeaderboardRewards.clear();
        FinishOverView();
      });
}

// The collect button appears only now, so the player cannot collect before the board has answered.
// The flag is lowered last, when the text and the callback are in place.
void EventRewardScreenController::FinishOverView() {
  if (IsMainGame()) {
    GenericButtonTextKey = "button.collect";
    GenericCallback = [this] { Collect(); };
  }
  LoadingLeaderboards = false;
}

bool EventRewardScreenController::ShouldShowLeaderboardResults() const {
  return GetEventState() == EventState::IsOver && IsMainGame();
}

// Turns the balance left from the event into a capped bonus. With the fallback settings, 1001
// gives 250.25 and so 250 acorns, while 3000 gives 750 and is cut to 500. A negative maximum
// counts as 0, which keeps the bounds of the clamp in order.
double EventWinnings::Acorns(const veltrane::Event& event) const {
  const int balance = m_prefs->Get(event.content + std::string(EventRewardScreenController::kSoftCurrencyBonusKey), 0);
  const float rate = m_settingsReader->Get("event_soft_currency_conversion_porcentage", 0.25f);
  const float most = m_settingsReader->Get("maximum_tapes_conversion", 500.0f);
  // Whole acorns, as the screen shows them.
  return std::floor(std::clamp(static_cast<float>(balance) * rate, 0.0f, std::max(most, 0.0f)));
}

// The saved completion time, where 0 means that there is none. Otherwise it is the present time,
// but no later than the event's end.
Millis EventRewardScreenController::EventCompletionTimestamp() const {
  if (m_settings) {
    const Millis completed = m_settings->eventSettingsSavedData().timeCompletedInMilliseconds();
    if (completed != 0) return completed;
  }
  const Millis now = m_clock->CurrentServerTime();
  return std::min(now, EndOf(Event()));
}

// Missing settings, an index out of range and a milestone without a record all give kNotCompleted,
// so callers need no checks of their own.
Millis EventRewardScreenController::MilestoneCompletionTime(int index) const {
  if (!m_settings) return cranwork::MilestoneCompletionInfo::kNotCompleted;
  const auto& pairs = m_settings->eventSettingsData()._milestoneRewards;
  if (index < 0 || index >= static_cast<int>(pairs.size())) return cranwork::MilestoneCompletionInfo::kNotCompleted;
  const auto* info = m_settings->GetMilestoneCompletionInfo(pairs[index]._milestoneId);
  return info ? info->completionTime : cranwork::MilestoneCompletionInfo::kNotCompleted;
}

// Marks the milestone at CurrentMilestone as completed at time 0, which is how a bought one is
// told apart. ShowMilestoneRewards makes no further offer when it meets that 0. It must be called
// before CurrentMilestone is raised, or the following milestone would be marked.
void EventRewardScreenController::AddNextMilestoneReward() {
  if (!m_settings) return;
  const auto& pairs = m_settings->eventSettingsData()._milestoneRewards;
  if (CurrentMilestone < 0 || CurrentMilestone >= static_cast<int>(pairs.size())) return;
  m_settings->SetMilestoneCompletionTime(pairs[CurrentMilestone]._milestoneId, 0);
}

// Only rewards that are an amount of a currency have a prize here; a null reward or another kind
// gives nothing, and callers skip it.
std::optional<cranwork::CurrencyAmount> EventRewardScreenController::PrizeOf(const cranwork::Reward* reward) {
  const auto* prize = reward ? dynamic_cast<const EventCurrencyRewardData*>(&reward->rewardData()) : nullptr;
  if (!prize) return std::nullopt;
  return cranwork::CurrencyAmount{prize->_currencyId, prize->amount()};
}

// A reward without a currency prize gives a card with no currency, which AddCard then drops.
CardViewData EventRewardScreen::PrizeCard(const cranwork::Reward& reward, bool fullColor) const {
  const auto prize = EventRewardScreenController::PrizeOf(&reward);
  CardViewData card;
  if (!prize) return card;
  card.currency = m_currencies->GetCurrency(prize->currencyId);
  card.amountWon = "x" + ToDisplayableString(prize->currencyAmount);
  card.color = fullColor ? CardViewColor::FORCE_COLOR : CardViewColor::FORCE_GRAY_SCALE;
  card.isToShowCostumeIcon = card.currency && IsCostume(*card.currency);
  card.showNewBadgeWhenNotObtained = true;
  return card;
}

void EventRewardScreenController::Collect() {
  // A second tap, or a second showing of the screen, waits for the answers of the first.
  if (!m_collects->Begin(Event().id, shared_from_this())) return;
  // Tells OnUpdatePlayerError that a collect is under way and has to be ended there.
  m_collecting = true;
  // Without a key there is no board to ask, so payment goes ahead at once.
  if (m_leaderboard->GetPlayerLeaderboardKey().empty()) return CollectWithScores(nullptr);
  m_leaderboard->GetLeaderboardPlayers(
      &Event(), [this](const std::vector<veltrane::Score>* scores) { CollectWithScores(scores); },
      [this](const veltrane::VeltraneError* error) {
        // A board that could not be read keeps its prizes for the next try; one that has no scores has none.
        if (error) return OnUpdatePlayerError(*error);
        // With the key cleared, no leaderboard signal is sent once the payment is through.
        m_leaderboard->SetPlayerLeaderboardKey("");
        PlayerLeaderboardRewards.clear();
        CollectWithScores(nullptr);
      });
}

// Null scores mean that there is nothing to rank, and the prizes stay as the caller left them.
void EventRewardScreenController::CollectWithScores(const std::vector<veltrane::Score>* scores) {
  if (scores) {
    m_leaderboard->CalculatePlayerPosition(scores, EventCompletionTimestamp());
    PlayerLeaderboardRewards = LoadRewards(m_leaderboard->GetPlayerRewardsIds(&Event()));
  }
  m_winnings->PayOnceUpdated(
      m_collects->lifetime(), *this,
      [this] {
        const veltrane::Event finished = Event();
        if (const std::string key = m_leaderboard->GetPlayerLeaderboardKey(); !key.empty()) {
          const Millis completed = EventCompletionTimestamp();
          int count = 0;
          // Counts the milestones completed strictly before the completion time. With completion
          // at 1000 and times of 400, 700 and 1000 the count is 2. A bought milestone has time 0
          // and is counted too.
          for (int i = 0; m_settings && i < static_cast<int>(m_settings->eventSettingsData()._milestoneRewards.size());
               ++i)
            if (MilestoneCompletionTime(i) < completed) ++count;
          app().signalBus().Fire(OnLeaderboardFinishedSignal{finished.content, key, finished.id,
                                                             m_leaderboard->GetPlayerPosition(), count});
          // Cleared after the signal, which carries the key.
          m_leaderboard->SetPlayerLeaderboardKey("");
        }
        app().signalBus().Fire(OnClaimRewardsEventSignal{finished});
        EndCollect(true);
      },
      [this](const veltrane::VeltraneError& error) { OnUpdatePlayerError(error); });
}

// Ends a collect in either outcome. CollectEnded also lets the player leave the view of a finished
// event with escape.
void EventRewardScreenController::EndCollect(bool /*paid*/) {
  CollectEnded = true;
  m_collecting = false;
  m_screens->Hide<EventRewardScreen>();
  // Last: it may let this controller go.
  m_collects->End(Event().id);
}

void EventRewardScreenController::ShowEventErrorDialog(Action onConfirm) {
  m_screens->Open<GenericScreen>({.title = "screen.generic.event_button_title",
                                  .description = "screen.generic.event_button_description",
                                  .onConfirm = std::move(onConfirm)});
}

void EventRewardScreenController::OnUpdatePlayerError(const veltrane::VeltraneError& error) {
  // Copies the handler and the error rather than capturing this, since the controller may be gone
  // by the time the player confirms.
  ShowEventErrorDialog([onError = data().onError, error] {
    if (onError) onError(error);
  });
  m_analytics->SendErrorEvent(error.message, kErrorWhere, "Error", "Sent from Vessa");
  LogError("[{0}]: Error: {1}", kErrorWhere, error.message);
  // Kept last because EndCollect may let this controller go. An error outside a collect leaves the
  // screen open.
  if (m_collecting) EndCollect(false);
}

void EventRewardScreenController::OnCheckNickNameFailure() { ShowEventErrorDialog({}); }

// The screen.

void EventRewardScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_title", m_title);
  f("m_subtitle", m_subtitle);
  f("m_rewardsContent", m_rewardsContent);
  f("m_rewardsList", m_rewardsList);
  f("m_noRewards", m_noRewards);
  f("m_leaderboardRewardsContainer", m_leaderboardRewardsContainer);
  f("m_leaderboardInfoContainer", m_leaderboardInfoContainer);
  f("m_leaderboardRewardsContent", m_leaderboardRewardsContent);
  f("m_leaderboardRewardsList", m_leaderboardRewardsList);
  f("m_leaderboardResultsButton", m_leaderboardResultsButton);
  f("m_leaderboardScreenButton", m_leaderboardScreenButton);
  f("m_leaderboardInfo", m_leaderboardInfo);
  f("m_descriptionContainer", m_descriptionContainer);
  f("m_description", m_description);
  f("m_bonusContainer", m_bonusContainer);
  f("m_bonusCard", m_bonusCard);
  f("m_bonusText", m_bonusText);
  f("m_particles", m_particles);
  f("m_nextMilestoneContainer", m_nextMilestoneContainer);
  f("m_nextMilestoneCard", m_nextMilestoneCard);
  f("m_buyNextMilestoneButton", m_buyNextMilestoneButton);
  f("m_buyNextMilestoneAmount", m_buyNextMilestoneAmount);
  f("m_cancelButton", m_cancelButton);
  f("m_genericButton", m_genericButton);
  f("m_genericButtonText", m_genericButtonText);
  f("m_confirmButton", m_confirmButton);
  f("m_confirmSound", m_confirmSound);
}

// Once the event is over, escape is refused until a collect has ended. The controller is asked
// only while the screen is shown.
bool EventRewardScreen::AllowHideUsingEscape() const {
  if (!IsShown()) return UIScreen::AllowHideUsingEscape();
  return controller().GetEventState() != EventState::IsOver || controller().CollectEnded;
}

Button& EventRewardScreen::GotItButton() const { return m_genericButton->button(); }
Button& EventRewardScreen::ConfirmButton() const { return m_confirmButton->button(); }

// The handlers look the controller up at each tap instead of keeping it, so they act on the one
// that the screen has at that moment.
void EventRewardScreen::OnInit() {
  OnClick(m_confirmButton->button(), [this] { OnConfirm(); });
  OnClick(m_genericButton->button(), [this] {
    if (controller().GenericCallback) controller().GenericCallback();
    // The waiting and information views have nothing to do: their button closes the screen.
    if (controller().GetEventState() != EventState::IsOver || controller().data().information) Hide();
  });
  OnClick(m_buyNextMilestoneButton, [this] { OpenPurchase(); });
  OnClick(m_leaderboardResultsButton, [this] { ShowLeaderboard(); });
  OnClick(m_leaderboardScreenButton, [this] { OpenLeaderboardTab(); });
  OnClick(m_cancelButton, [this] { Hide(); });
  // A cost of 0 or less turns the offer of the next milestone off.
  m_nextMilestoneCost = m_settings->Get("event_milestone_sink_cost", 50);
}

// Resets what OnFrame compares with, so that it writes its texts on the first frame. The -1
// differs from the 0 that a finished event reports, so its subtitle is written too.
void EventRewardScreen::OnBeforeShow() {
  m_genericKeyShown.clear();
  m_lastState = controller().GetEventState();
  m_lastRemaining = -1;
}

// The milestone part comes first because it clears the cards of both lists, while
// ShowLeaderboardRewards only adds to them. A routine still waiting from an earlier filling is
// stopped, or it would add the board's cards a second time.
void EventRewardScreen::Populate() {
  ShowMilestoneRewards();
  m_loading.Stop();
  m_leaderboardScreenButton->node().SetActive(false);
  if (controller().GetEventState() == EventState::IsOver && controller().HasLeaderboard()) {
    DisableWhileLoading();
    m_loading = StartRoutine(FinishWhenLoaded());
  } else {
    ShowLeaderboardRewards();
  }
}

// Stopped here so that the routine does not go on to fill a hidden screen.
void EventRewardScreen::OnBeforeHide() {
  m_particles->SetActive(false);
  m_loading.Stop();
}

void EventRewardScreen::OnFrame() {
  if (!IsShown() || isHiding()) return;
  const Millis remaining = controller().GetDurationRemaining();
  // The text is built again only when the time has changed; a finished event stays at 0 and costs
  // nothing more.
  if (remaining != m_lastRemaining) {
    m_lastRemaining = remaining;
    m_subtitle->SetText(
        m_i18n->Get(controller().DurationRemainingTextKey, ToDisplayableDateTimeRelevantParts(Duration(remaining), 2)));
  }
  const EventState state = controller().GetEventState();
  if (state != m_lastState) {
    // Stored before the routine starts, so that one change of state starts one refresh.
    m_lastState = state;
    // The screen is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while captures would die with this temporary lambda. The controller is refreshed
    // first, since the screen draws from its fields.
    StartRoutine([](EventRewardScreen* self) -> Routine {
      co_await NextFrame();
      self->controller().Refresh();
      self->Refresh();
    }(this));
  }
  // The generic button waits for the board.
  const bool ready = !controller().LoadingLeaderboards;
  m_genericButton->node().SetActive(ready && controller().GenericCallback != nullptr);
  // The key last shown is remembered, so the text is looked up only when the controller changes
  // it.
  if (ready && !controller().GenericButtonTextKey.empty() && controller().GenericButtonTextKey != m_genericKeyShown) {
    m_genericKeyShown = controller().GenericButtonTextKey;
    m_genericButtonText->SetText(m_i18n->Get(m_genericKeyShown));
  }
}

// Hides the buttons and prizes that depend on the board and puts the loading text in their place.
// ShowLeaderboardRewards later sets them again, apart from the leaderboard tab's button, which
// FinishWhenLoaded sets.
void EventRewardScreen::DisableWhileLoading() {
  m_confirmButton->node().SetActive(false);
  m_cancelButton->node().SetActive(false);
  m_leaderboardResultsButton->node().SetActive(false);
  m_leaderboardScreenButton->node().SetActive(false);
  m_leaderboardRewardsContent->SetActive(false);
  if (m_leaderboardRewardsList) m_leaderboardRewardsList->SetActive(false);
  m_leaderboardInfoContainer->SetActive(true);
  m_leaderboardRewardsContainer->SetActive(true);
  m_leaderboardInfo->SetText(m_i18n->Get("screen.leaderboard.loading"));
}

// The main game's leaderboard tab opens no board, and its results button leads there instead: the way to the tab is
// only offered inside the event, where it would not close the prizes for nothing.
Routine EventRewardScreen::FinishWhenLoaded() {
  while (controller().LoadingLeaderboards) co_await NextFrame();
  m_leaderboardScreenButton->node().SetActive(!controller().IsMainGame());
  ShowLeaderboardRewards();
}

// Covers the milestone and the leaderboard cards alike, since both are kept in one list. A handle
// may have lost its card, hence the check.
void EventRewardScreen::ClearCards() {
  for (auto& card : m_cards) {
    if (card) card->node().Destroy();
  }
  m_cards.clear();
}

// Data without a currency makes no card. What is made is remembered, so that ClearCards can remove
// it.
void EventRewardScreen::AddCard(Node& parent, const CardViewData& data, CardViewType type) {
  if (!data.currency) return;
  m_cards.emplace_back(&CardView::Create(parent, type, data));
}

// Draws the milestone cards and picks at most one milestone to offer for sale. With five currency
// rewards, two of them reached and not all to be shown, indexes 0 and 1 become cards, index 2 is
// offered, and 3 and 4 are left out. When all are shown, each becomes a card and nothing is
// offered.
void EventRewardScreen::ShowMilestoneRewards() {
  auto& c = controller();
  m_leaderboardInfo->SetText(m_i18n->Get("screen.event_rewards.leaderboard_info"));
  m_confirmButton->ResetTweenerRoutiner();
  m_genericButton->ResetTweenerRoutiner();
  ClearCards();
  m_title->SetText(c.Title);
  m_subtitle->SetText(m_i18n->Get(c.DurationRemainingTextKey, ""));
  m_nextMilestone.reset();

  bool offered = false;
  bool blocked = false;
  // Someone who reached no milestone in a finished event sees the empty notice and gets no offer.
  if (c.CurrentMilestone > 0 || c.ShowAllRewards) {
    for (int i = 0; i < static_cast<int>(c.MilestoneRewards.size()); ++i) {
      const auto& reward = c.MilestoneRewards[i];
      const auto prize = c.PrizeOf(reward.get());
      if (!prize) continue;
      const bool reached = i < c.CurrentMilestone;
      if (reached || c.ShowAllRewards) {
        AddCard(*m_rewardsContent, PrizeCard(*reward, reached), CardViewType::Medium);
        // Time 0 marks a milestone that was bought, and after one purchase no other is offered.
        if (reached && c.MilestoneCompletionTime(i) == 0) blocked = true;
      } else if (!offered && m_nextMilestoneCost > 0 && !blocked) {
        // A prize in hard currency is not sold for hard currency. It also ends the search, so no
        // later milestone is offered in its place.
        if (prize->currencyId == kHardCurrency) {
          blocked = true;
        } else {
          m_nextMilestoneCard->SetData(PrizeCard(*reward, false));
          m_nextMilestone = prize;
          offered = true;
        }
      }
    }
    m_rewardsContent->SetActive(true);
    m_noRewards->SetActive(false);
  } else {
    m_rewardsContent->SetActive(false);
    m_noRewards->SetActive(true);
  }
  if (m_rewardsList) m_rewardsList->SetActive(m_rewardsContent->activeSelf());

  m_description->SetText(c.Description);
  m_descriptionContainer->SetActive(!c.Description.empty());
  // The bonus takes the place of the description. SetupOver is what clears the description, so the
  // bonus appears for finished events.
  m_bonusContainer->SetActive(c.Description.empty());
  // Each event has a currency of its own; one that names none has plain event acorns.
  const std::string eventCurrency = m_i18n->GetOrDefault(Format("currency.{0}_soft_currency.name", c.Event().content),
                                                         "screen.event_rewards.bonus_currency");
  if (m_bonusText) m_bonusText->SetText(m_i18n->Get("screen.event_rewards.bonus", eventCurrency));
  CardViewData bonus;
  bonus.currency = m_currencies->GetCurrency(kSoftCurrency);
  bonus.amountWon = "x" + ToDisplayableStringFloor(c.SoftCurrencyBonusAmount);
  bonus.color = CardViewColor::FORCE_COLOR;
  if (bonus.currency) m_bonusCard->SetData(bonus);

  m_nextMilestoneContainer->SetActive(offered);
  m_particles->SetActive(offered);
  // The offer can also be seen inside the event, but it can be bought only in the main game.
  m_buyNextMilestoneButton->node().SetActive(offered && c.IsMainGame());
  m_buyNextMilestoneAmount->SetText(ToDisplayableString(m_nextMilestoneCost));
}

// The strip is as wide as its cards, up to its most: a few stand centred, and more than it shows start at its left
// edge, where it scrolls from. It measures the cards rather than counting them, whatever their size.
void EventRewardScreen::ShowLeaderboardRewards() {
  auto& c = controller();
  // Until the event is over these are the prizes for first place; afterwards they are the player's
  // own.
  const auto& prizes = c.ShowAllRewards ? c.LeaderboardRewards : c.PlayerLeaderboardRewards;
  for (const auto& reward : prizes) {
    const auto amounts = reward->CalculateRewards(0);
    if (amounts.empty()) continue;
    CardViewData card;
    card.currency = m_currencies->GetCurrency(amounts.front().currencyId);
    card.amountWon = "x" + ToDisplayableString(amounts.front().currencyAmount);
    card.color = CardViewColor::FORCE_COLOR;
    AddCard(*m_leaderboardRewardsContent, card, CardViewType::Small);
  }
  m_leaderboardResultsButton->node().SetActive(c.ShouldShowLeaderboardResults() && c.HasLeaderboard());
  // The cards and the information text exclude each other, and their container stays visible while
  // there is either.
  m_leaderboardRewardsContent->SetActive(!prizes.empty() && !c.ShowLeaderboardRewardsInfo);
  if (m_leaderboardRewardsList) m_leaderboardRewardsList->SetActive(m_leaderboardRewardsContent->activeSelf());
  m_leaderboardInfoContainer->SetActive(c.ShowLeaderboardRewardsInfo);
  m_leaderboardRewardsContainer->SetActive(!prizes.empty() || c.ShowLeaderboardRewardsInfo);
  // The controller sets this callback only for a running event seen from the main game, so both
  // buttons are hidden in the other views.
  m_confirmButton->node().SetActive(c.ConfirmCallback != nullptr);
  m_cancelButton->node().SetActive(c.ConfirmCallback != nullptr);
}

// The state is checked again at the tap, since the event may have ended while the screen was open.
// An event without a leaderboard needs no nickname and is entered directly.
void EventRewardScreen::OnConfirm() {
  auto& c = controller();
  if (c.GetEventState() != EventState::IsHappening) {
    m_floatingTexts->Create({.text = m_i18n->Get("floating_text.event_not_available_yet")});
    m_audioManager->PlayLockedSound();
    return;
  }
  if (!c.HasLeaderboard()) return EnterEvent();
  const auto& player = m_sdk->player().player();
  if (!player || player->nickname.empty()) {
    // "To the event" after the name is saved goes on with the way in.
    m_screens->Open<SetNicknameScreen>({.type = SetNicknameScreenType::NewNickname, .onGoOn = GoOn()});
    return;
  }
  CheckNickname();
}

// The nickname dialog may outlive this screen, so the action holds a handle and does nothing when
// the screen is gone or hidden.
Action EventRewardScreen::GoOn() {
  return [screen = Handle<EventRewardScreen>(this)] {
    if (screen && screen->IsShown()) screen->CheckNickname();
  };
}

// Fetches the list of banned words and enters only if the nickname passes. The flag turns away
// further taps during the download and also ends the button's waiting animation.
void EventRewardScreen::CheckNickname() {
  if (m_downloadingBannedWords) return;
  m_downloadingBannedWords = true;
  m_confirmButton->TryWaitingAnimation([this] { return !m_downloadingBannedWords; }, 0,
                                       [this] { m_confirmButton->SetBase(); });
  m_sdk->languageFilter().UpdateList(lifetime(), [this](bool success) {
    // The flag and the button are restored before any branch, so each way out leaves the button
    // ready for another try.
    m_downloadingBannedWords = false;
    m_confirmButton->ResetTweenerRoutiner();
    m_confirmButton->SetBase();
    if (!success) return controller().OnCheckNickNameFailure();
    // The player is read again here, because the one seen before the download may have changed.
    const auto& player = m_sdk->player().player();
    if (player && m_sdk->languageFilter().IsWordBanned(player->nickname)) {
      m_screens->Open<SetNicknameScreen>({.type = SetNicknameScreenType::InvalidatedNickname, .onGoOn = GoOn()});
      return;
    }
    EnterEvent();
  });
}

void EventRewardScreen::EnterEvent() {
  auto& c = controller();
  // Must come before the waiting animation: it raises the entering flag in the same call, and the
  // animation waits for that flag to fall. Asked earlier, the animation would find nothing to wait
  // for.
  CallIfSet(c.ConfirmCallback);
  m_cancelButton->SetInteractable(false);
  m_confirmButton->TryWaitingAnimation([this] { return !controller().IsEnteringEvent(); }, 0,
                                       [this] {
                                         // Reached when a join has failed, so the player can
                                         // cancel or try again.
                                         m_cancelButton->SetInteractable(true);
                                         m_confirmButton->SetBase();
                                       });
  if (!m_confirmSound.empty()) m_audioManager->PostEvent(m_confirmSound);
}

// Only asks: nothing is paid or marked until the player confirms, and BuyNextMilestone then checks
// the balance.
void EventRewardScreen::OpenPurchase() {
  if (!m_nextMilestone) return;
  m_screens->Open<GenericRewardScreen>(
      {.title = m_i18n->Get("screen.confirm_purchase.title"),
       .description = m_i18n->Get("screen.event_rewards.confirm_purchase.description", m_nextMilestoneCost),
       .currencyAmounts = {*m_nextMilestone},
       .iconCurrencyId = std::string(kHardCurrency),
       .costText = ToDisplayableString(m_nextMilestoneCost),
       .onConfirm = [this] { BuyNextMilestone(); },
       .onCancel = [] {}});
}

void EventRewardScreen::BuyNextMilestone() {
  auto& c = controller();
  if (!m_nextMilestone) return;
  // Too little hard currency leads to the store instead, with nothing bought. The store is
  // scrolled only if the tab signal has brought it up.
  if (!m_currencies->HasCurrencyAmount(kHardCurrency, m_nextMilestoneCost)) {
    Hide();
    m_screens->HideAllScreens();
    app().signalBus().Fire(PressMenuTabSignal{MenuTab::STORE});
    if (m_screens->IsShown<UIStoreScreen>())
      m_screens->GetScreen<UIStoreScreen>().ScrollToCategory(StoreItemCategory::HARD_CURRENCY_BUNDLE, 0.33f);
    return;
  }
  m_nextMilestoneContainer->SetActive(false);
  m_buyNextMilestoneButton->node().SetActive(false);
  // The index is kept because the steps below need the old value. With 2 milestones reached, index
  // 2 is bought: its card turns to full colour, its time is set to 0, and the last line raises the
  // count to 3.
  const int bought = c.CurrentMilestone;
  const auto reward = bought < static_cast<int>(c.MilestoneRewards.size()) ? c.MilestoneRewards[bought] : nullptr;
  if (reward) m_nextMilestoneCard->SetData(PrizeCard(*reward, true));
  c.AddNextMilestoneReward();
  m_currencies->RemoveCurrencyAmount(kHardCurrency, m_nextMilestoneCost);
  if (reward && c.PrizeOf(reward.get())) AddCard(*m_rewardsContent, PrizeCard(*reward, true), CardViewType::Medium);
  app().signalBus().Fire(OnAnalyticsSinkSignal{{std::string(kHardCurrency), static_cast<float>(m_nextMilestoneCost),
                                                AnalyticsItemType::EventReward, m_nextMilestone->currencyId}});
  // Raised last, since AddNextMilestoneReward reads this field to find the milestone it marks.
  c.CurrentMilestone = bought + 1;
}

void EventRewardScreen::OpenLeaderboardTab() {
  m_screens->HideAllScreens();
  app().signalBus().Fire(PressMenuTabSignal{MenuTab::LEADERBOARD});
}

void EventRewardScreen::ShowLeaderboard() {
  // The board stands behind the dialogs: this screen steps aside for it, and comes back when it closes.
  const EventRewardScreenData again = controller().data();
  // The data was copied before hiding, so that reopening the screen does not depend on the present
  // controller.
  Hide();
  m_screens->Open<UILeaderboardScreen>(
      {.onAfterHide = lifetime().Guard([this, again] { m_screens->Open<EventRewardScreen>(again); })});
}

}  // namespace qf::game
