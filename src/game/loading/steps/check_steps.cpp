/*
 * Decides whether the game may start and with which debug rights, in six loading steps. The first
 * two can hold the start, for a maintenance notice or a required update, and the third empties a
 * cache that the back end has declared invalid. The last three deal with the debug panel: the
 * right is fetched, merged with the one in the save, and applied to the panel. They pass their
 * results on through DebugAccess and a stored flag, so their order matters.
 */
#include "base/log.h"
#include "engine/application.h"
#include "engine/debug/debug_panel.h"
#include "engine/net/http_client.h"
#include "game/loading/steps/archive_download.h"
#include "game/loading/steps/steps.h"
#include "game/loading/update_check.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/cache/cache_manager.h"
#include "game/services/debug_access.h"
#include "game/services/device_prefs.h"
#include "game/services/game_settings.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_manager.h"
#include "game/ui/loading/loading_screen_popup.h"
#include "veltrane/resources/players.h"
#include "veltrane/resources/service.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

// The same key is used in the device preferences and in the save, which lets the two copies be
// merged.
constexpr std::string_view kHasEnabledDebugger = "HasEnabledDebugger";

/// Stops the start while a notice is published. The misspelt names are those of the settings and the cache.
class CheckingServerMaintenanceLoadingOperation final : public LoadingOperation {
 public:
  explicit CheckingServerMaintenanceLoadingOperation(Container& container)
      : LoadingOperation(container,
                         WithFixedFailure("check_server_maintenance", "Connecting to ZUZE", "Connection Failed",
                                          "Failed to connect to the server. Please check your internet "
                                          "connection and try again. If the error persists, contact support.")) {}

  // Asks with HEAD whether a notice exists and which version it has, and sends GET only when that
  // version is not readable in the cache. With a notice the step ends in Stop; without one it
  // empties the notice folder.
  Routine Load(LoadingArguments& args) override {
    if (m_debugAccess->SkipMaintenanceStep) co_return;
    // The cache_folder argument is a pattern, and the subfolder's name is filled into it.
    const std::string folder = Format(args.GetString("cache_folder"), "server_maintanance");
    const std::string fileName = args.GetString("server_maintanance_cache");
    const std::string address = args.GetString("cdn") + '/' + fileName;

    const auto head = Send("HEAD", address);
    co_await head;
    if (const auto cached = NoticeName(*head, folder, "OnHeadRequestFinished")) {
      if (m_cacheManager->Exists(*cached)) {
        // A cached notice that cannot be parsed is passed over, and a fresh copy is fetched below.
        // Stop throws, so the GET is not sent once a cached notice has been read.
        const auto notice = Json::TryParse(*m_cacheManager->GetText(*cached));
        if (notice) Stop(*notice, "OnHeadRequestFinished");
      }
      const auto get = Send("GET", address);
      co_await get;
      // The name is worked out again from the GET answer, so a notice that changed after the HEAD
      // is stored under its own version.
      if (const auto name = NoticeName(*get, folder, "OnGetRequestFinished")) {
        const Json notice = Json::Parse(get->body());
        // Has to come before Stop, which throws; after it the notice would never reach the cache.
        m_cacheManager->SetBytes(*name, notice.Dump());
        Stop(notice, "OnGetRequestFinished");
      }
    }
    // Reached when either request brought no notice, which includes getting no answer at all. A
    // failed connection therefore does not stop the start here, and old notices are dropped.
    m_cacheManager->TryClearDirectory(folder);
  }

 private:
  static constexpr std::string_view kName = "CheckingServerMaintenanceLoadingOperation";
  static constexpr int STATUS_CODE_FOUND = 200;
  // The answer expected when no notice is published. It passes without a log line, whereas a 404
  // is logged as unregistered.
  static constexpr int STATUS_CODE_NOT_FOUND = 403;

  /// Where the notice belongs in the cache. Any answer but a notice counts as none.
  static std::optional<std::string> NoticeName(const HttpCall& response, std::string_view folder,
                                               std::string_view phase) {
    // The version becomes the file's name: folder "f" and version "7" give "f/7.json". A new
    // version thus misses the cache and is downloaded.
    if (response.status() == STATUS_CODE_FOUND) {
      return Format("{0}/{1}.json", folder, VersionOf(response, Format("{0}][{1}]:", kName, phase)));
    }
    if (!response.answered()) {
      LogWarning("[{0}.{1}]: HTTPResponse reference not set to an instance of an object", kName, phase);
    } else if (response.status() != STATUS_CODE_NOT_FOUND) {
      LogWarning("[{0}.{1}]: Returning an unregistered status code: {2} with message: {3}", kName, phase,
                 response.status(), response.statusText());
    }
    return std::nullopt;
  }

  // Puts the notice's own title and message into the failure texts, then fails the step. A field
  // that is absent or not a string leaves the constructor's text in place.
  [[noreturn]] void Stop(const Json& notice, std::string_view phase) {
    if (notice["title"].isString()) m_traits.failTitle.english = notice["title"].AsString();
    if (notice["message"].isString()) m_traits.failDescription.english = notice["message"].AsString();
    throw Error(Format("[{0}].[{1}] {2}", kName, phase, m_traits.failDescription.english));
  }

  Injected<CacheManager> m_cacheManager{this};
  Injected<DebugAccess> m_debugAccess{this};
};

// Holds the start for good when the back end requires a newer build.
class CheckUpdateRequirementLoadingOperation final : public LoadingOperation {
 public:
  explicit CheckUpdateRequirementLoadingOperation(Container& container)
      : LoadingOperation(container, WithFixedFailure("check_update_requirement", "Taking a day off",
                                                     "Checking for updates", "Checking for updates failed")) {
    // The wait below does not end by itself, and a timeout would turn it into a failure.
    m_traits.hasTimeout = false;
  }

  Routine Load(LoadingArguments& /*args*/) override {
    if (!m_sdk->apiMatch().apiVersion.value().updateRequired) co_return;
    // The button leads to the store and quits the game; nothing in the callback lets the step
    // finish.
    m_updateScreen->Show({.title = "Update required",
                          .topMessage = "You need to update your build to keep playing the game!",
                          .confirmText = "Update",
                          .onConfirm = m_lifetime.Guard([this] { OpenStorePageAndQuit(container()); })});
    // The only way on is through the store.
    co_await Until([] { return false; });
  }

 private:
  Injected<LoadingScreenPopup> m_updateScreen{this};
};

// Empties the whole cache when the back end has marked this device's cache as invalid, and then
// reports back.
class CheckClearCacheLoadingOperation final : public LoadingOperation {
 public:
  explicit CheckClearCacheLoadingOperation(Container& container)
      : LoadingOperation(container, Keyed("check_invalid_cache", "Turning Coffee into code",
                                          "Checking if should Clear Cache Failed", "")) {
    // Keyed was given an empty description, so the title, with its key, serves as both.
    m_traits.failDescription = m_traits.failTitle;
    m_traits.hasTimeout = false;
  }

  Routine Load(LoadingArguments& /*args*/) override {
    const veltrane::Player player = m_sdk->player().player().value();
    if (!player.deviceCacheInvalid) co_return;
    // The back end refuses every save until it is told, so it is told even when there was no cache.
    if (!m_cacheManager->TryClearDirectory("")) LogWarning("Directory not found, moving to next operation!");
    // The call is not awaited: the step ends before the reply comes, and a failure is only logged,
    // so it cannot hold up the start.
    m_sdk->player()
        .UpdatePlayer(m_lifetime, player)
        .OnSuccess([] { LogInfo("Update Player on CheckClearCacheLoadingOperation was successful! "); })
        .OnFailure([](const auto& error) { LogWarning("Failed to Update Player! Error message: {0}", error.message); });
  }

 private:
  Injected<CacheManager> m_cacheManager{this};
};

// Finds out whether this player may open the debug panel, and leaves the answer in DebugAccess and
// in the device preferences.
class CheckDebugEnabledLoadingOperation final : public LoadingOperation {
 public:
  explicit CheckDebugEnabledLoadingOperation(Container& container)
      : LoadingOperation(container, Keyed("check_debug_enabled", "Checking permissions", "Failed to check permissions",
                                          "There was an error checking the permissions. Please try again. If the error "
                                          "persists, contact support.")) {}

  Routine Load(LoadingArguments& /*args*/) override {
    // Sets a starting value for both cases. A development build is allowed at once, without a
    // request and without touching the stored flag; any other build starts as refused.
    m_debugAccess->isTriggerEnabled = m_gameSettings->developmentBuild;
    if (m_gameSettings->developmentBuild) co_return;

    const auto call = m_sdk->player().PlayerDebuggerTTL(m_lifetime);
    co_await call;
    // An error is reported but does not fail the step. The trigger stays off from the assignment
    // above, and the stored flag keeps its former value.
    if (call.failed()) {
      ReportError(call.error().message, "CheckDebugEnabledLoadingOperation.OnError");
      co_return;
    }
    // Only -1 means that there is no permission. A value of 3600 enables the trigger, and so does
    // 0.
    m_debugAccess->isTriggerEnabled = call.response().playerDebuggerTtl != -1;
    DevicePrefsUtility(app().preferences()).SetBool(kHasEnabledDebugger, m_debugAccess->isTriggerEnabled);
  }

 private:
  Injected<GameSettings> m_gameSettings{this};
  Injected<DebugAccess> m_debugAccess{this};
};

/// A permission once granted stays in the save, and comes back on every device that loads it.
class CheckLiveDebuggerLoadingOperation final : public LoadingOperation {
 public:
  explicit CheckLiveDebuggerLoadingOperation(Container& container)
      : LoadingOperation(container,
                         WithFixedFailure("check_debug", "Lighting sixteen candles", "Checking Live Debugger Failed",
                                          "Checking Live Debugger Failed")) {}

  Routine Load(LoadingArguments& /*args*/) override {
    DevicePrefsUtility device(app().preferences());
    // Either copy is enough. If the device flag was just set to false but the save holds true,
    // both end up true; both are false only when neither was set. This needs the device flag to be
    // written by the permission step first.
    const bool granted = m_prefsManager->Get(kHasEnabledDebugger, false) || device.GetBool(kHasEnabledDebugger);
    m_prefsManager->Set(kHasEnabledDebugger, granted);
    device.SetBool(kHasEnabledDebugger, granted);
    // Nothing is awaited here; this statement is what makes the function a coroutine, as its
    // return type needs.
    co_return;
  }

 private:
  Injected<PrefsManager> m_prefsManager{this};
};

// Hands the gathered debug settings to the panel and reports its openings to analytics.
class SetPasswordLoadingOperation final : public LoadingOperation {
 public:
  explicit SetPasswordLoadingOperation(Container& container)
      : LoadingOperation(container, Keyed("set_password", "Breaking the backboard", "Initialization Failed",
                                          "Initialization Failed")) {}

  Routine Load(LoadingArguments& /*args*/) override {
    // The day on the device, where the makers are.
    const CivilTime today = ToCivil(ToDeviceLocal(app().clock().UtcNow()));
    // A development build keeps the panel's own code.
    m_debugAccess->entryCode =
        m_gameSettings->developmentBuild
            ? m_gameSettings->debugDevelopmentEntryCode
            : m_settingsReader->Get("debug_entry_code", Format("{0:00}{1:00}", today.day, today.month));
    DebugPanel& panel = app().debugPanel();
    // Uses isTriggerEnabled as the permission step left it, so that step has to come first.
    panel.SetTrigger(m_debugAccess->isTriggerEnabled, m_debugAccess->entryCode);
    // Analytics may not be registered, in which case the panel works without reports.
    if (auto* analytics = app().container().TryResolve<AnalyticsExtensions>()) {
      // A panel that is already open causes no change event, so its opening is reported here once.
      if (panel.isOpen()) analytics->SendUserAuthenticationEvent();
      // The subscription is stored in DebugAccess and not in the step, so it lasts after the step
      // is gone. The callback holds a plain pointer, which needs the analytics object to live as
      // long as the subscription.
      m_debugAccess->reporting = panel.visibilityChanged().Subscribe([analytics](bool open) {
        if (open) analytics->SendUserAuthenticationEvent();
      });
    }
    co_return;
  }

 private:
  Injected<DebugAccess> m_debugAccess{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<GameSettings> m_gameSettings{this};
};

}  // namespace

// The permission step writes the flag that the live debugger step merges, and the panel is set up
// after both.
void AddCheckSteps(LoadingOperationFactory& factory) {
  factory.Add<CheckingServerMaintenanceLoadingOperation, CheckUpdateRequirementLoadingOperation,
              CheckClearCacheLoadingOperation, CheckDebugEnabledLoadingOperation, CheckLiveDebuggerLoadingOperation,
              SetPasswordLoadingOperation>();
}

}  // namespace qf::game
