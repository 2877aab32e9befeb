/*
 * Holds the loading steps that talk to the back end, from finding the API for this build to
 * fetching the player's events. Each Load awaits its request and throws to fail the step; only the
 * events step carries on after a failed request. Steps hand results on through the shared SDK
 * object and the LoadingArguments. The login step writes the five save facts that the persistence
 * step reads, so it must run first, and the match step must precede whatever depends on the
 * environment or the content bucket.
 */
#include "base/log.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "game/loading/loading_operation.h"
#include "game/loading/steps/steps.h"
#include "game/loading/update_check.h"
#include "game/loading/word_lists.h"
#include "game/save/player_manager.h"
#include "game/save/player_persistence_manager.h"
#include "game/save/save_choice.h"
#include "game/save/save_files.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/api_version.h"
#include "game/services/device_prefs.h"
#include "game/services/live_events_service.h"
#include "game/services/local_save.h"
#include "game/services/server_clock.h"
#include "veltrane/resources/players.h"
#include "veltrane/resources/service.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

class VeltraneLoadingOperation final : public LoadingOperation {
 public:
  explicit VeltraneLoadingOperation(Container& container)
      : LoadingOperation(container,
                         Keyed("vel_trane", "Striking back at the empire", "Failed to connect to the server",
                               "There was an error connecting to the server. Please try rebooting your modem "
                               "and/or switching between Wi-fi and 4G/5G. If the error persists, contact "
                               "support by tapping on the \"Help?\" button on the top right corner of the "
                               "screen.")) {}

  Routine Load(LoadingArguments& args) override {
    // Nothing here waits for the word lists or checks how they fared, so they cannot fail this
    // step.
    FetchWordLists(container(), m_lifetime);
    // Cleared so that a match left by an earlier attempt cannot pass the check for a missing one
    // below.
    m_sdk->apiMatch().apiVersion.reset();
    const auto buildNumber = BuildNumberOf(app().device().version());
    if (!buildNumber) LogError("Could not parse application version. Build number will be defined as 0.");
    m_sdk->http().buildNumber = buildNumber.value_or(0);
    // Comes before the request, so that the match is asked of the chosen environment. The match
    // itself may still move later calls to staging.
    m_sdk->UseEnvironment(m_apiVersion->APIEnvironment());

    const auto call = m_sdk->apiMatch().GetMatchByBuildNumber(m_lifetime, static_cast<int>(m_sdk->http().buildNumber));
    co_await call;
    if (call.failed()) {
      ReportError(call.error().message, "VeltraneLoadingOperation.OnGetApiMatchError");
      throw Error(call.error().message);
    }
    // A reference, so the content environment written below changes the SDK's shared match and not
    // a copy.
    auto& match = m_sdk->apiMatch().apiVersion;
    if (!match) throw Error("The back end knows no API for this build.");

    Preferences& preferences = app().preferences();
    // A staging match switches the environment only while the override preference is off; with it
    // on, the environment chosen above stays.
    if (match->isStaging && !DevicePrefsUtility(preferences).GetBool(APIVersionUtility::OVERRIDE_API_ENVIRONMENT_KEY)) {
      m_sdk->UseEnvironment(veltrane::TypeAPIEnvironment::staging);
    }
    // Read before the preference is written below. With the override on and "dev/2.0" stored, the
    // match, the preference and the argument all end up as "dev/2.0"; with it off, all three take
    // the back end's value.
    if (preferences.GetInt("override_content_bucket") != 0) {
      match->contentEnvironment = preferences.GetString("content_bucket", "dev/1.0");
    }
    preferences.SetString("content_bucket", match->contentEnvironment);
    args.SetString("content_bucket", match->contentEnvironment);
    // Has to follow SetString: references to the content bucket can be resolved only once the
    // argument exists.
    args.Refresh();
  }

 private:
  Injected<APIVersionUtility> m_apiVersion{this};
};

class VeltraneLoginLoadingOperation final : public LoadingOperation {
 public:
  explicit VeltraneLoginLoadingOperation(Container& container)
      : LoadingOperation(container,
                         Keyed("vel_trane_login", "Playing with power", "Failed to login.",
                               "There was an error while trying to login. If the error persists, contact support.")) {}

  Routine Load(LoadingArguments& args) override {
    const auto call = m_sdk->player().LoginPlayer(m_lifetime, app().device().language());
    co_await call;
    if (call.failed()) {
      ReportError(call.error().message, "VeltraneLoginLoadingOperation.OnLoginPlayerFailure");
      throw Error(call.error().message);
    }
    const auto& player = call.response().player;
    if (!player) throw Error("The back end logged in no player.");

    // A player made a moment ago may only mean that the back end has lost this device: the save stays, and the
    // persistence step gives it to the new player whole.
    // The records decide, not the stamp beside them: a save whose stamp alone is gone is still a save.
    const auto& playerManager = container().Resolve<PlayerManager>();
    const auto latestSave = playerManager.ReadLatestSave();
    args.SetBool("exists_local_saves", playerManager.HasLocalSave());
    // The minimum date stands for a player without a save on the server.
    args.SetBool("exists_server_saves", !player->lastSaveGame.isMin());
    args.SetBool("changed_by_acp", player->isLocalPersistenceOutdated);
    // A missing stamp is stored as empty text instead of being left out, because GetString throws
    // for a missing key and the persistence step reads this one.
    args.SetString("latest_local_saved_date", latestSave.value_or(""));
    args.SetString("latest_server_saved_date", ToText(player->lastSaveGame.millis()));
  }
};

class VeltraneLoadPlayerPersistenceLoadingOperation final : public LoadingOperation {
 public:
  explicit VeltraneLoadPlayerPersistenceLoadingOperation(Container& container)
      : LoadingOperation(
            container, Keyed("vel_trane_load_persistence", "Remembering happy days", "Failed to load game persistence",
                             "There was an error while trying to load the game persistence. If the error "
                             "persists, contact support.")) {}

  Routine Load(LoadingArguments& args) override {
    constexpr int kMaxFailedStarts = 2;
    // With 0 or 1 attempts recorded the load goes on. At 2 the count is cleared before the throw,
    // so the next try is not turned away by the same count.
    if (GetLoadingAttempts(app().preferences()) >= kMaxFailedStarts) {
      ResetLoadingAttempts(app().preferences());
      throw Error(
          "[VeltraneLoadPlayerPersistenceLoadingOperation].[Load] Failed too many times loading player persistence.");
    }
    // These getters throw for a missing key, so the step fails here if the login step has not run
    // before it.
    SaveFacts facts{.existsLocalSaves = args.GetBool("exists_local_saves"),
                    .existsServerSaves = args.GetBool("exists_server_saves"),
                    .changedByAcp = args.GetBool("changed_by_acp"),
                    .latestLocalSavedDate = args.GetString("latest_local_saved_date"),
                    .latestServerSavedDate = args.GetString("latest_server_saved_date")};
    auto& persistence = container().Resolve<PlayerPersistenceManager>();
    auto& choice = container().Resolve<SaveChoice>();
    const auto recorded = choice.recorded();
    // A choice of the last run that may not have been carried out is finished first, and whole.
    bool uploadLocal = false;
    if (recorded && recorded->afterSignIn) {
      // The migration moved this device to the other player, or it did nothing and the sign-in meets it again.
      const auto player = m_sdk->player().player();
      // The cloud save is kept only if the player logged in now is the one the choice named. If
      // "A" was recorded and "B" is logged in, this is false, and nothing is uploaded either.
      facts.keepCloud = recorded->keepCloud && player && player->playerId == recorded->cloudPlayerId;
    } else if (recorded) {
      facts.keepCloud = recorded->keepCloud;
      uploadLocal = !recorded->keepCloud;
      // A cloud choice is claimed before the load, whereas a local choice replaces the cloud save
      // only after LoadGame has succeeded.
      if (facts.keepCloud) co_await Answer([&](auto done, auto failed) { persistence.ClaimCloudSave(done, failed); });
    }

    co_await Answer([&](auto done, auto failed) {
      // LoadGame reports a failure as plain text, while Answer expects a VeltraneError, so the
      // text is wrapped in one.
      persistence.LoadGame(m_lifetime, facts, done,
                           [failed](const std::string& message) { failed({.message = message}); });
    });
    if (uploadLocal) co_await Answer([&](auto done, auto failed) { persistence.ReplaceCloudSave(done, failed); });
    // Forgotten only after every wait above has succeeded. A throw on the way leaves the record in
    // place, and the next run takes the choice up again.
    if (recorded) choice.Forget();
    container().Resolve<AnalyticsExtensions>().SendPlayerDataEvent();
  }

 private:
  /// Waits for a request that answers through two callbacks, and throws its failure.
  Routine Answer(const std::function<void(std::function<void()>, veltrane::FailureCallback)>& send) {
    // Three states in one value: the outer optional is empty until an answer comes, the inner one
    // is empty on success, and holds the message on failure. It is shared because the callbacks
    // may outlive this coroutine's frame.
    auto state = std::make_shared<std::optional<std::optional<std::string>>>();
    // The typed empty optional fills the outer one and leaves the inner empty; assigning
    // std::nullopt would clear the outer one and the wait below would never end. The send function
    // is a reference to the caller's temporary, so each call of Answer has to be awaited in the
    // same expression.
    send(m_lifetime.Guard([state] { *state = std::optional<std::string>(); }),
         m_lifetime.Guard([state](const veltrane::VeltraneError& error) { *state = error.message; }));
    co_await Until([state] { return state->has_value(); });
    // Two stars reach the inner optional, three its text: a failure with "timeout" is thrown as
    // Error("timeout").
    if (**state) throw Error(***state);
  }
};

class GetServerTimeLoadingOperation final : public LoadingOperation {
 public:
  explicit GetServerTimeLoadingOperation(Container& container)
      : LoadingOperation(container, {{"loading_operation.get_server_time", "Aiding the farmers"},
                                     {"loading_operation.get_server_time.title", "Failed"},
                                     {"loading_operation.get_server_time.description", "Failed to load server time"}}) {
  }

  Routine Load(LoadingArguments& /*args*/) override {
    const auto call = m_sdk->time().GetTime(m_lifetime);
    co_await call;
    // A call can succeed and still carry no time, shown by the minimum value; that counts as a
    // failure too, with a message of its own.
    if (call.succeeded() && !call.response().time.isMin()) {
      m_serverClock->SetServerTime(call.response().time.millis(), LastSave());
      co_return;
    }
    const std::string message = call.failed() ? call.error().message : "The back end told no time.";
    ReportError(message, "[GetServerTimeLoadingOperation.OnError]");
    LogError("[GetServerTimeLoadingOperation.OnError]: Error: {0}", message);
    throw Error(message);
  }

 private:
  /// From the stamp of the last write pass and its file's time; none when either is missing or cannot be read.
  [[nodiscard]] std::optional<ServerClock::LastSave> LastSave() const {
    try {
      const SaveFiles files(app());
      const auto stamp = files.Read(kLatestSaveId);
      // The stamp's text is read as server time in milliseconds, and the file's own time is the
      // device's. Together they pair the two clocks at one moment, the last save. A stamp that is
      // not a number gives no pair.
      const auto serverTime = stamp ? ParseNumber<Millis>(*stamp) : std::nullopt;
      const auto deviceTime = files.WrittenAt(kLatestSaveId);
      if (serverTime && deviceTime) return ServerClock::LastSave{*serverTime, *deviceTime};
    } catch (const FileError& error) {
      // An unreadable file is logged and does not fail the step: the clock is then set without a
      // last save.
      LogError("[GetServerTimeLoadingOperation]: {0}", error.what());
    }
    return std::nullopt;
  }

  Injected<ServerClock> m_serverClock{this};
};

class LoadPlayerEventsLoadingOperation final : public LoadingOperation {
 public:
  explicit LoadPlayerEventsLoadingOperation(Container& container)
      : LoadingOperation(container,
                         Keyed("download_player_events", "Checking Events Data", "Failed to check events data",
                               "There was an error checking the events data. Please try again. If the error "
                               "persists, contact the support.")) {}

  // The main game can do without its events.
  Routine Load(LoadingArguments& /*args*/) override {
    const auto call = m_sdk->events().GetStaticRangeEvents(m_lifetime);
    co_await call;
    if (call.failed()) ReportError(call.error().message, "LoadPlayerEventsLoadingOperation.OnError");
    // A failed request sets an empty list, so events from an earlier load do not stay in the
    // service.
    m_eventsService->SetEvents(call.succeeded() ? call.response().events : std::vector<veltrane::Event>());
  }

 private:
  Injected<OrvikPlayerEventsService> m_eventsService{this};
};

}  // namespace

// The LoadingSettings resource lists steps by class name, so renaming a class here means changing
// its entry there as well.
void AddBackEndSteps(LoadingOperationFactory& factory) {
  factory.Add<VeltraneLoadingOperation, VeltraneLoginLoadingOperation, VeltraneLoadPlayerPersistenceLoadingOperation,
              GetServerTimeLoadingOperation, LoadPlayerEventsLoadingOperation>();
}

}  // namespace qf::game
