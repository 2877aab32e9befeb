/*
 * Turns a pause of the application into a set of scheduled local notices, and a resume into a
 * report on them. On pause, the stale-player entries and the enabled schedulers run, and this
 * file's own notices pass through ScheduleNotification, which hands them to the device and saves
 * the list to disk. On resume, and once at startup, CancelAllNotifications reads that list back,
 * sends the analytics events and empties it. The saved list links one run of the game to the next,
 * so ids and times must be recorded as they were scheduled. Initialize has to run first, since it
 * registers the channel and makes the schedulers.
 */
#include "game/notifications/push_notifications_manager.h"

#include "base/error.h"
#include "base/fields.h"
#include "base/json.h"
#include "base/log.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/progression/timer_trunk_events.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "game/notifications/notification_schedulers.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/i18n.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_manager.h"
#include "game/store/store_manager.h"
#include "game/ui/dialogs/prompt_notification_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "vendors/notifications.h"

namespace qf::game {

// These names are the keys of the setting's JSON, as in {"resource":"1","delay":1440}, so renaming
// one stops existing settings from being read.
void StalePlayerNotification::Describe(Fields& f) {
  f("resource", resource);
  f("delay", delay);
}

PushNotificationsManager::PushNotificationsManager(Container& container) : Injectable(container) {}

// The subscriptions capture this object, so they end before the schedulers are taken down; a pause
// can then no longer reach a destroyed scheduler.
PushNotificationsManager::~PushNotificationsManager() {
  m_lifetime.End();
  for (const auto& scheduler : m_schedulers) scheduler->Destroy();
}

void PushNotificationsManager::Initialize() {
  m_lifetime += m_eventManager->Subscribe<cranwork::TimerTrunkStartEvent>(
      [this](const cranwork::TimerTrunkStartEvent& started) { NoteTimedTrunkEnd(started.timedReward()); });
  // The store's trunk may have started before this scene's services were all made.
  NoteTimedTrunkEnd(m_storeManager->TimedReward());

  // Settles what an earlier run left on disk before this run schedules anything of its own.
  CancelAllNotifications();
  // The id has to match the channelId that ScheduleNotification puts on each notice.
  m_notifications->RegisterChannel({.id = std::string(kChannelId),
                                    .name = "Quillfens Default Channel",
                                    .description = "Quillfens generic notifications",
                                    .importance = 4});
  Container& scene = container();
  // The order here is the order in which ScheduleAll runs them and SchedulerIds lists them.
  m_schedulers.push_back(std::make_unique<CurrencyEarnedNotifications>(scene, *this));
  m_schedulers.push_back(std::make_unique<ContentEventNotifications>(scene, *this));
  m_schedulers.push_back(std::make_unique<CollectorReadyNotification>(scene, *this));
  m_schedulers.push_back(std::make_unique<GoalCompletedNotification>(scene, *this));
  m_schedulers.push_back(std::make_unique<TimedGachaNotification>(scene, *this));
  m_schedulers.push_back(std::make_unique<SpecialOfferNotification>(scene, *this));

  // Subscribed last, so that the first pause to be heard finds the full list of schedulers.
  m_lifetime += app().pauseChanged().Subscribe([this](bool paused) { OnPause(paused); });
}

// Saves when the timed trunk will be ready. A null trunk is ignored, and so is a trunk other than
// the store's while the store has one; when the store has none yet, the trunk passed in is
// accepted.
void PushNotificationsManager::NoteTimedTrunkEnd(const std::shared_ptr<cranwork::TimerTrunk>& trunk) {
  const auto& timed = m_storeManager->TimedReward();
  if (!trunk || (timed && trunk != timed)) return;
  // The event also comes when a countdown resumes, and for the first one, which is shorter: the end is the saved
  // start plus the countdown's own length.
  const Millis end = SaturatingAdd(trunk->timedRewardSavedData().timeStarted(), trunk->targetDuration());
  // The content's id is part of the key, so contents with different ids keep separate end times.
  m_prefsManager->Set(m_content->contentData().id() + ".timed_gacha.end_timestamp", end);
}

void PushNotificationsManager::OnPause(bool paused) {
  if (paused) return ScheduleAll();
  CancelAllNotifications();
}

void PushNotificationsManager::ScheduleAll() {
  // Each step stands alone: one that fails leaves the others their notices.
  RunContained([this] { ScheduleStalePlayerNotification(); });
  // IsEnabled is asked at each pause, so switching a scheduler on or off takes effect the next
  // time the game goes to the background.
  for (const auto& scheduler : m_schedulers) {
    if (scheduler->IsEnabled()) RunContained([&] { scheduler->ScheduleNotifications(); });
  }
}

// Schedules one notice on the device, then records it under the id the device returned. That id is
// what CancelAllNotifications later compares with the notice that opened the game.
void PushNotificationsManager::ScheduleNotification(const std::string& title, const std::string& text,
                                                    int secondsFromNow, const std::string& intentData) {
  if (secondsFromNow <= 0) {
    LogWarning(
        "[{0}].[{1}] Attempted to create notification for the past. title={2}, text={3}, secondsFromNow={4}, "
        "intentData={5}.",
        "PushNotificationsManager", "ScheduleNotification", title, text, secondsFromNow, intentData);
    return;
  }
  // Read once, so that the fire time and the recorded time share one base. CancelAllNotifications
  // adds the delay to the recorded time again and must arrive at the same moment: 86400 seconds
  // give now + 86,400,000 ms in both places.
  const Millis now = app().clock().UtcNow();
  const int id = m_notifications->Schedule({.title = title,
                                            .text = text,
                                            .smallIcon = std::string(kSmallIcon),
                                            .channelId = std::string(kChannelId),
                                            .fireTime = SaturatingAdd(now, Millis{secondsFromNow} * kSecond)});
  if (intentData != kDebugTag) {
    m_notificationsList.push_back({id, title, text, secondsFromNow, intentData, now});
    // The whole list is written after each notice rather than at the end, because the system may
    // end a game in the background at any moment.
    PushNotificationsSerializer::Serialize(app().device().dataFolder(), m_notificationsList);
  }
  LogInfo("Notification scheduled to {0} seconds from now: '{1}' - '{2}'", secondsFromNow, title, text);
}

// Reports on the recorded notices and forgets them. A notice that is not yet due and did not open
// the game is dropped without an event, since it was cancelled before it could show.
void PushNotificationsManager::CancelAllNotifications() {
  // With no opened notice the value is -1, so the comparison below relies on no recorded id being
  // -1.
  const int opened = m_notifications->LastOpenedId().value_or(-1);
  m_notifications->CancelAll();
  // The file replaces the list in memory, which is empty when the process has just started.
  m_notificationsList = PushNotificationsSerializer::Deserialize(app().device().dataFolder());
  const Millis now = app().clock().UtcNow();
  for (const PushNotification& notification : m_notificationsList) {
    // The opened notice is reported as sent too, without a look at the clock. Others count as sent
    // once their time is strictly past: scheduled at 1,000,000 ms with 60 seconds, a notice is due
    // at 1,060,000 and counts from 1,060,001.
    if (notification.ID == opened) {
      m_analytics->SendUIEvent(*m_content, "notification_sent", notification.IntentData, notification.Title);
      m_analytics->SendUIEvent(*m_content, "notification_opened", notification.IntentData, notification.Title);
    } else if (SaturatingAdd(notification.ScheduledTime, Millis{notification.SecondsFromNow} * kSecond) < now) {
      m_analytics->SendUIEvent(*m_content, "notification_sent", notification.IntentData, notification.Title);
    }
  }
  // Saving the empty list keeps the same notices from being reported again at the next resume or
  // start.
  m_notificationsList.clear();
  PushNotificationsSerializer::Serialize(app().device().dataFolder(), m_notificationsList);
}

std::vector<StalePlayerNotification> PushNotificationsManager::DeserializeStalePlayerNotificationJson(
    std::string_view json) {
  // Covers both malformed JSON and JSON of the wrong shape, since parsing and conversion both
  // happen inside the try.
  try {
    return FromJson<std::vector<StalePlayerNotification>>(Json::Parse(json));
  } catch (const std::exception&) {
    LogError(
        "[PushNotificationsManager.DeserializeStalePlayerNotificationJson]: Error while deserializing stale players "
        "notifications json, please check it in the remote config");
    // An exception here would leave the function, so the default must stay valid JSON. It yields
    // one entry, "1" after 1440 minutes.
    return FromJson<std::vector<StalePlayerNotification>>(Json::Parse(kStalePlayerDefault));
  }
}

void PushNotificationsManager::ScheduleStalePlayerNotification() {
  const std::string setting = m_settings->Get(kStalePlayerKey, std::string(kStalePlayerDefault));
  for (const StalePlayerNotification& entry : DeserializeStalePlayerNotificationJson(setting)) {
    // Resource "1" gives "push_notification.stale_player_1.title" and the same with ".message", so
    // a new resource in the setting needs both texts.
    const std::string key = "push_notification.stale_player_" + entry.resource;
    // Minutes become seconds in a wider type and are then clamped to int: 1440 gives 86400, while
    // 40,000,000 gives 2,400,000,000 and is cut to 2,147,483,647. A delay of 0 or less stays so,
    // and ScheduleNotification turns it away with a warning.
    const long long seconds = static_cast<long long>(entry.delay) * 60;
    ScheduleNotification(m_i18n->Get(key + ".title"), m_i18n->Get(key + ".message"),
                         static_cast<int>(std::clamp<long long>(seconds, INT32_MIN, INT32_MAX)),
                         std::string(kStalePlayerTag));
  }
}

void PushNotificationsManager::OnTokenReceived(const void* /*sender*/, const vendors::TokenReceivedEventArgs& token) {
  LogInfo("Received Registration Token: " + token.Token);
}

void PushNotificationsManager::OnMessageReceived(const void* /*sender*/,
                                                 const vendors::MessageReceivedEventArgs& message) {
  LogInfo("Received a new message from: " + message.Message.From);
}

// Empty until Initialize has made the schedulers.
std::vector<std::string> PushNotificationsManager::SchedulerIds() const {
  std::vector<std::string> ids;
  for (const auto& scheduler : m_schedulers) ids.push_back(scheduler->UniqueId());
  return ids;
}

// Any status other than NotDetermined, a refusal included, gives false.
bool PushNotificationsManager::CanRequestAuthorization() const {
  return m_notifications->Authorization() == vendors::NotificationAuthorization::NotDetermined;
}

void PushNotificationsManager::RequestAuthorization(std::function<void(bool granted)> onAnswered) {
  // An empty callback is allowed; the answer is then dropped.
  m_notifications->RequestAuthorization([onAnswered = std::move(onAnswered)](bool granted) {
    if (onAnswered) onAnswered(granted);
  });
}

// The texts are passed as keys, "button.no" among them. This method does not call
// RequestAuthorization itself, so a caller that wants the system's question asked does that from
// onConfirm.
void PushNotificationsManager::ShowPromptNotificationScreen(const std::string& backgroundName,
                                                            const std::string& descriptionKey,
                                                            std::function<void()> onConfirm,
                                                            std::function<void()> onCancel,
                                                            const std::string& confirmKey) {
  m_screenManager->Open<PromptNotificationScreen>({.backgroundName = backgroundName,
                                                   .descriptionKey = descriptionKey,
                                                   .confirmText = confirmKey,
                                                   .cancelText = "button.no",
                                                   .onConfirm = std::move(onConfirm),
                                                   .onCancel = std::move(onCancel)});
}

}  // namespace qf::game
