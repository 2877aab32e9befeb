#include "game/debug/debug_options.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

#include "base/fields.h"
#include "base/files.h"
#include "base/log.h"
#include "base/random.h"
#include "base/text.h"
#include "base/time.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/milestone.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/serializer.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/runtime/timer_service.h"
#include "cranwork/tools/number_formatter.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/debug/debug_panel.h"
#include "engine/device/device.h"
#include "engine/net/http_client.h"
#include "engine/scene/node.h"
#include "engine/scene/scenes.h"
#include "game/adverts/floating_reward.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/boss_fight/boss_fight_service.h"
#include "game/live_events/content_event_manager.h"
#include "game/model/active_content.h"
#include "game/model/game_host.h"
#include "game/notifications/push_notifications_manager.h"
#include "game/save/player_attribute_service.h"
#include "game/save/player_manager.h"
#include "game/save/save_game_listener.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/currency_service.h"
#include "game/services/debug_access.h"
#include "game/services/device_prefs.h"
#include "game/services/game_settings.h"
#include "game/services/named_settings.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"
#include "game/services/start_up_hooks.h"
#include "game/store/piggy_bank.h"
#include "game/store/special_offer.h"
#include "game/store/store_data.h"
#include "game/store/store_manager.h"
#include "game/store/store_offers.h"
#include "game/store/trade_manager.h"
#include "game/store/ui_store_screen.h"
#include "game/story/memento_controller.h"
#include "game/story/pp_manager.h"
#include "game/story/scene_files.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/dialogs/rate_the_app_screen.h"
#include "game/ui/loading/loading_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/camera/camera_mover.h"
#include "veltrane/http/store_endpoint.h"
#include "veltrane/http/veltrane_http.h"
#include "veltrane/resources/persistence.h"
#include "veltrane/resources/players.h"
#include "veltrane/resources/social_medias.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

constexpr std::string_view kGameScene = "Game";
constexpr std::string_view kPlotPointKey = "plot_point_id_key";
constexpr std::string_view kApprovedArtKey = "plot_points_live_simulation";
constexpr std::string_view kSkipKey = "skip_plot_points";
constexpr std::string_view kForceAdsFailKey = "debug_force_ads_to_fail";
constexpr std::string_view kContentBucketKey = "content_bucket";
constexpr std::string_view kOverrideBucketKey = "override_content_bucket";
constexpr std::string_view kABGroupKey = "content_ab_group";
constexpr std::string_view kOverrideABGroupKey = "override_content_ab_group";
constexpr std::string_view kAPIVersionKey = "api_ver";
constexpr std::string_view kOverrideAPIVersionKey = "override_api_ver";
constexpr std::string_view kAPIEnvironmentKey = "api_env";
constexpr std::string_view kOverrideAPIEnvironmentKey = "override_api_env";
/// Every timer trunk's cooldown at once.
constexpr std::string_view kEveryTimerTrunk = "*";
constexpr std::size_t kClipboardLimit = 1045000;

const std::vector<std::string> kEnemies = {"Velvina",       "Dorrance",      "Grampo",     "Miss_Pellory",
                                           "Coach_Brandle", "Mr_Halvick",    "Mr_Tennard", "Mall_Security",
                                           "Mr_dunwick",    "Uncle_fennick", "Vinyl_Otto", "John_Castellan"};
const std::vector<std::string> kPlayers = {"Tobin", "Corwin", "Mirela"};
/// The API's own order: staging is 2 here, though it is 1 among the snapshots' environments.
const std::vector<std::string> kAPIEnvironments = {"dev", "live", "staging"};

/// The snapshots' own order: staging is 1 here.
const std::vector<std::string> kSnapshotEnvironments = {"dev", "staging", "live"};
const std::vector<std::string> kTimeSkips = {"time_skip_1", "time_skip_2", "time_skip_3"};
constexpr std::string_view kEventDataFolder = "data/event_data";
constexpr std::string_view kDebugEventKeys[] = {"debug_event_enabled", "debug_event_content_id",
                                                "debug_event_start_date", "debug_event_duration"};

std::vector<std::string> EventPrefixes() {
  std::vector<std::string> names{"event_local"};
  for (int i = 1; i <= 10; ++i) names.push_back(Format("event_{0:000}", i));
  for (int i = 1; i <= 6; ++i) names.push_back(Format("event_c{0:00}", i));
  for (int i = 1; i <= 6; ++i) names.push_back(Format("event_mi{0:00}", i));
  return names;
}

/// Every card the tools know of, in their order; a content has some of them.
std::vector<std::string> CardIds() {
  std::vector<std::string> ids;
  for (int i = 1; i <= 11; ++i) ids.push_back(Format("generator_card_{0:00}", i));
  for (const auto& [family, copies] : {std::pair{"e1", 7}, {"e2", 5}, {"e3", 3}, {"e4", 0}}) {
    ids.push_back(Format("character_card_{0}", family));
    for (int i = 1; i <= copies; ++i) ids.push_back(Format("character_card_{0}_{1:00}", family, i));
  }
  ids.emplace_back("character_card_for_automation");
  for (int number = 1; number <= 11; ++number) {
    for (char letter = 'a'; letter <= 'g'; ++letter) {
      const std::string id = Format("character_card_{0:00}{1}", number, std::string(1, letter));
      ids.push_back(id);
      if ((number == 1 && letter == 'b') || (number == 4 && letter == 'a')) {
        for (int i = 1; i <= 3; ++i) ids.push_back(Format("{0}_{1:00}", id, i));
      }
    }
  }
  ids.emplace_back("collector_card_c1");
  ids.emplace_back("collector_card_c2");
  return ids;
}

/// What may go into an address, a cache path or a save's name: letters, digits, '_' and '-'.
bool IsPlainName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string FromBool(bool on) { return on ? "true" : "false"; }
bool ToBool(std::string_view text) { return text == "true" || text == "1" || text == "on"; }

std::string TypeName(ConsoleEntry::Type type) {
  switch (type) {
    case ConsoleEntry::Type::Error: return "Error";
    case ConsoleEntry::Type::Assert: return "Assert";
    case ConsoleEntry::Type::Warning: return "Warning";
    case ConsoleEntry::Type::Log: return "Log";
    case ConsoleEntry::Type::Exception: return "Exception";
  }
  return "Log";
}

bool IsErrorType(ConsoleEntry::Type type) {
  return type == ConsoleEntry::Type::Error || type == ConsoleEntry::Type::Assert ||
         type == ConsoleEntry::Type::Exception;
}

std::string WithoutLineBreaks(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r') continue;
    // U+2028 and U+2029, then U+0085.
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      i += 2;
      continue;
    }
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
      ++i;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

std::string LocalTimeText(Millis moment) {
  const CivilTime time = ToCivil(ToDeviceLocal(moment));
  return Format("{0:0000}-{1:00}-{2:00} {3:00}:{4:00}:{5:00}", time.year, time.month, time.day, time.hour, time.minute,
                time.second);
}

}  // namespace

std::string DebugOptions::Normalised(std::string_view text) {
  std::string out;
  for (const char c : ToLower(text)) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

bool DebugOptions::TryParseAmount(std::string_view text, double& amount) {
  // The tools' own reading, which also takes "1.5K" and "2aa": a suffix beyond the doubles gives an infinity, and
  // "0zz" not-a-number.
  double parsed = 0;
  if (!cranwork::NumberFormatter::TryParse(Trim(text), parsed) || !std::isfinite(parsed)) return false;
  amount = parsed;
  return true;
}

bool DebugOptions::TryParseCount(std::string_view text, double& amount) {
  double parsed = 0;
  if (!TryParseAmount(text, parsed) || parsed < 0) return false;
  amount = parsed;
  return true;
}

std::string DebugOptions::StageId(int number) { return Format("stage_{0:000}", number); }

bool DebugOptions::TryParseFloat(std::string_view text, float& value, bool mayBeNegative) {
  double parsed = 0;
  if (!TryParseAmount(text, parsed) || std::abs(parsed) > std::numeric_limits<float>::max()) return false;
  if (parsed < 0 && !mayBeNegative) return false;
  value = static_cast<float>(parsed);
  return true;
}

bool DebugOptions::IsSafeBucket(std::string_view bucket) {
  // It goes into the content network's addresses: plain folders, joined by '/'.
  return IsSafeRelativePath(bucket) && std::ranges::all_of(bucket, [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/';
         });
}

void DebugOptions::Initialize() {
  Describe();
  m_lifetime += app().scenes().loaded().Subscribe([this](const std::string&) {
    // The trigger follows what loading settled about this player.
    app().debugPanel().SetTrigger(m_access->isTriggerEnabled, m_access->entryCode);
  });
}

bool DebugOptions::HasGame() const {
  const Scenes& scenes = app().scenes();
  return scenes.currentName() == kGameScene && !scenes.isLoading() &&
         scenes.container().TryResolve<cranwork::Content>();
}

Container& DebugOptions::scene() const {
  if (!HasGame()) throw Error("the game's services are not up");
  return app().scenes().container();
}

void DebugOptions::Add(DebugRow row) {
  // Actions, and fields that act on the game, wait for its services; device switches work from the start.
  app().debugPanel().table().Add(std::move(row));
}

void DebugOptions::Describe() {
  DebugPanel& panel = app().debugPanel();
  panel.table().Clear();
  Preferences& prefs = app().preferences();
  const auto game = [this] { return HasGame(); };
  const auto button = [&](std::string group, std::string name, std::function<void()> invoke, bool needsGame = true) {
    Add({.group = std::move(group),
         .name = std::move(name),
         .kind = DebugKind::Button,
         .invoke = std::move(invoke),
         .enabled = needsGame ? std::function<bool()>(game) : nullptr});
  };
  const auto text = [&](std::string group, std::string name, DebugKind kind, std::string* value, bool normalise) {
    Add({.group = std::move(group),
         .name = std::move(name),
         .kind = kind,
         .get = [value] { return *value; },
         .set = [value,
                 normalise](std::string_view typed) { *value = normalise ? Normalised(typed) : std::string(typed); }});
  };
  const auto deviceToggle = [&](std::string group, std::string name, std::string_view key) {
    Add({.group = std::move(group),
         .name = std::move(name),
         .kind = DebugKind::Toggle,
         .get = [&prefs, key] { return FromBool(prefs.GetInt(key) == 1); },
         .set = [&prefs, key](std::string_view typed) { prefs.SetInt(key, ToBool(typed) ? 1 : 0); }});
  };
  // A switch that turns at every write, whatever is written: the story reads whether its key exists.
  const auto flipSwitch = [&](std::string group, std::string name, std::string_view key) {
    Add({.group = std::move(group),
         .name = std::move(name),
         .kind = DebugKind::Toggle,
         .get = [&prefs, key] { return FromBool(prefs.HasKey(key)); },
         .set = [&prefs, key](std::string_view) { prefs.HasKey(key) ? prefs.DeleteKey(key) : prefs.SetInt(key, 1); }});
  };

  // Game Data
  button("Game Data", "Reset", [this] { Reset(); });
  button("Game Data", "Reload", [this] { Reload(); });
  button("Game Data", "ClearCache", [this] {
    if (!scene().Resolve<CacheManager>().TryClearDirectory("")) LogWarning("[DebugOptions] The cache was empty");
    app().debugPanel().Hide();
  });
  button("Game Data", "SkipTutorial", [this] {
    // Only the pointer goes; the lesson itself is not marked as done.
    if (auto* pointer = app().scenes().Find<TutorialPointer>()) pointer->node().SetActive(false);
    app().debugPanel().Hide();
  });
  button("Game Data", "ClearServer", [this] { ClearServer(); });
  button("Game Data", "SavePersistence", [this] { scene().Resolve<SaveGameListener>().ForceSyncSaveProgress(); });

  // Custom Snapshot
  button("Custom Snapshot", "SaveToClipboard", [this] {
    const std::string snapshot = SnapshotText();
    app().debugPanel().CopyToClipboard(snapshot);
    LogInfo("Snapshot saved to clipboard! Open Snapshot [dev] sheet and paste it on a new tab!\n{0}", snapshot);
  });

  // Events: the device switches that shorten the starter event.
  Add({.group = "Events",
       .name = "OverrideStarterEventDuration",
       .kind = DebugKind::Toggle,
       .get = [&prefs] { return FromBool(DevicePrefsUtility(prefs).GetOverrideStarterEventDuration()); },
       .set =
           [&prefs](std::string_view on) { DevicePrefsUtility(prefs).SetOverrideStarterEventDuration(ToBool(on)); }});
  Add({.group = "Events",
       .name = "Duration",
       .kind = DebugKind::Number,
       .get = [&prefs] { return Format("{0}", DevicePrefsUtility(prefs).GetOverridedEventDuration()); },
       .set =
           [&prefs](std::string_view typed) {
             float hours = 0;
             if (!TryParseFloat(typed, hours, false)) throw std::invalid_argument("not a number of hours");
             DevicePrefsUtility(prefs).SetOverridedEventDuration(hours);
           }});

  // Stage & Goals
  text("Stage & Goals", "StageIndex", DebugKind::Integer, &m_stageIndex, false);
  button("Stage & Goals", "SetStage", [this] { SetStage(); });
  button("Stage & Goals", "CompleteFirstGoal", [this] { CompleteNthGoal(0, "No goals found"); });
  button("Stage & Goals", "CompleteSecondGoal", [this] { CompleteNthGoal(1, "Second goal not found"); });
  button("Stage & Goals", "CompleteThirdGoal", [this] { CompleteNthGoal(2, "Third goal not found"); });
  button("Stage & Goals", "CompleteAllGoals", [this] { CompleteAllGoals(); });
  button("Stage & Goals", "CompleteMilestone", [this] { CompleteMilestone(); });
  button("Stage & Goals", "CompleteAllMilestones", [this] {
    // Each round must move the track on, or the loop would never end.
    while (CompleteMilestone()) {
    }
  });

  // Currency
  text("Currency", "Amount", DebugKind::Text, &m_amount, false);
  const auto currency = [](std::string_view id) { return std::string(id); };
  button("Currency", "AddIdle",
         [this] { AddCurrency(scene().Resolve<CurrencyService>().IdleCurrency()->instanceId(), m_amount); });
  button("Currency", "RemoveIdle",
         [this] { RemoveCurrency(scene().Resolve<CurrencyService>().IdleCurrency()->instanceId(), m_amount); });
  button("Currency", "AddTapes",
         [this, currency] { AddCurrency(currency(CurrencyService::kSoftCurrencyId), m_amount); });
  button("Currency", "RemoveTapes",
         [this, currency] { RemoveCurrency(currency(CurrencyService::kSoftCurrencyId), m_amount); });
  button("Currency", "AddDiamonds",
         [this, currency] { AddCurrency(currency(CurrencyService::kHardCurrencyId), m_amount); });
  button("Currency", "AddTimedBoost", [this] { AddTimedBoost(); });
  button("Currency", "RemoveDiamonds",
         [this, currency] { RemoveCurrency(currency(CurrencyService::kHardCurrencyId), m_amount); });

  // Plot Point
  Add({.group = "Plot Point",
       .name = "PlotPointId",
       .kind = DebugKind::Text,
       .get = [this, &prefs] { return prefs.GetString(kPlotPointKey, m_plotPointDefault); },
       .set = [&prefs](std::string_view typed) { prefs.SetString(kPlotPointKey, Normalised(typed)); }});
  flipSwitch("Plot Point", "ApprovedArt", kApprovedArtKey);
  flipSwitch("Plot Point", "Skip", kSkipKey);
  button("Plot Point", "Play", [this] { PlayPlotPoint(); });

  // Mementos
  text("Mementos", "MementoId", DebugKind::Text, &m_mementoId, true);
  button("Mementos", "Watch", [this] { Watch(); });

  // Upgradable Currency
  Add({.group = "Upgradable Currency",
       .name = "SkipNewCardFeedback",
       .kind = DebugKind::Toggle,
       .get = [&prefs] { return FromBool(DevicePrefsUtility(prefs).GetSkipCardFeedback()); },
       .set = [&prefs](std::string_view on) { DevicePrefsUtility(prefs).SetSkipCardFeedback(ToBool(on)); }});

  // Content Bucket, Content AB Group, API Info: read at the next start, which the buttons bring about.
  Add({.group = "Content Bucket",
       .name = "ContentBucket",
       .kind = DebugKind::Text,
       .get = [&prefs] { return prefs.GetString(kContentBucketKey, "N/A"); },
       .set =
           [&prefs](std::string_view typed) {
             const std::string bucket = Normalised(typed);
             if (!IsSafeBucket(bucket)) throw std::invalid_argument("a bucket is folder names joined by '/'");
             prefs.SetString(kContentBucketKey, bucket);
           }});
  deviceToggle("Content Bucket", "Override", kOverrideBucketKey);
  button(
      "Content Bucket", "Apply", [this] { app().RequestQuit(); }, false);
  Add({.group = "Content AB Group",
       .name = "ContentABGroup",
       .kind = DebugKind::Text,
       .get = [&prefs] { return prefs.GetString(kABGroupKey, "default"); },
       .set = [&prefs](std::string_view typed) { prefs.SetString(kABGroupKey, Trim(Normalised(typed))); }});
  deviceToggle("Content AB Group", "OverrideABGroup", kOverrideABGroupKey);
  button(
      "Content AB Group", "ApplyABGroup", [this] { app().RequestQuit(); }, false);
  Add({.group = "API Info",
       .name = "APIVersion",
       .kind = DebugKind::Integer,
       .get = [&prefs] { return Format("{0}", prefs.GetInt(kAPIVersionKey)); },
       .set =
           [&prefs](std::string_view typed) {
             const auto version = ParseNumber<int>(Trim(typed));
             if (!version) throw std::invalid_argument("not a version");
             prefs.SetInt(kAPIVersionKey, *version);
           }});
  deviceToggle("API Info", "APIVersionOverride", kOverrideAPIVersionKey);
  Add({.group = "API Info",
       .name = "APIEnvironment",
       .kind = DebugKind::Choice,
       .choices = kAPIEnvironments,
       .get =
           [&prefs] {
             const int index =
                 std::clamp(prefs.GetInt(kAPIEnvironmentKey), 0, static_cast<int>(kAPIEnvironments.size()) - 1);
             return kAPIEnvironments[static_cast<std::size_t>(index)];
           },
       .set =
           [&prefs](std::string_view typed) {
             const auto found = std::ranges::find(kAPIEnvironments, typed);
             if (found == kAPIEnvironments.end()) throw std::invalid_argument("no such environment");
             prefs.SetInt(kAPIEnvironmentKey, static_cast<int>(found - kAPIEnvironments.begin()));
           }});
  deviceToggle("API Info", "APIEnvironmentOverride", kOverrideAPIEnvironmentKey);
  Add({.group = "API Info",
       .name = "SkipMaintenanceStep",
       .kind = DebugKind::Toggle,
       .get = [this] { return FromBool(m_access->SkipMaintenanceStep); },
       .set = [this](std::string_view on) { m_access->SkipMaintenanceStep = ToBool(on); }});
  button(
      "API Info", "OverrideApply", [this] { app().RequestQuit(); }, false);

  // Time Travel
  // Forward only: a clock sent back would run the timers again.
  Add({.group = "Time Travel",
       .name = "Seconds",
       .kind = DebugKind::Number,
       .get = [this] { return m_seconds; },
       .set =
           [this](std::string_view typed) {
             float seconds = 0;
             if (!TryParseFloat(typed, seconds, false)) throw std::invalid_argument("not a number of seconds");
             m_seconds = Trim(typed);
           }});
  button("Time Travel", "Travel", [this] {
    float seconds = 0;
    if (!TryParseFloat(m_seconds, seconds, false)) return LogError("[DebugOptions.Travel]: Invalid number of seconds");
    scene().Resolve<ServerClock>().AddDebugTime(seconds);
  });

  // Boss Fight
  Add({.group = "Boss Fight",
       .name = "EnemyId",
       .kind = DebugKind::Choice,
       .choices = kEnemies,
       .get = [this] { return m_enemyId; },
       .set =
           [this](std::string_view typed) {
             if (std::ranges::find(kEnemies, typed) == kEnemies.end()) throw std::invalid_argument("no such enemy");
             m_enemyId = typed;
           }});
  Add({.group = "Boss Fight",
       .name = "PlayerId",
       .kind = DebugKind::Choice,
       .choices = kPlayers,
       .get = [this] { return m_playerId; },
       .set =
           [this](std::string_view typed) {
             if (std::ranges::find(kPlayers, typed) == kPlayers.end()) throw std::invalid_argument("no such player");
             m_playerId = typed;
           }});
  Add({.group = "Boss Fight",
       .name = "OverrideBossFightDuration",
       .kind = DebugKind::Toggle,
       .get = [&prefs] { return FromBool(DevicePrefsUtility(prefs).GetOverrideBossFightDuration()); },
       .set = [&prefs](std::string_view on) { DevicePrefsUtility(prefs).SetOverrideBossFightDuration(ToBool(on)); }});
  Add({.group = "Boss Fight",
       .name = "BossFightDuration",
       .kind = DebugKind::Number,
       .get = [&prefs] { return Format("{0}", DevicePrefsUtility(prefs).GetOverridedBossFightDuration()); },
       .set =
           [&prefs](std::string_view typed) {
             float seconds = 0;
             if (!TryParseFloat(typed, seconds, false)) throw std::invalid_argument("not a number of seconds");
             DevicePrefsUtility(prefs).SetOverridedBossFightDuration(seconds);
           }});
  button("Boss Fight", "EndlessBossFight", [this] { EndlessBossFight(); });
  button("Boss Fight", "ForceFinishFight", [this] { ForceFinishFight(); });

  // Push Notifications
  text("Push Notifications", "SecondsUntilPush", DebugKind::Integer, &m_secondsUntilPush, false);
  button("Push Notifications", "SendPush", [this] { SendPush(); });

  // Friends
  text("Friends", "FriendsAmount", DebugKind::Text, &m_friendsAmount, false);
  Add({.group = "Friends", .name = "TotalFriends", .kind = DebugKind::ReadOnly, .get = [this] {
         if (!HasGame()) return std::string("0");
         const auto* friends = app().scenes().container().TryResolve<IFriendsCount>();
         return friends ? Format("{0}", friends->TotalFriends()) : std::string("0");
       }});
  button("Friends", "AddFriends", [this] { AddFriends(); });

  // Feedback Speed
  Add({.group = "Feedback Speed",
       .name = "Speed",
       .kind = DebugKind::Number,
       .get = [&prefs] { return Format("{0}", DevicePrefsUtility(prefs).GetFeedbackSpeed()); },
       .set =
           [&prefs](std::string_view typed) {
             float speed = 0;
             if (!TryParseFloat(typed, speed, false)) throw std::invalid_argument("not a speed");
             DevicePrefsUtility(prefs).SetFeedbackSpeed(speed);
           }});
  Add({.group = "Feedback Speed",
       .name = "OverrideSpeed",
       .kind = DebugKind::Toggle,
       .get = [&prefs] { return FromBool(DevicePrefsUtility(prefs).GetOverrideFeedbackSpeed()); },
       .set = [&prefs](std::string_view on) { DevicePrefsUtility(prefs).SetOverrideFeedbackSpeed(ToBool(on)); }});

  // Logging
  const auto selection = [&](std::string name, bool* on) {
    Add({.group = "Logging",
         .name = std::move(name),
         .kind = DebugKind::Toggle,
         .get = [on] { return FromBool(*on); },
         .set = [on](std::string_view typed) { *on = ToBool(typed); }});
  };
  selection("Logs", &m_logs);
  selection("Warnings", &m_warnings);
  selection("Errors", &m_errors);
  button(
      "Logging", "CopyConsoleToClipboard", [this] { CopyConsoleToClipboard(); }, false);
  button(
      "Logging", "ForceException", [] { throw std::runtime_error("Forced exception, please ignore"); }, false);

  // Advertise
  Add({.group = "Advertise",
       .name = "IsForceAdsFail",
       .kind = DebugKind::Toggle,
       .get = [&prefs] { return FromBool(prefs.GetInt(kForceAdsFailKey) == 1); },
       .set = [&prefs](std::string_view on) { prefs.SetInt(kForceAdsFailKey, ToBool(on) ? 1 : 0); }});

  DescribeMore();

  // Without a group.
  Add({.group = "", .name = "IsPlotPointDebugMode", .kind = DebugKind::ReadOnly, .get = [this] {
         return FromBool(m_access->IsPlotPointDebugMode());
       }});
  SortRows();
}

void DebugOptions::Reset() {
  Container& game = scene();
  app().debugPanel().Hide();
  Application& application = app();
  game.Resolve<PlayerManager>().DeletePlayer(
      [this, &application] {
        application.container().Resolve<PlayerAttributeService>().DeleteTimerTrunkAttribute(
            std::string(kEveryTimerTrunk), [this] { ClearLocal(); }, [](const veltrane::VeltraneError&) {});
      },
      [](const veltrane::VeltraneError&) {});
}

void DebugOptions::ClearLocal() {
  Application& application = app();
  // Keeps the A/B group and its override.
  application.container().Resolve<PlayerManager>().ClearLocalPersistence();
  // What the scene writes as it shuts down belongs to the account just wiped.
  application.preferences().Seal();
  application.RequestQuit();
}

void DebugOptions::ClearServer() {
  Container& game = scene();
  app().debugPanel().Hide();
  Application& application = app();
  game.Resolve<PlayerManager>().DeletePlayer([&application] { application.RequestQuit(); },
                                             [](const veltrane::VeltraneError&) {});
}

void DebugOptions::Reload() {
  if (auto* host = scene().TryResolve<IGameHost>()) host->Reload();
  app().debugPanel().Hide();
}

std::string DebugOptions::SnapshotText() const {
  Container& game = scene();
  const auto& content = game.Resolve<cranwork::Content>();
  std::string text = Format("stage\t{0}\t0\n", content.currentStageIndex() + 1);
  for (const auto& currency : game.Resolve<cranwork::CurrencyManager>().GetAllCurrencies()) {
    int level = 0;
    if (const auto* card = dynamic_cast<const cranwork::UpgradeableCurrency*>(currency.get()); card && card->obtained())
      level = card->level() + 1;
    text += Format("{0}\t{1}\t{2}\n", currency->instanceId(), level, currency->Get());
  }
  return text;
}

void DebugOptions::SetStage() {
  Container& game = scene();
  const auto number = ParseNumber<int>(Trim(m_stageIndex));
  if (!number || *number < 1) return LogError("[DebugOptions.SetStage] Invalid stage number {0}", m_stageIndex);
  const std::string id = StageId(*number);
  LogInfo("[DebugOptions.SetStage] Goingo to {0}", id);
  if (!game.Resolve<cranwork::IStaticDataManager>().HasData<cranwork::StageData>(id))
    return LogError("[DebugOptions.SetStage] Stage with ID {0} doesn't exist", id);
  game.Resolve<cranwork::Content>().contentSavedData().SetCurrentStageId(id);
  game.Resolve<cranwork::ISerializer>().SerializeDirty();
  Reload();
}

int DebugOptions::FindGoalPosition(int nth) const {
  const auto& stage = scene().Resolve<cranwork::Content>().currentStage();
  if (!stage) return -1;
  int seen = 0;
  const auto& goals = stage->activeGoals();
  for (std::size_t slot = 0; slot < goals.size(); ++slot) {
    if (!goals[slot]) continue;
    if (seen++ == nth) return static_cast<int>(slot);
  }
  return -1;
}

void DebugOptions::CompleteGoal(int position, bool close) {
  Container& game = scene();
  const auto& stage = game.Resolve<cranwork::Content>().currentStage();
  const auto goal = stage->activeGoals().at(static_cast<std::size_t>(position));
  game.Resolve<cranwork::IEventManager>().SendFor<cranwork::SetGoalProgressPlayerEvent>(
      goal, goal, goal->goalSavedData().targetProgression());
  if (close) app().debugPanel().Hide();
}

void DebugOptions::CompleteNthGoal(int nth, std::string_view missing) {
  const int position = FindGoalPosition(nth);
  if (position < 0) return LogError(missing);
  CompleteGoal(position, true);
}

void DebugOptions::CompleteAllGoals() {
  Container& game = scene();
  const auto& stage = game.Resolve<cranwork::Content>().currentStage();
  if (!stage) return LogError("[DebugOptions].[CompleteAllGoals] No goals.");
  if (const auto& generators = stage->generatorEntities();
      !generators.empty() && generators.front()->generatorEntitySavedData().generatorUnit() == 0)
    generators.front()->IncrementGeneratorUnit(1);
  const int required = stage->stageData()._numberOfGoalsRequired;
  while (stage->stageSavedData().GetNumberOfCompletedGoals() < required) {
    std::vector<std::shared_ptr<cranwork::Goal>> slots;
    for (const auto& goal : stage->activeGoals()) {
      if (goal) slots.push_back(goal);
    }
    if (stage->activeGoals().empty()) {
      LogError("[DebugOptions].[CompleteAllGoals] No goals.");
      break;
    }
    if (slots.empty()) {
      LogError("[DebugOptions].[CompleteAllGoals] No valid goal.");
      break;
    }
    const auto pick = static_cast<std::size_t>(app().random().NextDouble() * static_cast<double>(slots.size()));
    const auto drawn = slots[std::min(pick, slots.size() - 1)];
    const int before = stage->stageSavedData().GetNumberOfCompletedGoals();
    game.Resolve<cranwork::IEventManager>().SendFor<cranwork::SetGoalProgressPlayerEvent>(
        drawn, drawn, drawn->goalSavedData().targetProgression());
    stage->ClaimGoal(*drawn);
    // A claim that counts nothing would repeat for ever.
    if (stage->stageSavedData().GetNumberOfCompletedGoals() <= before) {
      LogError("[DebugOptions].[CompleteAllGoals] A claimed goal did not count; stopping.");
      break;
    }
  }
  if (auto* pointer = app().scenes().Find<TutorialPointer>()) pointer->node().SetActive(false);
  app().debugPanel().Hide();
}

bool DebugOptions::CompleteMilestone() {
  Container& game = scene();
  auto* event = dynamic_cast<cranwork::EventContent*>(&game.Resolve<cranwork::Content>());
  if (!event) return false;
  const int index = event->eventContentSavedData().milestoneIndex();
  const auto& milestones = event->milestones();
  if (index < 0 || index >= static_cast<int>(milestones.size())) return false;
  const auto& milestone = *milestones[static_cast<std::size_t>(index)];
  const double missing = milestone.targetProgression() - milestone.milestoneSavedData().progress();
  if (missing > 0) {
    game.Resolve<cranwork::CurrencyManager>().AddCurrencyAmount(milestone.milestoneData()._currencyId, missing);
  }
  if (event->eventContentSavedData().milestoneIndex() > index) return true;
  LogError("[DebugOptions.CompleteMilestone] Milestone {0} did not complete; stopping", index);
  return false;
}

void DebugOptions::AddTimedBoost() {
  Container& game = scene();
  const auto boosts = game.Resolve<cranwork::IStaticDataManager>().GetAllData<cranwork::TimedBoostData>();
  if (boosts.empty()) return LogError("Timed boost couldn't be found");
  if (const auto boost =
          game.Resolve<cranwork::ILoaderService>().LoadEntity<cranwork::TimedBoost, cranwork::TimedBoostData>(
              boosts.front()->id()))
    boost->Activate();
}

void DebugOptions::AddCurrency(const std::string& id, std::string_view amount) {
  double value = 0;
  if (!TryParseCount(amount, value)) return LogError("[DebugOptions.AddCurrency]: Invalid currency amount");
  scene().Resolve<cranwork::CurrencyManager>().AddCurrencyAmount(id, value);
}

void DebugOptions::RemoveCurrency(const std::string& id, std::string_view amount) {
  double value = 0;
  if (!TryParseCount(amount, value)) return LogError("[DebugOptions.RemoveCurrency]: Invalid currency amount");
  auto& currencies = scene().Resolve<cranwork::CurrencyManager>();
  const auto currency = currencies.GetCurrency(id);
  if (!currency) return LogError("[DebugOptions.RemoveCurrency]: No currency '{0}'", id);
  if (currency->Get() >= value) return currencies.RemoveCurrencyAmount(id, value);
  LogWarning("[DebugOptions.RemoveCurrency]: The currency '{0}' has less units than {1}. Now it has 0", id, amount);
  currency->Set(0);
}

void DebugOptions::PlayPlotPoint() {
  Container& game = scene();
  const std::string id = app().preferences().GetString(kPlotPointKey, m_plotPointDefault);
  auto& files = game.Resolve<OrvikPlotPointDataProvider>();
  if (!files.Has(id) || !files.TryLoadPlotPoints(id))
    return LogError("[DebugOptions.PlayPlotPoint] Plot point with ID {0} doesn't exist", id);
  const auto sequence = files.GetData<cranwork::PlotPointSequenceData>(id);
  if (!sequence) return LogError("[DebugOptions.PlayPlotPoint] Plot point with ID {0} doesn't exist", id);
  m_access->SetPlotPointDebugMode(true);
  game.Resolve<PPManager>().QueueSequence(sequence);
  app().debugPanel().Hide();
}

void DebugOptions::Watch() {
  if (!scene().Resolve<MementoController>().PlayMemento(m_mementoId))
    LogError("[DebugOptions.Watch] The memento of {0} cannot play", m_mementoId);
  app().debugPanel().Hide();
}

void DebugOptions::EndlessBossFight() {
  scene().Resolve<BossFightService>().StartFight({ToLower(m_enemyId), ToLower(m_playerId), {}}, /*isDebug=*/true);
  app().debugPanel().Hide();
}

void DebugOptions::ForceFinishFight() {
  auto& fights = scene().Resolve<BossFightService>();
  if (!fights.shownScreen()) return LogError("BossFightScreen is not open");
  fights.ForceFinish();
}

void DebugOptions::SendPush() {
  const auto seconds = ParseNumber<int>(Trim(m_secondsUntilPush));
  if (!seconds) return LogError("[DebugOptions.SendPush]: Invalid number of seconds");
  scene().Resolve<PushNotificationsManager>().ScheduleNotification(
      "Test push", "This is a test push (local) notification. Click me to open the game.", *seconds,
      std::string(PushNotificationsManager::kDebugTag));
}

void DebugOptions::AddFriends() {
  auto* friends = scene().TryResolve<IFriendsCount>();
  if (!friends) return LogError("Diru Vadu Rizu Saved Data don't initialized!");
  // Whole numbers only: "1e6" is refused here, though the currencies take it. None below 0, which the list's record
  // could not hold: the next start would find it damaged.
  const auto amount = ParseNumber<std::int64_t>(Trim(m_friendsAmount));
  if (!amount || *amount < 0) return LogError("[DebugOptions.AddFriends]: Invalid friend amount");
  friends->AddFriendsStageAmount(*amount);
}

std::string DebugOptions::CompileEntries() const {
  const auto console = app().debugPanel().console();
  struct Numbered {
    std::size_t number;
    const ConsoleEntry* entry;
  };
  std::vector<Numbered> entries;
  for (std::size_t i = 0; i < console.size(); ++i) {
    const ConsoleEntry::Type type = console[i].type;
    const bool selected = type == ConsoleEntry::Type::Log       ? m_logs
                          : type == ConsoleEntry::Type::Warning ? m_warnings
                                                                : m_errors;
    if (selected) entries.push_back({i + 1, &console[i]});
  }
  if (entries.empty()) {
    LogInfo("Nothing was retrieved from the log. Double-check your current settings.");
    return {};
  }
  const Device& device = app().device();
  std::string text = Format("Debugbay Console Log:\n{0} {1} v{2}\n{3} Local Time\n\n", app().settings().windowTitle,
                            device.operatingSystem(), device.version(), LocalTimeText(app().clock().UtcNow()));
  const bool anyError = std::ranges::any_of(entries, [](const Numbered& e) { return IsErrorType(e.entry->type); });
  if ((m_logs || m_warnings) && anyError) {
    text += "Error Summary " + std::string(60, '=') + "\n\n";
    for (const Numbered& e : entries) {
      if (IsErrorType(e.entry->type)) text += Format("#{0} {1}\n", e.number, WithoutLineBreaks(e.entry->message));
    }
    text += "\nEnd Summary " + std::string(62, '=') + "\n\n";
  }
  for (const Numbered& e : entries) {
    text += Format("\n{0}\n#{1} - [{2}] (x{3})\n{4}\n", std::string(27, '-'), e.number,
                   ToUpper(TypeName(e.entry->type)), e.entry->count, e.entry->message);
    if (IsErrorType(e.entry->type)) text += "\n" + e.entry->stackTrace;
    text += "\n";
  }
  return text;
}

void DebugOptions::CopyConsoleToClipboard() {
  const std::string text = CompileEntries();
  if (text.empty()) return;
  if (text.size() > kClipboardLimit) return LogInfo("The log is too large to be copied, you may need to trim it down");
  app().debugPanel().CopyToClipboard(text);
  LogInfo("The log was copied to your clipboard.");
}

}  // namespace qf::game

namespace qf::game {
namespace {

std::size_t OrderOf(const DebugRow& row) {
  const std::string path = row.group + "/" + row.name;
  const auto order = DebugOptions::Order();
  return static_cast<std::size_t>(std::ranges::find(order, path) - order.begin());
}

}  // namespace

std::span<const std::string_view> DebugOptions::Order() {
  static constexpr std::string_view kOrder[] = {"Game Data/Reset",
                                                "Game Data/Reload",
                                                "Game Data/ClearCache",
                                                "Game Data/SkipTutorial",
                                                "Game Data/ClearServer",
                                                "Game Data/ClearSocialIDs",
                                                "Game Data/SavePersistence",
                                                "Snapshot/SnapshotId",
                                                "Snapshot/SnapshotAPI",
                                                "Snapshot/CreateSnapshot",
                                                "Snapshot/LoadSnapshot",
                                                "Custom Snapshot/SheetSnapshot",
                                                "Custom Snapshot/LoadSheetSnapshot",
                                                "Custom Snapshot/SaveToClipboard",
                                                "Events/EventPreffix",
                                                "Events/OverrideStarterEventDuration",
                                                "Events/DebugEvent",
                                                "Events/EventName",
                                                "Events/Duration",
                                                "Events/CreateEvent",
                                                "Events/FinishLocalEvents",
                                                "Stage & Goals/StageIndex",
                                                "Stage & Goals/SetStage",
                                                "Stage & Goals/CompleteFirstGoal",
                                                "Stage & Goals/CompleteSecondGoal",
                                                "Stage & Goals/CompleteThirdGoal",
                                                "Stage & Goals/CompleteAllGoals",
                                                "Stage & Goals/CompleteMilestone",
                                                "Stage & Goals/CompleteAllMilestones",
                                                "Currency/Amount",
                                                "Currency/AddIdle",
                                                "Currency/RemoveIdle",
                                                "Currency/AddTapes",
                                                "Currency/RemoveTapes",
                                                "Currency/AddDiamonds",
                                                "Currency/RemoveDiamonds",
                                                "Currency/AddTimedBoost",
                                                "Currency/TimeSkipIdSelector",
                                                "Currency/TimeSkipAmount",
                                                "Currency/AddTimeSkipCurrency",
                                                "Store/RestartTimedTrunk",
                                                "Store/RefreshStoreCards",
                                                "Store/ForceNewTrade",
                                                "Store/SpecialOfferId",
                                                "Store/StartSpecialOffer",
                                                "Piggy Bank/PiggyBankLevel",
                                                "Piggy Bank/SetPiggyBankLevel",
                                                "Piggy Bank/PiggyBankAmount",
                                                "Piggy Bank/AddDiamondsInPiggyBank",
                                                "Piggy Bank/RemoveDiamondsInPiggyBank",
                                                "Piggy Bank/ResetPiggyBank",
                                                "Plot Point/PlotPointId",
                                                "Plot Point/ApprovedArt",
                                                "Plot Point/Skip",
                                                "Plot Point/Play",
                                                "Mementos/MementoId",
                                                "Mementos/Watch",
                                                "Upgradable Currency/CardIdSelector",
                                                "Upgradable Currency/CardAmount",
                                                "Upgradable Currency/CardIdField",
                                                "Upgradable Currency/SkipNewCardFeedback",
                                                "Upgradable Currency/AddCards",
                                                "Upgradable Currency/RemoveCards",
                                                "Upgradable Currency/AddAllCards",
                                                "Upgradable Currency/RemoveAllCards",
                                                "Content Bucket/ContentBucket",
                                                "Content Bucket/Override",
                                                "Content Bucket/Apply",
                                                "Content AB Group/ContentABGroup",
                                                "Content AB Group/OverrideABGroup",
                                                "Content AB Group/ApplyABGroup",
                                                "API Info/APIVersion",
                                                "API Info/APIVersionOverride",
                                                "API Info/APIEnvironment",
                                                "API Info/APIEnvironmentOverride",
                                                "API Info/SkipMaintenanceStep",
                                                "API Info/OverrideApply",
                                                "API Info/SaveRequestHistory",
                                                "Time Travel/Seconds",
                                                "Time Travel/Travel",
                                                "Boss Fight/EnemyId",
                                                "Boss Fight/PlayerId",
                                                "Boss Fight/OverrideBossFightDuration",
                                                "Boss Fight/BossFightDuration",
                                                "Boss Fight/EndlessBossFight",
                                                "Boss Fight/ForceFinishFight",
                                                "Push Notifications/SecondsUntilPush",
                                                "Push Notifications/SendPush",
                                                "Push Notifications/TestAppPause",
                                                "Camera Drag/DragEndSensibility",
                                                "Camera Drag/DragEndSpeed",
                                                "Friends/FriendsAmount",
                                                "Friends/TotalFriends",
                                                "Friends/AddFriends",
                                                "Floating Reward/HoverboardDuration",
                                                "Floating Reward/HoverboardAmplitude",
                                                "Floating Reward/HoverboardInterval",
                                                "Floating Reward/ShowHoverboardReward",
                                                "Feedback Speed/Speed",
                                                "Feedback Speed/OverrideSpeed",
                                                "Leaderboards/DebugNames",
                                                "Leaderboards/FakePlayersAmount",
                                                "Leaderboards/AddFakePlayers",
                                                "Logging/Logs",
                                                "Logging/Warnings",
                                                "Logging/Errors",
                                                "Logging/CopyConsoleToClipboard",
                                                "Logging/ForceException",
                                                "Logging/CopyErrorLogs",
                                                "Advertise/IsForceAdsFail",
                                                "InAppReview/AskinAppReview",
                                                "InAppReview/AskStoreReview",
                                                "/IsPlotPointDebugMode"};
  return kOrder;
}

void DebugOptions::DescribeMore() {
  Preferences& prefs = app().preferences();
  const auto game = [this] { return HasGame(); };
  const auto button = [&](std::string group, std::string name, std::function<void()> invoke) {
    Add({.group = std::move(group), .name = std::move(name), .invoke = std::move(invoke), .enabled = game});
  };
  const auto text = [&](std::string group, std::string name, DebugKind kind, std::string* value, bool normalise,
                        std::function<void()> after = {}) {
    Add({.group = std::move(group),
         .name = std::move(name),
         .kind = kind,
         .get = [value] { return *value; },
         .set =
             [value, normalise, after](std::string_view typed) {
               *value = normalise ? Normalised(typed) : std::string(typed);
               if (after) after();
             }});
  };
  const auto choice = [&](std::string group, std::string name, std::vector<std::string> choices, std::string* value,
                          std::function<void()> after = {}) {
    Add({.group = std::move(group),
         .name = std::move(name),
         .kind = DebugKind::Choice,
         .choices = choices,
         .get = [value] { return *value; },
         .set =
             [value, choices, after](std::string_view typed) {
               if (std::ranges::find(choices, typed) == choices.end())
                 throw std::invalid_argument("not one of its names");
               *value = typed;
               if (after) after();
             }});
  };

  button("Game Data", "ClearSocialIDs", [this] { ClearSocialIDs(); });

  Add({.group = "Snapshot",
       .name = "SnapshotId",
       .kind = DebugKind::Integer,
       .get = [this] { return m_snapshotId; },
       .set =
           [this](std::string_view typed) {
             if (!ParseNumber<int>(Trim(typed))) throw std::invalid_argument("not a snapshot key");
             m_snapshotId = Trim(typed);
           }});
  choice("Snapshot", "SnapshotAPI", kSnapshotEnvironments, &m_snapshotAPI);
  text("Custom Snapshot", "SheetSnapshot", DebugKind::Text, &m_sheetSnapshot, true);
  button("Custom Snapshot", "LoadSheetSnapshot", [this] { LoadSheetSnapshot(); });
  button("Snapshot", "CreateSnapshot", [this] { CreateSnapshot(); });
  button("Snapshot", "LoadSnapshot", [this] { LoadSnapshot(); });

  choice("Events", "EventPreffix", EventPrefixes(), &m_eventPrefix);
  Add({.group = "Events",
       .name = "DebugEvent",
       .kind = DebugKind::Toggle,
       .get = [&prefs] { return FromBool(prefs.HasKey(kDebugEventKeys[0])); },
       .set =
           [&prefs](std::string_view on) {
             ToBool(on) ? prefs.SetInt(kDebugEventKeys[0], 0) : prefs.DeleteKey(kDebugEventKeys[0]);
           }});
  text("Events", "EventName", DebugKind::Text, &m_eventName, true);
  button("Events", "CreateEvent", [this] { CreateEvent(); });
  button("Events", "FinishLocalEvents", [this] {
    if (auto* events = app().scenes().Find<ContentEventManager>()) events->CompleteLocalEvents();
    app().debugPanel().Hide();
  });

  choice("Currency", "TimeSkipIdSelector", kTimeSkips, &m_timeSkipId);
  text("Currency", "TimeSkipAmount", DebugKind::Text, &m_timeSkipAmount, false);
  button("Currency", "AddTimeSkipCurrency", [this] { AddCurrency(CheckCurrencyId(m_timeSkipId), m_timeSkipAmount); });

  button("Store", "RestartTimedTrunk", [this] { RestartTimedTrunk(); });
  button("Store", "RefreshStoreCards", [this] {
    Container& game = scene();
    const std::string stage = game.Resolve<cranwork::Content>().currentStageId();
    if (stage != "stage_001" && stage != "stage_002") {
      if (const auto& store = game.Resolve<IStoreManager>().ActiveStore()) store->IsToForceResetRemainingTime(true);
    }
    app().debugPanel().Hide();
  });
  text("Store", "SpecialOfferId", DebugKind::Text, &m_specialOfferId, true);
  button("Store", "StartSpecialOffer", [this] { StartSpecialOffer(); });

  text("Piggy Bank", "PiggyBankLevel", DebugKind::Integer, &m_piggyBankLevel, false);
  button("Piggy Bank", "SetPiggyBankLevel", [this] {
    const auto level = ParseNumber<int>(Trim(m_piggyBankLevel));
    if (!level || *level < 1) return LogError("[DebugOptions.SetPiggyBankLevel]: Invalid level");
    SetPiggyBankLevel(*level);
  });
  text("Piggy Bank", "PiggyBankAmount", DebugKind::Text, &m_piggyBankAmount, false);
  button("Piggy Bank", "AddDiamondsInPiggyBank", [this] { MovePiggyBankAmount(true); });
  button("Piggy Bank", "RemoveDiamondsInPiggyBank", [this] { MovePiggyBankAmount(false); });
  button("Piggy Bank", "ResetPiggyBank", [this] { SetPiggyBankLevel(1); });

  choice("Upgradable Currency", "CardIdSelector", CardIds(), &m_cardId, [this] { m_useCardField = false; });
  text("Upgradable Currency", "CardAmount", DebugKind::Text, &m_cardAmount, false);
  text("Upgradable Currency", "CardIdField", DebugKind::Text, &m_cardIdField, true, [this] { m_useCardField = true; });
  button("Upgradable Currency", "AddCards", [this] {
    if (const std::string id = ChosenCard(); !id.empty()) AddCurrency(CheckCurrencyId(id), m_cardAmount);
  });
  button("Upgradable Currency", "RemoveCards", [this] {
    if (const std::string id = ChosenCard(); !id.empty()) RemoveCurrency(CheckCurrencyId(id), m_cardAmount);
  });
  button("Store", "ForceNewTrade", [this] {
    auto* trades = scene().TryResolve<TradeManager>();
    if (!trades) return LogError("[DebugOptions.ForceNewTrade] There are no trades here");
    trades->ForceNewTrade();
    app().debugPanel().Hide();
  });

  const auto number = [&](std::string group, std::string name, float* value, bool mayBeNegative,
                          std::function<void(float)> write) {
    Add({.group = std::move(group),
         .name = std::move(name),
         .kind = DebugKind::Number,
         .get = [value] { return Format("{0}", *value); },
         .set =
             [value, mayBeNegative, write](std::string_view typed) {
               float parsed = 0;
               if (!TryParseFloat(typed, parsed, mayBeNegative)) throw std::invalid_argument("not a number for this");
               write ? write(parsed) : void(*value = parsed);
             }});
  };
  number("Camera Drag", "DragEndSensibility", &m_dragEndSensibility, false,
         [this](float value) { SetDragEnd(value, false); });
  number("Camera Drag", "DragEndSpeed", &m_dragEndSpeed, false, [this](float value) { SetDragEnd(value, true); });
  // 0 or less: the flying object's own value, at the next show.
  number("Floating Reward", "HoverboardDuration", &m_hoverboardDuration, true, {});
  number("Floating Reward", "HoverboardAmplitude", &m_hoverboardAmplitude, true, {});
  number("Floating Reward", "HoverboardInterval", &m_hoverboardInterval, true, {});
  button("Floating Reward", "ShowHoverboardReward", [this] { ShowHoverboardReward(); });

  button("Upgradable Currency", "AddAllCards", [this] { AddAllCards(true); });
  button("Upgradable Currency", "RemoveAllCards", [this] { AddAllCards(false); });

  Add({.group = "API Info", .name = "SaveRequestHistory", .kind = DebugKind::Button, .invoke = [this] {
         SaveRequestHistory();
       }});

  // What a pause does to the notices alone: the game, its sound and its scenes go on.
  button("Push Notifications", "TestAppPause", [this] { scene().Resolve<PushNotificationsManager>().OnPause(true); });

  Add({.group = "Leaderboards",
       .name = "DebugNames",
       .kind = DebugKind::Toggle,
       .get = [&prefs] { return FromBool(prefs.GetInt("leaderboard_debug_enabled") == 1); },
       .set = [&prefs](std::string_view on) { prefs.SetInt("leaderboard_debug_enabled", ToBool(on) ? 1 : 0); }});
  Add({.group = "Leaderboards",
       .name = "FakePlayersAmount",
       .kind = DebugKind::Integer,
       .get = [&prefs] { return Format("{0}", prefs.GetInt("leaderboard_fake_players_amount")); },
       .set =
           [&prefs](std::string_view typed) {
             const auto amount = ParseNumber<int>(Trim(typed));
             if (!amount || *amount < 0) throw std::invalid_argument("not a number of players");
             prefs.SetInt("leaderboard_fake_players_amount", *amount);
           }});
  Add({.group = "Leaderboards",
       .name = "AddFakePlayers",
       .kind = DebugKind::Toggle,
       .get = [&prefs] { return FromBool(prefs.GetInt("leaderboard_debug_fake_players") == 1); },
       .set = [&prefs](std::string_view on) { prefs.SetInt("leaderboard_debug_fake_players", ToBool(on) ? 1 : 0); }});

  Add({.group = "Logging", .name = "CopyErrorLogs", .invoke = [this] { CopyErrorLogs(); }});

  button("InAppReview", "AskinAppReview", [this] { AskInAppReview(); });
  button("InAppReview", "AskStoreReview", [this] { scene().Resolve<IAppReview>().AskReviewOnStorePage(); });
}

void DebugOptions::Redact(std::vector<veltrane::RequestData>& history, std::string_view playerId,
                          std::string_view deviceId) {
  constexpr std::string_view kWithheld = "(withheld)";
  for (veltrane::RequestData& request : history) {
    for (const std::string_view header : {"X-Player-Id", "X-Device-Id"}) {
      if (auto* values = request.headers.Find(header)) std::ranges::fill(*values, std::string(kWithheld));
    }
    std::string& url = request.url;
    for (const std::string_view id : {playerId, deviceId}) {
      if (id.empty()) continue;
      for (std::size_t at = url.find(id); at != std::string::npos; at = url.find(id, at + kWithheld.size()))
        url.replace(at, id.size(), kWithheld);
    }
    // A social network's id is the segment after "social/".
    constexpr std::string_view kSocial = "/social/";
    if (const std::size_t at = url.find(kSocial); at != std::string::npos) {
      const std::size_t from = at + kSocial.size();
      const std::size_t to = url.find_first_of("/?#", from);
      url.replace(from, (to == std::string::npos ? url.size() : to) - from, kWithheld);
    }
  }
}

void DebugOptions::SaveRequestHistory() {
  auto& sdk = app().container().Resolve<veltrane::VeltraneSDK>();
  std::vector<veltrane::RequestData> history = sdk.http().GetRequestHistory();
  // The whole history stays on the device, for whoever holds it.
  const Path local = app().device().dataFolder() / "request_history.json";
  try {
    WriteFileAtomically(local, ToJson(history).Dump(2));
    LogInfo("[DebugOptions.SaveRequestHistory] The whole history is in {0}", local.string());
  } catch (const FileError& error) {
    LogException(error);
  }
  const std::string deviceId = DevicePrefsUtility(app().preferences()).GetPlayerUniqueIdentifier();
  const auto& player = sdk.player().player();
  Redact(history, player ? player->playerId : "", app().device().id());
  if (deviceId != app().device().id()) Redact(history, "", deviceId);
  DebugPanel& panel = app().debugPanel();
  sdk.debugUpload()
      .Send(m_lifetime, {.app = "Quillfens_VT", .deviceId = deviceId, .data = ToJson(history).Dump()})
      .OnSuccess([&panel](const veltrane::StoreEndpoint::Response& response) {
        LogInfo("{0}", response.url);
        panel.CopyToClipboard(response.url);
      })
      .OnFailure([](const veltrane::VeltraneError& error) { LogError("{0}", error.message); });
}

void DebugOptions::SetDragEnd(float value, bool speed) {
  auto* mover = app().scenes().Find<CameraMover>();
  // Without a camera mover there is nothing to tune, and the field keeps its value.
  if (!mover) return;
  if (speed) {
    m_dragEndSpeed = value;
    mover->SetDragEndSpeed(value);
  } else {
    m_dragEndSensibility = value;
    mover->SetDragEndSensibility(value);
  }
}

void DebugOptions::ShowHoverboardReward() {
  // Also while its feature is still locked and it waits, switched off.
  auto* controller = app().scenes().Find<FloatingRewardController>(Search::All);
  FloatingRewardPointer* pointer = controller ? controller->floatingRewardPointer() : nullptr;
  if (!pointer) return LogError("FloatingRewardController is not in the scene!");
  // What is not set takes the flying object's own.
  if (m_hoverboardDuration <= 0) m_hoverboardDuration = pointer->duration();
  if (m_hoverboardInterval <= 0) m_hoverboardInterval = pointer->interval();
  if (m_hoverboardAmplitude <= 0) m_hoverboardAmplitude = pointer->amplitude();
  pointer->SetMotion(m_hoverboardDuration, m_hoverboardAmplitude, m_hoverboardInterval);
  controller->ShowFloatingReward();
}

void DebugOptions::SortRows() {
  DebugTable& table = app().debugPanel().table();
  std::vector<DebugRow> rows = table.rows();
  std::ranges::stable_sort(rows, {}, OrderOf);
  table.Clear();
  for (DebugRow& row : rows) table.Add(std::move(row));
}

void DebugOptions::ClearSocialIDs() {
  auto& medias = app().container().Resolve<veltrane::VeltraneSDK>().socialMedias();
  medias.GetPlayerMedias(m_lifetime)
      .OnSuccess([this, &medias](const veltrane::api::GetPlayerSocialMedias::Response& response) {
        for (const auto& media : response.medias) {
          medias.Disconnect(m_lifetime, media.id, media.platform).OnFailure([](const veltrane::VeltraneError& error) {
            LogError("[{0}].[{1}] Error disconnecting player media:{2}", "DebugOptions", "OnDisconnectError",
                     error.message);
          });
        }
      })
      .OnFailure([](const veltrane::VeltraneError& error) {
        LogError("[{0}].[{1}] Error getting player medias:{2}", "DebugOptions", "OnGetPlayerMediasError",
                 error.message);
      });
}

void DebugOptions::CreateSnapshot() {
  scene().Resolve<SaveGameListener>().ForceSyncSaveProgress([this] {
    app()
        .container()
        .Resolve<veltrane::VeltraneSDK>()
        .snapshots()
        .CreateSnapshot(m_lifetime, "")
        .OnSuccess([this](const veltrane::api::CreateSnapshot::Response& response) {
          if (const auto key = ParseNumber<int>(response.snapshotKey)) {
            m_snapshotId = Format("{0}", *key);
          } else {
            LogError("[Request]: Error: the snapshot key {0} is no number", response.snapshotKey);
          }
        })
        .OnFailure([](const veltrane::VeltraneError& error) { LogError("[Request]: Error: {0}", error.message); });
  });
}

void DebugOptions::LoadSnapshot() {
  const auto key = ParseNumber<int>(m_snapshotId);
  if (!key) return LogError("[LoadSnapshot]: fail");
  app()
      .container()
      .Resolve<veltrane::VeltraneSDK>()
      .snapshots()
      .LoadSnapshot(m_lifetime, *key, m_snapshotAPI)
      .OnSuccess([this](const veltrane::api::LoadSnapshot::Response& response) {
        if (!response.isLoaded) return LogError("[LoadSnapshot]: fail");
        if (!HasGame()) return;
        scene().Resolve<SaveGameListener>().ClearChanges();
        scene().Resolve<ActiveContent>().contentToLoad = std::string(kMainGame);
        Reload();
      })
      .OnFailure([](const veltrane::VeltraneError& error) { LogError("[Request]: Error: {0}", error.message); });
}

void DebugOptions::LoadSheetSnapshot() {
  if (!HasGame()) return;
  // The sheet's name goes into the address: a plain name, or nothing is asked.
  if (!IsPlainName(m_sheetSnapshot))
    return LogError("[DebugOptions.LoadSheetSnapshot] The sheet name may hold letters, digits, '_' and '-' only");
  const auto& settings = app().container().Resolve<GameSettings>();
  std::string url = settings.serverUrl;
  while (url.ends_with('/')) url.pop_back();
  url += Format("/spreadsheets/d/{0}/gviz/tq?tqx=out:csv&sheet={1}", settings.debugSnapshotSheetId, m_sheetSnapshot);
  app().http().Send({.url = url}, m_lifetime, [this](const HttpCall& call) {
    if (call.result() != HttpResult::Answered || call.status() >= 400)
      return LogError("[DebugOptions.LoadSheetSnapshot] The sheet did not come: {0}", call.status());
    LogError("{0}", call.body());
    if (!HasGame() || !ApplySheetSnapshot(call.body())) return;
    Container& game = scene();
    game.Resolve<cranwork::ISerializer>().SerializeDirty();
    game.Resolve<ActiveContent>().contentToLoad = std::string(kMainGame);
    game.Resolve<LoadingScreen>().ShowScreenAndLoadScene(LoadingScreenStates::Initial, "CranworkInit");
    app().debugPanel().Hide();
  });
}

bool DebugOptions::ApplySheetSnapshot(std::string_view csv) {
  std::vector<std::vector<std::string>> lines;
  for (std::string line : Split(csv, '\n')) {
    std::erase(line, '"');
    lines.push_back(Split(line, ','));
  }
  // The header, then the stage, then the currencies.
  if (lines.size() < 2 || lines[1].size() < 2) {
    LogError("[DebugOptions.LoadSheetSnapshot] The sheet has no stage line");
    return false;
  }
  Container& game = scene();
  const auto number = ParseNumber<int>(Trim(lines[1][1]));
  const std::string stageId = StageId(number.value_or(0));
  if (!number || *number < 1 || !game.Resolve<cranwork::IStaticDataManager>().HasData<cranwork::StageData>(stageId)) {
    LogError("[DebugOptions.LoadSheetSnapshot] Stage {0} doesn't exist; nothing was imported", lines[1][1]);
    return false;
  }
  game.Resolve<cranwork::Content>().contentSavedData().SetCurrentStageId(stageId);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const auto& columns = lines[i];
    if (columns.size() < 3) continue;
    // Amounts as the clipboard's text writes them, exponents included.
    const auto level = ParseNumber<int>(Trim(columns[1])).value_or(0);
    double amount = 0;
    if (!TryParseAmount(columns[2], amount)) amount = 0;
    SetCurrencyFromSheet(std::string(Trim(columns[0])), level, amount);
  }
  return true;
}

void DebugOptions::SetCurrencyFromSheet(const std::string& id, int level, double amount) {
  auto& currencies = scene().Resolve<cranwork::CurrencyManager>();
  const auto currency = currencies.GetCurrency(id);
  if (auto* card = dynamic_cast<cranwork::UpgradeableCurrency*>(currency.get())) {
    auto& record = card->upgradeableSavedData();
    record.Reset();
    if (level > 0 || amount > 0) {
      card->Set(amount);
      for (int i = 1; i < level; ++i) record.Upgrade();
    }
    record.Save();
    return;
  }
  if (amount > 0) currencies.SetCurrencyAmount(id, amount);
}

void DebugOptions::CreateEvent() {
  Container& game = scene();
  // The name goes into the content's id, and so into addresses, cache paths and save names.
  if (!m_eventName.empty() && !IsPlainName(m_eventName))
    return LogError("[DebugOptions.CreateEvent] The event name may hold letters, digits, '_' and '-' only");
  Preferences& prefs = app().preferences();
  prefs.SetString(kDebugEventKeys[1], m_eventName.empty() ? m_eventPrefix : m_eventPrefix + "." + m_eventName);
  prefs.SetString(kDebugEventKeys[2], ToIso8601(game.Resolve<ServerClock>().CurrentServerTime()));
  prefs.SetFloat(kDebugEventKeys[3], DevicePrefsUtility(prefs).GetOverridedEventDuration());
  const int least = GetMinStageToShowEvent(game.TryResolve<SettingsManager>()) + 1;
  auto& content = game.Resolve<cranwork::Content>();
  if (content.currentStageIndex() + 1 <= least) {
    content.contentSavedData().SetCurrentStageId(StageId(least));
    game.Resolve<cranwork::ISerializer>().SerializeDirty();
  }
  game.Resolve<CacheManager>().TryClearDirectory(kEventDataFolder);
  Reload();
}

std::string DebugOptions::CheckCurrencyId(const std::string& id) const {
  const std::string& content = scene().Resolve<ActiveContent>().currentContentId;
  return content.empty() || content == kMainGame ? id : content + "_" + id;
}

std::string DebugOptions::ChosenCard() const { return m_useCardField ? m_cardIdField : m_cardId; }

void DebugOptions::AddAllCards(bool add) {
  double amount = 0;
  if (!TryParseCount(m_cardAmount, amount))
    return LogError(add ? "[DebugOptions.AddAllCards]: Invalid currency amount"
                        : "[DebugOptions.RemoveAllCards]: Invalid currency amount");
  std::set<std::string, std::less<>> held;
  for (const auto& currency : scene().Resolve<cranwork::CurrencyManager>().GetAllCurrencies()) {
    held.insert(currency->instanceId());
  }
  for (const std::string& card : CardIds()) {
    const std::string id = CheckCurrencyId(card);
    // Only the cards of this content: the others are no currencies here, and there is nothing to take from them.
    if (!held.contains(id)) continue;
    add ? AddCurrency(id, m_cardAmount) : RemoveCurrency(id, m_cardAmount);
  }
}

void DebugOptions::StartSpecialOffer() {
  Container& game = scene();
  // A copy: pressing twice inside an event must not put the event's id in front once more.
  std::string id = m_specialOfferId;
  if (const std::string& content = game.Resolve<ActiveContent>().currentContentId;
      !content.empty() && content != kMainGame)
    id = content + "_" + id;
  auto* offer = dynamic_cast<SpecialOffer*>(game.Resolve<IStoreManager>().Offers().WithID(id).get());
  if (!offer)
    return LogError("[DebugOptions.StartSpecialOffer] Special offer with id {0} not found in this content.", id);
  offer->specialOfferSavedData().Reset();
  // On the offers' own clock, which may stand a moment behind the device's: an offer started ahead of it would not
  // yet run when the dock looks, and would get no button.
  offer->StartSpecialOffer(game.Resolve<cranwork::ITimerService>().timestamp(), /*isLocalTriggered=*/true);
}

void DebugOptions::RestartTimedTrunk() {
  Container& game = scene();
  const auto trunk = game.Resolve<IStoreManager>().TimedReward();
  if (!trunk) return LogError("[DebugOptions.RestartTimedTrunk] The store has no timed trunk");
  Application& application = app();
  game.Resolve<PlayerAttributeService>().DeleteTimerTrunkAttribute(
      trunk->timedRewardData().id(),
      [this, &application, weak = std::weak_ptr(trunk)] {
        const auto held = weak.lock();
        if (!held || !HasGame() || held->CanClaim()) return;
        scene().Resolve<cranwork::ITimerService>().CompleteSubscription(*held);
        application.debugPanel().Hide();
      },
      [](const veltrane::VeltraneError&) {});
}

void DebugOptions::SetPiggyBankLevel(int level) {
  auto* manager = dynamic_cast<PiggyBankManager*>(scene().Resolve<IStoreManager>().PiggyBankManager().get());
  if (!manager) return LogError("Piggy Bank is not Active");
  manager->piggyBank().piggyBankSavedData().SetLevel(level);
  manager->RefreshCurrentLevel();
  RefreshStoreScreen();
}

void DebugOptions::RefreshStoreScreen() {
  auto* screens = scene().TryResolve<ScreenManager>();
  if (screens && screens->IsShown<UIStoreScreen>()) screens->GetScreen<UIStoreScreen>().Refresh();
}

void DebugOptions::MovePiggyBankAmount(bool add) {
  double amount = 0;
  if (!TryParseAmount(m_piggyBankAmount, amount))
    return LogError("[DebugOptions.AddCurrency]: Invalid currency amount");
  auto* manager = dynamic_cast<PiggyBankManager*>(scene().Resolve<IStoreManager>().PiggyBankManager().get());
  if (!manager || !manager->IsAvailable()) return LogError("Piggy Bank is not Active");
  if (!add) amount = -amount;
  // The bank stays between empty and its level's size.
  const double held = manager->CurrentAmount();
  const double limit = amount < 0 ? -held : manager->CurrentLevel()->_amount - held;
  manager->AddCurrencyAmount(std::abs(amount) < std::abs(limit) ? amount : limit, {0, 0});
  RefreshStoreScreen();
}

void DebugOptions::AskInAppReview() {
  auto& review = scene().Resolve<IAppReview>();
  if (!review.ShouldAskForReview()) LogWarning("Should not ask for review, showing anyway!");
  review.AskReviewInApp([](bool success) {
    success ? LogWarning("In App review asked successfully.") : LogError("Failed asking In App review.");
  });
}

void DebugOptions::CopyErrorLogs() {
  struct Record {
    std::string logType;
    std::string message;
    std::vector<std::string> stackTrace;
  };
  std::vector<Record> records;
  for (const ConsoleEntry& entry : app().debugPanel().console()) {
    const bool selected = entry.type == ConsoleEntry::Type::Warning ? m_warnings
                          : entry.type == ConsoleEntry::Type::Log   ? m_logs
                                                                    : m_errors;
    if (selected) records.push_back({TypeName(entry.type), entry.message, Split(entry.stackTrace, '\n')});
  }
  if (records.empty()) return LogInfo("Nothing to save on S3!");
  Json::Array data;
  std::string readable;
  for (const Record& record : records) {
    Json::Array trace;
    for (const std::string& line : record.stackTrace) trace.emplace_back(line);
    data.emplace_back(
        Json::Object{{"logType", record.logType}, {"message", record.message}, {"stackTrace", std::move(trace)}});
    std::string lines;
    for (const std::string& line : record.stackTrace) lines += line + "\n";
    readable += Format("{0}\n{1}\n{2}", record.logType, record.message, lines);
  }
  auto& sdk = app().container().Resolve<veltrane::VeltraneSDK>();
  const auto& player = sdk.player().player();
  DebugPanel& panel = app().debugPanel();
  sdk.debugUpload()
      .Send(m_lifetime, {.app = "Quillfens", .deviceId = player ? player->playerId : "", .data = Json(data).Dump()})
      .OnSuccess([&panel](const veltrane::StoreEndpoint::Response& response) {
        LogInfo("{0}", response.url);
        panel.CopyToClipboard(response.url);
      })
      .OnFailure([&panel, readable](const veltrane::VeltraneError& error) {
        panel.CopyToClipboard(readable);
        LogError("{0}", error.message);
      });
}

}  // namespace qf::game
