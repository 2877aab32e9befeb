#include "game/debug/debug_options.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/log.h"
#include "base/random.h"
#include "base/text.h"
#include "base/time.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/goal.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/serializer.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/debug/debug_panel.h"
#include "engine/device/device.h"
#include "engine/scene/node.h"
#include "engine/scene/scenes.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/boss_fight/boss_fight_service.h"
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
#include "game/services/server_clock.h"
#include "game/services/start_up_hooks.h"
#include "game/story/memento_controller.h"
#include "game/story/pp_manager.h"
#include "game/story/scene_files.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/ui/loading/loading_screen.h"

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
  const CivilTime time = ToCivil(moment);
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
  const auto parsed = ParseNumber<double>(Trim(text));
  if (!parsed || !std::isfinite(*parsed)) return false;
  amount = *parsed;
  return true;
}

std::string DebugOptions::StageId(int number) { return Format("stage_{0:000}", number); }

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
             double hours = 0;
             if (!TryParseAmount(typed, hours)) throw std::invalid_argument("not a number of hours");
             DevicePrefsUtility(prefs).SetOverridedEventDuration(static_cast<float>(hours));
           }});

  // Stage & Goals
  text("Stage & Goals", "StageIndex", DebugKind::Integer, &m_stageIndex, false);
  button("Stage & Goals", "SetStage", [this] { SetStage(); });
  button("Stage & Goals", "CompleteFirstGoal", [this] { CompleteNthGoal(0, "No goals found"); });
  button("Stage & Goals", "CompleteSecondGoal", [this] { CompleteNthGoal(1, "Second goal not found"); });
  button("Stage & Goals", "CompleteThirdGoal", [this] { CompleteNthGoal(2, "Third goal not found"); });
  button("Stage & Goals", "CompleteAllGoals", [this] { CompleteAllGoals(); });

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
       .set = [&prefs](std::string_view typed) { prefs.SetString(kContentBucketKey, Normalised(typed)); }});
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
  text("Time Travel", "Seconds", DebugKind::Number, &m_seconds, false);
  button("Time Travel", "Travel", [this] {
    double seconds = 0;
    if (!TryParseAmount(m_seconds, seconds)) return LogError("[DebugOptions.Travel]: Invalid number of seconds");
    scene().Resolve<ServerClock>().AddDebugTime(static_cast<float>(seconds));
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
             double seconds = 0;
             if (!TryParseAmount(typed, seconds)) throw std::invalid_argument("not a number of seconds");
             DevicePrefsUtility(prefs).SetOverridedBossFightDuration(static_cast<float>(seconds));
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
             double speed = 0;
             if (!TryParseAmount(typed, speed)) throw std::invalid_argument("not a speed");
             DevicePrefsUtility(prefs).SetFeedbackSpeed(static_cast<float>(speed));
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

  // Without a group.
  Add({.group = "", .name = "IsPlotPointDebugMode", .kind = DebugKind::ReadOnly, .get = [this] {
         return FromBool(m_access->IsPlotPointDebugMode());
       }});
}

void DebugOptions::Reset() {
  Container& game = scene();
  app().debugPanel().Hide();
  Application& application = app();
  game.Resolve<PlayerManager>().DeletePlayer(
      [&application] {
        application.container().Resolve<PlayerAttributeService>().DeleteTimerTrunkAttribute(
            std::string(kEveryTimerTrunk),
            [&application] {
              application.container().Resolve<PlayerManager>().ClearLocalPersistence();
              // What the scene writes as it shuts down belongs to the account just wiped.
              application.preferences().Seal();
              application.RequestQuit();
            },
            [](const veltrane::VeltraneError&) {});
      },
      [](const veltrane::VeltraneError&) {});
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

void DebugOptions::AddCurrency(const std::string& id, std::string_view amount) {
  double value = 0;
  if (!TryParseAmount(amount, value)) return LogError("[DebugOptions.AddCurrency]: Invalid currency amount");
  scene().Resolve<cranwork::CurrencyManager>().AddCurrencyAmount(id, value);
}

void DebugOptions::RemoveCurrency(const std::string& id, std::string_view amount) {
  double value = 0;
  if (!TryParseAmount(amount, value)) return LogError("[DebugOptions.RemoveCurrency]: Invalid currency amount");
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
  // Whole numbers only: "1e6" is refused here, though the currencies take it.
  const auto amount = ParseNumber<std::int64_t>(Trim(m_friendsAmount));
  if (!amount) return LogError("[DebugOptions.AddFriends]: Invalid friend amount");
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
