/*
 * Checks how currency gained in a live event adds up to the score kept in the prefs. The fixture's
 * constructor joins a running edition and starts the offline tracker, so gains made before Open()
 * count as earned while away. Open() then loads a scene whose LeaderboardManager shares the
 * fixture's prefs, events and tracker, and later gains reach the score while that scene is up.
 * Each test therefore chooses its case by what it does before Open() and what after.
 */
#include "../../cranwork/progression/progression_fixture.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/runtime_events.h"
#include "engine/inject/signal_bus.h"
#include "engine/scene/scenes.h"
#include "game/app/installers.h"
#include "game/app/registries.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/model/active_content.h"
#include "game/model/game_host.h"
#include "game/services/currency_service.h"
#include "game/services/game_settings.h"
#include "game/services/live_events_service.h"
#include "game/services/module.h"
#include "game/services/prefs_manager.h"
#include "game/services/server_clock.h"
#include "support/test_app.h"

namespace qf::game {
namespace {

// Made of the content id, the edition number and a fixed suffix; it must match the edition's id 7
// and content "event_fair" set in the constructor, or Score() reads its default of 0.
constexpr const char* kScoreKey = "event_fair.7.idle_currency_total";

/// A live event "fair", joined as edition 7 with a board, whose idle currency is "event_fair_idle_currency".
class EventScore : public cranwork::ProgressionFixture, public TestApp {
 protected:
  EventScore() {
    AddGameComponents(app.componentTypes());
    app.container().Bind<GameSettings>();
    InstallApplication(app.container());
    MountContent();
    Add(cranwork::A::CurrencyData().WithId("event_fair_idle_currency"));
    Add(cranwork::A::EventSettingsData()
            .WithEventContentId("event_fair")
            .WithClaimInContentId("main")
            .WithEventDurationInSeconds(7200));
    StartContent(Add(cranwork::A::EventContentData().WithId("event_fair").WithStageIds({Add(AStage("grounds"))})));

    prefs = std::make_shared<PrefsManager>(context.dependencyContainer());
    context.dependencyContainer().Bind<PrefsManager>(prefs);
    veltrane::Event edition{.id = 7, .content = "event_fair", .duration = 2};
    // Starting at the server's current time with a duration of 2, matching the 7200 seconds above,
    // keeps the edition running throughout a test.
    edition.startDate = veltrane::DateTime::FromUtc(app.container().Resolve<ServerClock>().CurrentServerTime());
    veltrane::LeaderboardDefinition board;
    board.name = "main";
    edition.leaderboardDefinitions.push_back(board);
    auto& editions = app.container().Resolve<OrvikPlayerEventsService>();
    app.signalBus().Fire(OnFrameworkBoundSignal{context.dependencyContainer()});
    editions.SetEvents({edition});
    editions.StartEvent(edition);
    app.container().Resolve<ActiveContent>().contentToLoad = "event_fair";
    // Must come before a test's first Gain(), since the tracker learns of gains through these
    // events.
    tracker.Initialize(events);
    AddAssets({{"templates/empty_board.template", "<node/>"}});
  }

  /// Opens "Game" as the main object does, after the gains of the time away.
  void Open() {
    app.scenes().Define("Board", "empty_board", [this](Container& scene) {
      InstallSceneServices(scene);
      scene.BindInstance<cranwork::Content>(*content);
      scene.BindInstance<cranwork::IEventManager>(events);
      scene.BindInstance<cranwork::IStaticDataManager>(staticData);
      scene.BindInstance<cranwork::ILoaderService>(loader);
      scene.BindInstance<PrefsManager>(*prefs);
      scene.BindInstance(tracker);
      scene.Bind<CurrencyService>();
      // Nothing in the scene asks for the manager, so NonLazy has it built with the scene.
      scene.Bind<LeaderboardManager>().NonLazy();
    });
    app.scenes().Load("Board");
    StepFrames(2);
    // The stand-in back end is not running here: the board cannot be read, and says so.
    StepSeconds(1);
    const auto reports = TakeReports();
    EXPECT_TRUE(std::ranges::any_of(reports, [](const std::string& line) {
      return line.starts_with("[LeaderboardManager].[OnGetLeaderboardsByEventError] Error getting leaderboards: ");
    }));
    auto& board = app.scenes().container().Resolve<LeaderboardManager>();
    // The board stays disabled from here on, yet the tests still see the score grow: counting does
    // not depend on reading the board.
    EXPECT_FALSE(board.IsLeaderboardEnabled());
    EXPECT_FALSE(board.AreLeaderboardRewardsClaimed());
  }

  double Score() const { return prefs->Get(kScoreKey, 0.0); }

  std::shared_ptr<PrefsManager> prefs;
  LeaderboardOfflineScoreTracker tracker;
};

TEST_F(EventScore, GainsOfTheTimeAwayCountOnceAScoreIsKeptAndSpendingNeverLowersIt) {
  prefs->Set(kScoreKey, 10.0);
  Gain("event_fair_idle_currency", 5.5);
  Gain("gold", 3);
  Open();
  EXPECT_DOUBLE_EQ(Score(), 15.5);
  EXPECT_TRUE(tracker.GetOfflineEarnings().empty());

  // A score that followed the balance would end at 15.5 + 2 - 4 = 13.5; only the gain counts,
  // giving 17.5, and gold adds nothing.
  Gain("event_fair_idle_currency", 2);
  currencies.RemoveCurrencyAmount("event_fair_idle_currency", 4);
  Gain("gold", 8);
  EXPECT_DOUBLE_EQ(Score(), 17.5);
  EXPECT_TRUE(tracker.GetOfflineEarnings().empty());
}

TEST_F(EventScore, GainsOfTheTimeAwayBeforeAnyScoreAreNotCounted) {
  Gain("event_fair_idle_currency", 5);
  Open();
  EXPECT_EQ(Score(), 0);
  // The earlier 5 is dropped, not postponed: otherwise this would give 6.25.
  Gain("event_fair_idle_currency", 1.25);
  EXPECT_DOUBLE_EQ(Score(), 1.25);
}

}  // namespace
}  // namespace qf::game
