/*
 * Sets up a live event for debugging and finishes local ones. The panel's rows edit the event's
 * prefix, name and duration, partly in EventOptions and partly in device preferences. CreateEvent
 * then combines them into a content id, a start time and a duration under the debug_event keys,
 * raises the player's stage if it is too low, clears the cached event data and reloads the game.
 * Whether debug events are on is a separate switch that CreateEvent does not touch.
 */
#include "base/error.h"
#include "base/log.h"
#include "base/time.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/serializer.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/scene/scenes.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"
#include "game/live_events/content_event_manager.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/named_settings.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

constexpr std::string_view kEventDataFolder = "data/event_data";
// Its presence is the switch, not its value: the DebugEvent row stores 0 to turn it on and deletes
// the key to turn it off, so reading the number would mislead.
constexpr std::string_view kEnabledKey = "debug_event_enabled";
constexpr std::string_view kContentIdKey = "debug_event_content_id";
constexpr std::string_view kStartDateKey = "debug_event_start_date";
constexpr std::string_view kDurationKey = "debug_event_duration";

// Gives 23 choices: event_local, event_001 to event_010, event_c01 to event_c06 and event_mi01 to
// event_mi06. The default of eventPrefix is the first of them.
std::vector<std::string> EventPrefixes() {
  std::vector<std::string> names{"event_local"};
  for (int i = 1; i <= 10; ++i) names.push_back(Format("event_{0:000}", i));
  for (int i = 1; i <= 6; ++i) names.push_back(Format("event_c{0:00}", i));
  for (int i = 1; i <= 6; ++i) names.push_back(Format("event_mi{0:00}", i));
  return names;
}

struct EventOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void CreateEvent();

  std::string eventPrefix = "event_local";
  std::string eventName;
};

using Row = OptionRow<EventOptions>;
constexpr Row kRows[] = {
    {.name = "EventPreffix", .kind = DebugKind::Choice, .text = &EventOptions::eventPrefix, .choices = EventPrefixes},
    // The device switches that shorten the starter event.
    {.name = "OverrideStarterEventDuration",
     .kind = DebugKind::Toggle,
     .get = [](EventOptions& g) { return FromBool(g.game.device().GetOverrideStarterEventDuration()); },
     .set = [](EventOptions& g, std::string_view on) { g.game.device().SetOverrideStarterEventDuration(ToBool(on)); }},
    {.name = "DebugEvent",
     .kind = DebugKind::Toggle,
     .get = [](EventOptions& g) { return FromBool(g.game.prefs().HasKey(kEnabledKey)); },
     .set =
         [](EventOptions& g, std::string_view on) {
           ToBool(on) ? g.game.prefs().SetInt(kEnabledKey, 0) : g.game.prefs().DeleteKey(kEnabledKey);
         }},
    {.name = "EventName", .kind = DebugKind::Text, .text = &EventOptions::eventName, .lowered = true},
    {.name = "Duration",
     .kind = DebugKind::Number,
     .get = [](EventOptions& g) { return Format("{0}", g.game.device().GetOverridedEventDuration()); },
     .set =
         [](EventOptions& g, std::string_view typed) {
           g.game.device().SetOverridedEventDuration(ParsedFloat(typed, false, "not a number of hours"));
         }},
    {"CreateEvent", [](EventOptions& g) { g.CreateEvent(); }},
    {"FinishLocalEvents",
     [](EventOptions& g) {
       // The manager may be absent from the open scenes; then nothing is completed and the panel
       // still closes.
       if (auto* events = g.game.app().scenes().Find<ContentEventManager>()) events->CompleteLocalEvents();
       g.game.HidePanel();
     }},
};

// The name is checked before the first write, so a refused one leaves preferences, stage and cache
// as they were. Prefix event_c02 with the name test gives the id event_c02.test.
void EventOptions::CreateEvent() {
  Container& scene = game.scene();
  // The name goes into the content's id, and so into addresses, cache paths and save names.
  if (!eventName.empty() && !IsPlainName(eventName))
    throw Error("[DebugOptions.CreateEvent] The event name may hold letters, digits, '_' and '-' only");
  Preferences& prefs = game.prefs();
  // The prefix, a dot and the name, an empty name too.
  prefs.SetString(kContentIdKey, eventPrefix + "." + eventName);
  // The event starts now by the server's clock rather than the device's, whose time may differ.
  prefs.SetString(kStartDateKey, ToIso8601(scene.Resolve<ServerClock>().CurrentServerTime()));
  // Copies the value edited in the Duration row, so a later edit there reaches this key only at
  // the next CreateEvent.
  prefs.SetFloat(kDurationKey, DevicePrefsUtility(prefs).GetOverridedEventDuration());
  // One above the minimum, to compare with a stage counted from 1. A minimum of 4 gives 5: a
  // player at index 3 is moved to stage 5, while one at index 5 counts as 6 and stays.
  const int least = GetMinStageToShowEvent(scene.TryResolve<SettingsManager>()) + 1;
  auto& content = scene.Resolve<cranwork::Content>();
  if (content.currentStageIndex() + 1 <= least) {
    content.contentSavedData().SetCurrentStageId(DebugOptions::StageId(least));
    scene.Resolve<cranwork::ISerializer>().SerializeDirty();
  }
  // Cleared before the reload so that it does not start with event files cached earlier. The
  // result is ignored, since a folder with nothing to clear is no obstacle here.
  scene.Resolve<CacheManager>().TryClearDirectory(kEventDataFolder);
  game.Reload();
}

}  // namespace

const OptionGroupKind& EventsGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Events");
  return kKind;
}

}  // namespace qf::game
