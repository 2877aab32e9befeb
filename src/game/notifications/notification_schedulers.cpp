/*
 * Works out which local notices are due and after how many seconds, then passes them to the
 * manager through the base class's Schedule. Each scheduler reads its own sources, such as the
 * stage, the live events or the store, and leaves the shared choices and time sums to
 * NotificationRules, which holds no state. The collectors take a longer path: their notices first
 * go into a store with absolute fire times, filled both at a pause and on leaving an event, and
 * the next ScheduleNotifications turns them into delays and empties the store.
 */
#include "game/notifications/notification_schedulers.h"

#include <cmath>
#include <limits>

#include "base/format.h"
#include "base/log.h"
#include "cranwork/economy/collector.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/currency_goals.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/model/active_content.h"
#include "game/model/collectors.h"
#include "game/model/game_signals.h"
#include "game/notifications/push_notifications_manager.h"
#include "game/services/currency_service.h"
#include "game/services/device_prefs.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/services/live_events_service.h"
#include "game/services/named_settings.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "game/store/special_offer.h"
#include "game/store/store_goals.h"
#include "game/store/store_manager.h"
#include "game/world/collector_panel.h"
#include "game/world/generator_panel_manager.h"
#include "veltrane/resources/events.h"

namespace qf::game {
namespace {

/// Whole seconds, the fraction dropped, kept inside an int32.
int WholeSeconds(double seconds) {
  // The negated comparison also catches NaN, which comes out as the lowest int. Both bounds have
  // to be tested before the cast, as converting a double outside int's range is undefined.
  if (!(seconds > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (seconds >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(seconds);
}

/// The ceiling of a quotient taken to single precision first, as the schedulers count.
int CeilingSeconds(double seconds) { return WholeSeconds(std::ceil(static_cast<float>(seconds))); }

}  // namespace

bool NotificationRules::SpanFires(int maxStage, int duration, int stageNumber) {
  // A setting that is absent reaches this as -1, and either -1 alone is enough to keep the span
  // silent.
  return maxStage >= stageNumber && duration >= 1;
}

std::vector<double> NotificationRules::ProgressHours(std::span<const double> values) {
  std::vector<double> hours;
  for (const double value : values) {
    // Dropping a value closes the gap: 2, 0, 5 becomes 2, 5, so the 5 of the third key is sent as
    // progress notice 2.
    if (value > 0) hours.push_back(value);
  }
  return hours;
}

std::optional<int> NotificationRules::SpecialOfferDelay(Millis end, Millis now, int leadMinutes) {
  // With 5,400,000 ms left and a lead of 60 minutes, remaining is 5400 and lead 3600, so the
  // notice comes in 1800 seconds. At exactly 3600 left there is none, which keeps a returned delay
  // at 1 or more.
  const int remaining = CeilingSeconds(static_cast<double>(end - now) / 1000);
  const int lead = leadMinutes * 60;
  if (remaining <= lead) return std::nullopt;
  return remaining - lead;
}

int NotificationRules::TimedGachaRemaining(Millis end, Millis now) {
  // A single millisecond left still counts as 1, so a caller that tests for more than 0 does not
  // drop it; 1500 ms gives 2. Single precision holds each whole second only up to 16,777,216,
  // about 194 days.
  return CeilingSeconds(static_cast<double>(end - now) / 1000);
}

std::optional<std::pair<std::size_t, std::size_t>> NotificationRules::SoonestAndLatest(
    std::span<const double> remaining) {
  if (remaining.empty()) return std::nullopt;
  // Both positions start at 0 and move only on a strict comparison. For 30, 10, 50, 10 the result
  // is 1 and 2; a single entry, or entries that are all equal, gives 0 and 0.
  std::pair<std::size_t, std::size_t> found{0, 0};
  for (std::size_t index = 1; index < remaining.size(); ++index) {
    if (remaining[index] < remaining[found.first]) found.first = index;
    if (remaining[index] > remaining[found.second]) found.second = index;
  }
  return found;
}

// The switch is stored under UniqueId, so each scheduler needs an identifier of its own, and
// renaming one loses the player's stored choice. The ScheduleNotifications methods here do not ask
// it themselves.
bool BaseNofiticationScheduler::IsEnabled() const { return m_devicePrefs->GetNotificationEnabledState(UniqueId()); }

void BaseNofiticationScheduler::SetEnabled(bool enabled) {
  m_devicePrefs->SetNotificationEnabledState(UniqueId(), enabled);
}

void BaseNofiticationScheduler::Schedule(const std::string& title, const std::string& text, int secondsFromNow,
                                         const std::string& tag) {
  m_manager.ScheduleNotification(title, text, secondsFromNow, tag);
}

// The result is per millisecond, so callers multiply by 1000 for a rate per second. Empty entries
// and generators that are not automated add nothing.
double BaseNofiticationScheduler::AutomatedEarningRate(const cranwork::Stage& stage) {
  double rate = 0;
  for (const auto& generator : stage.generatorEntities()) {
    if (generator && generator->IsAutomated()) rate += generator->payoutCurrencyPerMillisecond();
  }
  return rate;
}

CurrencyEarnedNotifications::CurrencyEarnedNotifications(Container& container, PushNotificationsManager& manager)
    : BaseNofiticationScheduler(container, manager) {
  // One name yields all the keys: "currency_earned_a" reads the setting
  // "push_currency_earned_a_max_stage" and the text "push_notification.currency_earned_a.title".
  // The bare name is later the notice's tag.
  for (const std::string name : {"currency_earned_a", "currency_earned_b", "currency_earned_c"}) {
    m_spans.push_back({.name = name,
                       .maxStageKey = "push_" + name + "_max_stage",
                       .durationKey = "push_" + name + "_duration",
                       .titleKey = "push_notification." + name + ".title",
                       .messageKey = "push_notification." + name + ".message"});
  }
}

void CurrencyEarnedNotifications::ScheduleNotifications() {
  // Looked up on each call with TryResolve, so that a container without content ends in a log line
  // and no notices.
  const auto* content = container().TryResolve<cranwork::Content>();
  if (!content) return LogError("[CurrencyEarnedNotifications].[ScheduleNotifications].[m_content] was null.");
  const auto& stage = content->currentStage();
  // Between a fight and the next stage there is none, and nothing to remind of.
  if (!stage) return LogInfo("[CurrencyEarnedNotifications].[ScheduleNotifications].[currentStage] was null.");
  if (m_activeContent->IsEvent()) return;
  const double rate = AutomatedEarningRate(*stage);
  if (rate <= 0) return;
  // The index counts from 0 and the setting from 1: index 4 is stage 5, which still fires when the
  // highest stage is 5.
  const int stageNumber = content->currentStageIndex() + 1;
  for (const Span& span : m_spans) {
    const int maxStage = m_settings->Get(span.maxStageKey, -1);
    const int duration = m_settings->Get(span.durationKey, -1);
    if (!NotificationRules::SpanFires(maxStage, duration, stageNumber)) continue;
    // The rate is taken to hold for the whole span: 0.002 per millisecond over 3600 seconds is
    // 7200. The amount goes into both texts, and the same duration is the delay.
    const std::string amount = ToDisplayableStringCeil(rate * 1000 * duration);
    Schedule(m_i18n->Get(span.titleKey, amount), m_i18n->Get(span.messageKey, amount), duration, span.name);
  }
}

ContentEventNotifications::ContentEventNotifications(Container& container, PushNotificationsManager& manager)
    : BaseNofiticationScheduler(container, manager) {
  // Read while the keys go on; a value of 0 or less is passed over, and the keys' numbering goes on.
  std::vector<double> values;
  // The first missing number ends the reading: with keys 1, 2 and 4 present, 4 is not read. This
  // happens once, at construction, so a later change of the settings does not reach this
  // scheduler.
  for (int n = 1; m_settings->Has(Format("content_event_progress_notify_{0}", n)); ++n) {
    values.push_back(m_settings->Get(Format("content_event_progress_notify_{0}", n), 0.0));
  }
  m_progressHoursToNotify = NotificationRules::ProgressHours(values);
  m_scheduleEventStart = m_settings->Get("content_event_start_notify", true);
  m_scheduleEventFinish = m_settings->Get("content_event_finish_notify", true);
}

bool ContentEventNotifications::ShouldScheduleNotifications() const {
  // Inside an event the other conditions are not looked at. Outside one, the starter event's state
  // has to be 0 and the stage's index, counted from 0, must have reached the settings' minimum;
  // content is tested before it is used.
  if (m_activeContent->IsEvent()) return true;
  const auto* content = container().TryResolve<cranwork::Content>();
  return m_events->GetStarterEventState() == 0 && content &&
         content->currentStageIndex() >= GetMinStageToShowEvent(m_settings.get());
}

void ContentEventNotifications::ScheduleNotifications() {
  if (!m_scheduleEventStart && !m_scheduleEventFinish && m_progressHoursToNotify.empty()) return;
  if (!ShouldScheduleNotifications()) return;
  const Millis now = m_timerService->timestamp();
  // The fraction is dropped here, unlike in the goal and offer schedulers: 90,500 ms gives 90, so
  // the notice may come just under a second before the moment.
  const auto secondsUntil = [now](Millis moment) { return WholeSeconds(static_cast<double>(moment - now) / 1000); };
  for (const veltrane::Event& event : m_events->PlayableEvents()) {
    const std::string& c = event.content;
    const Millis start = event.startDate.millis();
    const Millis end = event.EndDate().millis();
    // An event that is already running gets no start notice, but can still get those for its
    // progress and its end.
    if (m_scheduleEventStart && start > now) {
      // A text written for this event's content is preferred, and the general one stands in for
      // it. The content is also part of the tag, which keeps the notices of different contents
      // apart.
      Schedule(
          m_i18n->GetOrDefault("push_notification.event_started.title." + c, "push_notification.event_started.title"),
          m_i18n->GetOrDefault("push_notification.event_started.message." + c,
                               "push_notification.event_started.message"),
          secondsUntil(start), "started." + c);
    }
    if (m_scheduleEventFinish && end > now) {
      Schedule(
          m_i18n->GetOrDefault("push_notification.event_finished.title." + c, "push_notification.event_finished.title"),
          m_i18n->GetOrDefault("push_notification.event_finished.message." + c,
                               "push_notification.event_finished.message"),
          secondsUntil(end), "finished." + c);
    }
    for (std::size_t index = 0; index < m_progressHoursToNotify.size(); ++index) {
      // The setting may hold a fraction: 1.5 means one and a half hours after the start. A moment
      // at or past the event's end is left out.
      const Millis moment = start + static_cast<Millis>(m_progressHoursToNotify[index] * kHour);
      if (moment >= end) continue;
      // The number follows the position in the list, so a skipped moment does not shift the later
      // ones: with hours 2, 48, 10 in a 24-hour event, the last is still number 3.
      const int p = static_cast<int>(index) + 1;
      // The placeholders are out of order on purpose of the key's shape: number 2 of content "x"
      // looks for "push_notification.event_progressed_2.title.x" and then for
      // "push_notification.event_progressed_2.title".
      Schedule(m_i18n->GetOrDefault(Format("push_notification.event_progressed_{1}.title.{0}", c, p),
                                    Format("push_notification.event_progressed_{0}.title", p)),
               m_i18n->GetOrDefault(Format("push_notification.event_progressed_{1}.message.{0}", c, p),
                                    Format("push_notification.event_progressed_{0}.message", p)),
               secondsUntil(moment), Format("progress_{1}.{0}", c, p));
    }
  }
}

CollectorReadyNotification::CollectorReadyNotification(Container& container, PushNotificationsManager& manager)
    : BaseNofiticationScheduler(container, manager) {
  // The handler keeps a bare pointer to this scheduler, so the subscription is tied to m_lifetime,
  // which Destroy ends.
  m_lifetime += app().signalBus().Subscribe<OnLeavingEventSignal>([this](const auto&) { OnLeavingEvent(); });
}

void CollectorReadyNotification::OnLeavingEvent() {
  // Clearing first means that the store holds only the content now being left. The panels are read
  // next, so this must run while they still belong to that content.
  m_store->notices.clear();
  CreateNotificationsForCurrentContent();
}

void CollectorReadyNotification::ScheduleNotifications() {
  // Adds the current content's notices to those kept from an event that was left, so one pause can
  // send both.
  CreateNotificationsForCurrentContent();
  const Millis now = app().clock().UtcNow();
  // Moved out first: scheduling may reach anything.
  const std::vector<NotificationInfo> notices = std::exchange(m_store->notices, {});
  for (const NotificationInfo& info : notices) {
    // The delay is counted anew from the stored moment: a notice due in 600 seconds when it was
    // stored, and sent 200 seconds later, is scheduled for 400.
    Schedule(info.Title, info.Message, WholeSeconds(static_cast<double>(info.fireTime - now) / 1000), info.IntentData);
  }
}

void CollectorReadyNotification::Store(std::string title, std::string message, double remainingMillis) {
  // A cycle that never ends waits as long as a notice can.
  const int seconds = std::isfinite(remainingMillis) ? WholeSeconds(std::trunc(remainingMillis) / 1000)
                                                     : std::numeric_limits<int>::max();
  LogInfo(
      "[CollectorReadyNotification].[NotificationInfo] Creating notification info with title={0}, message={1}, "
      "secondsFromNow={2}, intentData={3}.",
      title, message, seconds, "");
  // Stores a moment and not a delay, as time may pass before the next pause. The texts are moved
  // only here, after the log line has read them; the saturating sum keeps the longest wait from
  // overflowing.
  m_store->notices.push_back({.Title = std::move(title),
                              .Message = std::move(message),
                              .fireTime = SaturatingAdd(app().clock().UtcNow(), Millis{seconds} * kSecond)});
}

// Builds two lists in step, so that a position found among the times also names its collector.
// Only collectors that are bought and producing count; with none, nothing is stored.
void CollectorReadyNotification::CreateNotificationsForCurrentContent() {
  std::vector<std::shared_ptr<OrvikCollectorEntity>> candidates;
  std::vector<double> lefts;
  for (const auto& [id, panel] : m_panels->CollectorPanels) {
    auto collector = panel ? panel->CollectorEntity() : nullptr;
    if (!collector || !collector->IsBought() ||
        collector->generatorStateType() != cranwork::GeneratorStateType::Produce) {
      continue;
    }
    lefts.push_back(GetRemainingDuration(*collector));
    candidates.push_back(std::move(collector));
  }
  const auto picked = NotificationRules::SoonestAndLatest(lefts);
  if (!picked) return;
  const auto& soonest = candidates[picked->first];
  const auto& latest = candidates[picked->second];
  const double soonestLeft = lefts[picked->first];
  const double latestLeft = lefts[picked->second];

  // This currency gives the collector its name. Without it the notice for the soonest is left out,
  // while the one for the latest can still be stored.
  const auto currency = m_currencyManager->GetCurrency(GetUpgradeableCurrencyId(*soonest));
  if (currency) {
    const auto* balance = dynamic_cast<const OrvikCollectorBalanceData*>(&soonest->baseCollectorBalanceData());
    const auto reward =
        balance && !balance->_payoutRewardId.empty() ? m_rewardManager->GetReward(balance->_payoutRewardId) : nullptr;
    std::string rewardName;
    // A null reward makes this cast null too, and falls through to the payout currency below. A
    // currency reward is named after its first amount only; if no source gives a name, rewardName
    // stays empty.
    if (auto* plain = dynamic_cast<cranwork::CurrencyReward*>(reward.get())) {
      // Seed 0 draws nothing of the game's: the name is all that is read.
      const auto amounts = plain->CalculateRewards(0);
      const auto paid = amounts.empty() ? nullptr : m_currencyManager->GetCurrency(amounts.front().currencyId);
      if (paid) rewardName = m_i18n->GetCurrencyName(paid->currencyData());
    } else if (reward) {
      rewardName = m_i18n->GetRewardName(*reward);
    } else if (const auto paid =
                   m_currencyManager->GetCurrency(soonest->baseCollectorBalanceData()._payoutCurrencyId)) {
      // A collector that pays plainly names its currency.
      rewardName = m_i18n->GetCurrencyName(paid->currencyData());
    }
    const std::string collectorName = m_i18n->GetCurrencyName(currency->currencyData());
    Store(m_i18n->Get("push_notification.collector_ready.title", collectorName, rewardName),
          m_i18n->Get("push_notification.collector_ready.message", collectorName, rewardName), soonestLeft);
  }
  // With a single collector, or several that finish at the same time, both positions are the same
  // and the first notice is enough.
  if (latest != soonest) {
    Store(m_i18n->Get("push_notification.all_collectors_ready.title"),
          m_i18n->Get("push_notification.all_collectors_ready.message"), latestLeft);
  }
}

std::optional<GoalCompletedNotification::Validated> GoalCompletedNotification::ValidateContent() const {
  // Returns nullopt so that each check can log and leave in one statement; the order of the checks
  // decides which piece is named.
  const auto missing = [](std::string_view what) {
    LogError("[GoalCompletedNotification].[ValidateContent].[{0}] was null.", what);
    return std::nullopt;
  };
  // The stage's lists of generators and of goals, the manager and each goal's record cannot be missing here: they are
  // held by value or by reference.
  const auto* content = container().TryResolve<cranwork::Content>();
  if (!content) return missing("m_content");
  const auto& stage = content->currentStage();
  // Between a fight and the next stage there is none, and nothing to remind of.
  if (!stage) {
    LogInfo("[GoalCompletedNotification].[ValidateContent].[currentStage] was null.");
    return std::nullopt;
  }
  CurrencyService* currencies = m_currencyService.get();
  if (!currencies) return missing("m_currencyService");
  auto idle = currencies->IdleCurrency();
  if (!idle) return missing("IdleCurrency");
  if (idle->staticDataId().empty()) return missing("staticDataId");
  I18N* i18n = m_i18n.get();
  if (!i18n) return missing("m_i18N");
  // The shared pointers keep the stage and the currency alive while the caller schedules; the
  // texts are only borrowed.
  return Validated{stage, std::move(idle), i18n};
}

void GoalCompletedNotification::ScheduleNotifications() {
  const auto validated = ValidateContent();
  if (!validated) return;
  const auto& stage = validated->stage;
  I18N& i18n = *validated->i18n;
  const std::string& idleId = validated->idleCurrency->staticDataId();

  const double perSecond = AutomatedEarningRate(*stage) * 1000;
  for (const auto& goal : stage->activeGoals()) {
    if (!goal) continue;
    const cranwork::GoalData& data = goal->goalData();
    // The share still to go: a target of 1000 at progress 0.25, earned at 5 a second, leaves 750
    // and so a delay of 150 seconds.
    const double left = 1 - static_cast<double>(goal->normalizedProgress());
    if (const auto* collect = dynamic_cast<const cranwork::DynamicCollectCurrencyTypeGoalData*>(&data)) {
      // Tested before the division below, which needs a rate above 0. The rate covers the idle
      // currency alone, so goals for another currency are passed over.
      if (perSecond <= 0 || collect->currencyId() != idleId) continue;
      Schedule(i18n.Get("push_notification.goal_completed.title"), i18n.Get("push_notification.goal_completed.message"),
               CeilingSeconds(goal->targetProgression() * left / perSecond), data.id());
    } else if (dynamic_cast<const GoAwayGoalData*>(&data)) {
      // Here the target itself is in seconds, so no rate is needed: 600 at half progress gives
      // 300.
      Schedule(i18n.Get("push_notification.goal_goaway_completed.title"),
               i18n.Get("push_notification.goal_goaway_completed.message"),
               CeilingSeconds(left * goal->targetProgression()), data.id());
    }
  }
}

int TimedGachaNotification::GetTimedGachaRemainingTime(const std::string& contentId) const {
  // The end is stored as text, in milliseconds, under a key that starts with the content's
  // identifier. Text that does not parse counts as no trunk, and gives 0.
  const auto end = m_prefsManager->Get(contentId + ".timed_gacha.end_timestamp");
  const auto millis = end ? ParseNumber<std::int64_t>(*end) : std::nullopt;
  if (!millis) return 0;
  return NotificationRules::TimedGachaRemaining(*millis, m_timerService->timestamp());
}

void TimedGachaNotification::ScheduleNotifications() {
  const std::string title = m_i18n->Get("push_notification.timed_gacha.title");
  const std::string message = m_i18n->Get("push_notification.timed_gacha.message");
  if (const int seconds = GetTimedGachaRemainingTime(std::string(MAIN_GAME_CONTENT_ID)); seconds > 0) {
    Schedule(title, message, seconds, "timed_gacha_main_game");
  }
  const Millis now = m_serverClock->CurrentServerTime();
  for (const veltrane::Event& event : m_events->PlayableEvents()) {
    const int seconds = GetTimedGachaRemainingTime(event.content);
    const double left = static_cast<double>(event.EndDate().millis() - now) / 1000;
    // A notice makes sense only if the event outlasts the wait: a trunk due in 3600 seconds is
    // skipped when the event has 1800 left. The event's end is measured on the server's clock, the
    // trunk's on the timer service's.
    if (seconds > 0 && left > seconds) Schedule(title, message, seconds, "timed_gacha_event");
  }
}

void SpecialOfferNotification::ScheduleNotifications() {
  // In minutes, 60 when the setting is absent.
  const int lead = m_settings->Get("remaining_time_special_offer_notification", 60);
  const Millis now = m_timerService->timestamp();
  for (const auto& active : m_storeManager->Offers().ActiveFinite()) {
    const auto offer = std::dynamic_pointer_cast<SpecialOffer>(active);
    // The active offers may include other kinds, which the cast turns into null.
    if (!offer) continue;
    const Millis end = offer->timeStartedInMilliseconds() + offer->specialOfferData().durationInMilliseconds();
    const auto delay = NotificationRules::SpecialOfferDelay(end, now, lead);
    if (!delay) continue;
    // The identifier serves twice, in the keys of the offer's own texts and as the notice's tag.
    const std::string& id = offer->staticDataId();
    Schedule(m_i18n->GetOrDefault("push_notification." + id + ".title", "push_notification.special_offer.title"),
             m_i18n->GetOrDefault("push_notification." + id + ".message", "push_notification.special_offer.message"),
             *delay, id);
  }
}

}  // namespace qf::game
