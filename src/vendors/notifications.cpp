/*
 * Keeps local notices in memory and, on each paused step, shows those whose time has come. ShowDue
 * walks the list, marks what is due and hands it to the notifier, whose click callback leads to
 * Open, which remembers the notice and asks for the foreground. The leave to show is a number in
 * the preferences, read anew on each pass. The notices themselves are not saved, so they end with
 * the object.
 */
#include "vendors/notifications.h"

#include <algorithm>

#include "base/log.h"
#include "engine/application.h"
#include "engine/device/preferences.h"

namespace qf::vendors {

DesktopNotifications::DesktopNotifications(Application& app, std::unique_ptr<IDesktopNotifier> notifier)
    : m_app(app), m_notifier(std::move(notifier)) {
  m_lifetime += app.pausedStep().Subscribe([this] { ShowDue(); });
}

DesktopNotifications::~DesktopNotifications() {
  // A notice shown by this run means nothing once it has ended.
  if (m_notifier) {
    for (const ScheduledNotice& scheduled : m_scheduled) {
      if (scheduled.shown) m_notifier->Close(scheduled.id);
    }
  }
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
  const auto same = std::ranges::find(m_channels, channel.id, &NotificationChannel::id);
  if (same == m_channels.end()) {
    m_channels.push_back(channel);
  } else {
    *same = channel;
  }
}

int DesktopNotifications::Schedule(const LocalNotice& notice) {
  // CancelAll does not wind the counter back, so a late click on a cancelled notice cannot match a
  // newer one.
  const int id = m_nextId++;
  m_scheduled.push_back({.id = id, .notice = notice});
  return id;
}

void DesktopNotifications::CancelAll() {
  if (m_notifier) {
    for (const ScheduledNotice& scheduled : m_scheduled) {
      if (scheduled.shown) m_notifier->Close(scheduled.id);
    }
  }
  m_scheduled.clear();
  m_openedId.reset();
}

NotificationAuthorization DesktopNotifications::Authorization() const {
  const int stored = m_app.preferences().GetInt(kAuthorizationKey, 0);
  // A stored value other than 1 or 2 counts as not determined, and ShowDue holds back only on
  // Denied.
  return stored == 1   ? NotificationAuthorization::Authorized
         : stored == 2 ? NotificationAuthorization::Denied
                       : NotificationAuthorization::NotDetermined;
}

void DesktopNotifications::RequestAuthorization(std::function<void(bool granted)> onAnswer) {
  // A desktop has no question of its own to put: the game's prompt was the question.
  m_app.preferences().SetInt(kAuthorizationKey, 1);
  if (onAnswer) onAnswer(true);
}

void DesktopNotifications::ShowDue() {
  if (m_notifier) m_notifier->Poll();
  const Millis now = m_app.clock().UtcNow();
  const bool allowed = Authorization() != NotificationAuthorization::Denied;
  // A click may cancel everything, so nothing is held across a call.
  for (std::size_t index = 0; index < m_scheduled.size(); ++index) {
    ScheduledNotice& scheduled = m_scheduled[index];
    if (scheduled.shown || scheduled.notice.fireTime > now) continue;
    // Set before Show, and even where nothing can show it: a notice gets one try, and one that
    // came due while denied does not appear later.
    scheduled.shown = true;
    if (!m_notifier || !allowed) continue;
    const int id = scheduled.id;
    if (!m_notifier->Show(id, scheduled.notice.title, scheduled.notice.text, [this, id] { Open(id); })) {
      LogInfo("No desktop notification service: the notice is only kept.");
      // Later notices then take the path without a notifier: marked, but not shown.
      m_notifier.reset();
    }
  }
}

bool DesktopNotifications::Open(int id) {
  if (std::ranges::find(m_scheduled, id, &ScheduledNotice::id) == m_scheduled.end()) return false;
  m_openedId = id;
  m_app.RequestForeground();
  return true;
}

}  // namespace qf::vendors
