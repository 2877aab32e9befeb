/*
 * Registers the game's commands with the driver and adds the game's part to the state it
 * describes. A command reads its arguments, then acts through Player, ReachTown or the
 * application, and reports failure by throwing Error. "play" and "look" share one Looks, so
 * looking switched on by one applies to later plays, and what has been looked over once is not
 * repeated. The state is read from the current scene's container, mostly with TryResolve, because
 * many services exist in some scenes and not in others.
 */
#include "game/app/drive/game_commands.h"

#include <algorithm>
#include <cmath>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "engine/application.h"
#include "engine/drive/driver.h"
#include "engine/inject/container.h"
#include "engine/scene/scenes.h"
#include "game/app/drive/player.h"
#include "game/app/drive/screen_faults.h"
#include "game/model/active_content.h"
#include "game/services/currency_service.h"
#include "game/services/formats.h"
#include "game/services/start_up_hooks.h"
#include "game/store/purchase_service.h"
#include "game/ui/screens/screen_manager.h"
#include "vendors/notifications.h"

namespace qf::game {
namespace {

void Play(Driver& driver, std::string_view arguments, Json& answer, Looks& looks) {
  // The prefix includes its space, so "stage 3" leaves "3" and plays until stage 3, while a bare
  // "600" plays for 600 seconds.
  constexpr std::string_view kStage = "stage ";
  // Made anew for each command, so the seconds reported are this command's own, whereas the looks
  // outlast it.
  Player player(driver, &looks);
  if (arguments.starts_with(kStage)) {
    player.PlayUntilStage(static_cast<int>(Driver::Numbers(arguments.substr(kStage.size()), 1).front()));
  } else {
    player.PlayFor(Driver::Numbers(arguments, 1).front());
  }
  answer.Set("seconds", std::round(player.seconds()));
  answer.Set("away", std::round(player.secondsAway()));
}

/// The top one last.
std::vector<const UIScreen*> ShownScreens(Container& scene) {
  std::vector<const UIScreen*> shown;
  // A scene without a ScreenManager gives an empty list, just as one with no screen open does.
  if (const auto* screens = scene.TryResolve<ScreenManager>()) {
    for (const Handle<UIScreen>& screen : screens->stack()) {
      // A handle in the stack may have lost its screen, so it is tested before its pointer is
      // kept.
      if (screen) shown.push_back(screen.get());
    }
  }
  return shown;
}

// typeid of the reference names the object's own class, not UIScreen; the "screen" condition
// compares its argument with this name.
std::string ClassOf(const UIScreen& screen) { return TypeName(typeid(screen)); }

/// By the counters' rule: the idle currency as it stands, any other cut to whole ones and without thousands.
std::string Shown(const cranwork::Currency& currency, bool idle) {
  // A balance of 1234.7 is formatted as 1234.7 for the idle currency, and as 1234 for any other.
  return ToDisplayableString(idle ? currency.Get() : std::floor(currency.Get()), /*skipThousands=*/!idle);
}

/// Outside "Game" there is no stage, and the lists are empty.
void DescribeState(Container& scene, Json& state) {
  const auto* content = scene.TryResolve<cranwork::Content>();
  Json::Object currencies;
  Json::Object shown;
  Json::Array generators;
  if (content) {
    const auto* service = scene.TryResolve<CurrencyService>();
    // When this is null it equals no currency, and all amounts follow the rule for the others.
    const auto idle = service ? service->IdleCurrency() : nullptr;
    for (const auto& currency : scene.Resolve<cranwork::CurrencyManager>().GetAllCurrencies()) {
      currencies.emplace_back(currency->instanceId(), currency->Get());
      shown.emplace_back(currency->instanceId(), Shown(*currency, currency == idle));
    }
  }
  // Content can be there without a current stage, between two stages; the generators then stay
  // empty while the currencies are still listed.
  if (content && content->currentStage()) {
    for (const auto& generator : content->currentStage()->generatorEntities()) {
      generators.emplace_back(Json::Object{{"id", generator->instanceId()},
                                           {"units", generator->generatorEntitySavedData().generatorUnit()},
                                           {"automated", generator->IsAutomated()}});
    }
  }
  Json::Array screens;
  for (const UIScreen* screen : ShownScreens(scene)) screens.emplace_back(ClassOf(*screen));

  state.Set("screens", std::move(screens));
  // Resolved without a test, unlike the content: a scene whose state is described must be able to
  // provide ActiveContent.
  state.Set("content", scene.Resolve<ActiveContent>().currentContentId);
  state.Set("stage", content ? content->currentStageId() : "");
  state.Set("currencies", std::move(currencies));
  state.Set("shown", std::move(shown));
  state.Set("generators", std::move(generators));
  if (const auto* friends = scene.TryResolve<IFriendsCount>()) state.Set("friends", friends->TotalFriends());
  const vendors::Product* held = nullptr;
  // The key is set just when a subscription is held, and "friends" just when something counts
  // them, so a reader must cope with either being absent.
  if (const auto* purchases = scene.TryResolve<PurchaseService>();
      purchases && purchases->HasSubscriptionSubscribed(&held) && held) {
    state.Set("subscription", held->definitionId);
  }
}

/// What the platform holds for the player while the game is away.
Json::Array DescribeNotices(const Application& app) {
  Json::Array notices;
  const auto* notifications = app.container().TryResolve<vendors::DesktopNotifications>();
  if (!notifications) return notices;
  // Read once, so that all notices are measured from the same moment. One due in 90500 ms gives
  // 90.5 seconds, and one whose time has passed gives a negative number.
  const Millis now = app.clock().UtcNow();
  for (const vendors::ScheduledNotice& scheduled : notifications->Scheduled()) {
    notices.emplace_back(Json::Object{{"id", scheduled.id},
                                      {"title", scheduled.notice.title},
                                      {"text", scheduled.notice.text},
                                      {"seconds", static_cast<double>(scheduled.notice.fireTime - now) / 1000},
                                      {"shown", scheduled.shown}});
  }
  return notices;
}

/// Waits, paused, until the notice is due, and comes back by a tap on it.
void OpenNotice(Driver& driver, std::string_view arguments) {
  Application& app = driver.app();
  const int id = static_cast<int>(Driver::Numbers(arguments, 1).front());
  auto& notifications = app.container().Resolve<vendors::DesktopNotifications>();
  const auto& scheduled = notifications.Scheduled();
  const auto notice = std::ranges::find(scheduled, id, &vendors::ScheduledNotice::id);
  // Both refusals come before any time passes, so a refused command leaves the clock and the pause
  // as they were.
  if (!app.isPaused()) throw Error("the game is not paused");
  if (notice == scheduled.end()) throw Error(Format("no notice {0} is scheduled", id));
  // Taken before time moves; afterwards the notice is named by its id, and the iterator is not
  // used again. A notice already due gives zero or less, and nothing is waited for.
  const Millis wait = notice->notice.fireTime - app.clock().UtcNow();
  if (wait > 0) driver.Advance(static_cast<double>(wait) / 1000);
  // Steps and opens the notice while still paused; the game resumes after the tap has been taken
  // in.
  app.StepPaused();
  (void)notifications.Open(id);
  (void)app.TakeForegroundRequest();
  app.SetPaused(false);
  driver.WaitFrames(1);
}

}  // namespace

void AddGameCommands(Driver& driver) {
  // The callbacks below keep references to the driver and to these scenes, so both must outlive
  // them. The container is asked for anew at each call, because it changes with the scene.
  const Scenes& scenes = driver.app().scenes();
  driver.AddCommand("start", [&driver](std::string_view arguments, Json&) {
    (void)Driver::Numbers(arguments, 0);
    ReachTown(driver);
  });
  // Shared by the callbacks of "play" and "look", which run after this function has returned.
  auto looks = std::make_shared<Looks>();
  driver.AddCommand(
      "play", [&driver, looks](std::string_view arguments, Json& answer) { Play(driver, arguments, answer, *looks); });
  driver.AddCommand("look", [&driver, looks](std::string_view arguments, Json& answer) {
    // The switch affects later plays. Without an argument the command looks at what is shown now,
    // whether the switch is on or off.
    if (arguments == "on" || arguments == "off") {
      looks->isOn = arguments == "on";
      return;
    }
    (void)Driver::Numbers(arguments, 0);
    const std::vector<std::string> faults = FindScreenFaults(driver.app(), "here");
    Json::Array found(faults.begin(), faults.end());
    // The full list goes into the answer before the throw, since the error names just the count
    // and the first fault.
    answer.Set("faults", Json(std::move(found)));
    if (!faults.empty()) throw Error(Format("{0} faults: {1}", faults.size(), faults.front()));
  });
  driver.AddCommand("pause", [&driver](std::string_view arguments, Json&) {
    (void)Driver::Numbers(arguments, 0);
    driver.app().SetPaused(true);
  });
  driver.AddCommand("resume", [&driver](std::string_view arguments, Json&) {
    (void)Driver::Numbers(arguments, 0);
    driver.app().SetPaused(false);
    driver.WaitFrames(1);
  });
  driver.AddCommand("open", [&driver](std::string_view arguments, Json&) { OpenNotice(driver, arguments); });
  driver.AddCondition("screen", [&scenes](std::string_view name) {
    // A screen takes no taps until it stands still.
    return std::ranges::any_of(ShownScreens(scenes.container()), [&](const UIScreen* screen) {
      return ClassOf(*screen) == name && !screen->isAnimating();
    });
  });
  // Tied to the root's lifetime, so the subscription ends with the scenes that it reads.
  scenes.root().lifetime() += driver.describingState().Subscribe([&scenes, &driver](Json& state) {
    DescribeState(scenes.container(), state);
    state.Set("notifications", DescribeNotices(driver.app()));
  });
}

}  // namespace qf::game
