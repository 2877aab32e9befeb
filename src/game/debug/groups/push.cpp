/*
 * Schedules a local test notification after a typed number of seconds, and lets the notification
 * manager alone be told that the app has paused. Both buttons go straight to the scene's
 * PushNotificationsManager.
 */
#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "game/debug/groups/groups.h"
#include "game/notifications/push_notifications_manager.h"

namespace qf::game {
namespace {

struct PushOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void SendPush() {
    // The field keeps its text as typed, so blanks are cut here: " 10 " reads as 10, while "ten"
    // gives no value and throws below.
    const auto seconds = ParseNumber<int>(Trim(secondsUntilPush));
    if (!seconds) throw Error("[DebugOptions.SendPush]: Invalid number of seconds");
    game.scene().Resolve<PushNotificationsManager>().ScheduleNotification(
        "Test push", "This is a test push (local) notification. Click me to open the game.", *seconds,
        std::string(PushNotificationsManager::kDebugTag));
  }

  std::string secondsUntilPush = "10";
};

using Row = OptionRow<PushOptions>;
constexpr Row kRows[] = {
    {.name = "SecondsUntilPush", .kind = DebugKind::Integer, .text = &PushOptions::secondsUntilPush},
    {"SendPush", [](PushOptions& g) { g.SendPush(); }},
    // What a pause does to the notices alone: the game, its sound and its scenes go on.
    {"TestAppPause", [](PushOptions& g) { g.game.scene().Resolve<PushNotificationsManager>().OnPause(true); }},
};

}  // namespace

const OptionGroupKind& PushGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Push Notifications");
  return kKind;
}

}  // namespace qf::game
