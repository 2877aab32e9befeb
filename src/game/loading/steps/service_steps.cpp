/*
 * Supplies the loading steps that prepare the settings, the online services, the social sign-in,
 * the offerwall, the ads and the friends count, and the one that opens the init scene. Each step
 * does its work in the coroutine `Load`, on services from the container. The steps do not call one
 * another: the settings step passes its result on through the loading arguments, and the sign-in
 * leaves a save conflict in the container. The classes are private to this file, and
 * `AddServiceSteps` hands them to the factory.
 */
#include "base/log.h"
#include "engine/application.h"
#include "engine/net/http_client.h"
#include "engine/scene/scenes.h"
#include "game/loading/social_manager.h"
#include "game/loading/steps/archive_download.h"
#include "game/loading/steps/steps.h"
#include "game/loading/word_lists.h"
#include "game/model/active_content.h"
#include "game/model/scene_names.h"
#include "game/save/saved_game_data.h"
#include "game/services/ab_group_manager.h"
#include "game/services/device_prefs.h"
#include "game/services/game_settings.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_storage.h"
#include "game/services/start_up_hooks.h"
#include "veltrane/sdk.h"
#include "vendors/online_services.h"

namespace qf::game {
namespace {

// Settles which file each of two end points names. An address carries `kABGroupMark` where the
// group's suffix belongs: with the suffix "_b", "texts" + mark + ".json" becomes "texts_b.json",
// and with an empty one "texts.json".
class LoadSettingsLoadingOperation final : public LoadingOperation {
 public:
  explicit LoadSettingsLoadingOperation(Container& container)
      : LoadingOperation(container,
                         Keyed("load_settings", "Loading settings", "Failed to load settings",
                               "There was an error loading settings. Please try again. If the error persists, "
                               "contact support.")) {}

  Routine Load(LoadingArguments& args) override {
    co_await m_settingsStorage->Initialize();
    for (const char* key : {"localization_end_point", "plot_points_end_point"}) {
      // Read afresh for each key, since a refusal clears it: if the localization file has no
      // variant, the plot points are still probed for theirs.
      std::string suffix = m_abGroupManager->GetABGroupFileSuffix();
      if (!suffix.empty()) {
        // HEAD brings the status without the file's body. A 404 gives 404 / 100 = 4 and drops the
        // suffix, while a 503 gives 5 and keeps it.
        const auto probe = Send("HEAD", ReplaceAll(args.GetString(key), kABGroupMark, suffix));
        co_await probe;
        // Only a refusal says that there is no variant: one that nobody answered would have the player's
        // experiment lose its texts for the run, though the download that follows may well reach them.
        if (probe->status() / 100 == 4) suffix.clear();
      }
      // Done with an empty suffix too, because the mark itself must go from the address before it
      // is used for a download.
      args.SetString(key, ReplaceAll(args.GetString(key), kABGroupMark, suffix));
    }
    // This names the player's group even where that group's file was refused and the common one is
    // used.
    m_crashReporter->SetCustomKey("ab_group", m_abGroupManager->GetABGroup());
  }

 private:
  Injected<ISettingsDataStorage> m_settingsStorage{this};
  Injected<ABGroupManager> m_abGroupManager{this};
  Injected<vendors::ICrashReporter> m_crashReporter{this};
};

class InitializeVessaServiceLoadingOperation final : public LoadingOperation {
 public:
  explicit InitializeVessaServiceLoadingOperation(Container& container)
      : LoadingOperation(container, WithFixedFailure("check_debug_enabled", "Checking permissions", "Failed to start",
                                                     "The online services did not start. Please try again.")) {}

  Routine Load(LoadingArguments& /*args*/) override {
    // Awaited first, so that data collection starts on services that have finished initializing in
    // the chosen environment.
    co_await m_onlineServices->Initialize(m_gameSettings->developmentBuild ? "development" : "production");
    m_onlineServices->StartDataCollection(DevicePrefsUtility(app().preferences()).GetPlayerUniqueIdentifier());
  }

 private:
  Injected<vendors::IOnlineServices> m_onlineServices{this};
  Injected<GameSettings> m_gameSettings{this};
};

/// Succeeds whatever happens: playing without the platform's account is normal.
class SocialAuthenticationLoadingOperation final : public LoadingOperation {
 public:
  explicit SocialAuthenticationLoadingOperation(Container& container)
      : LoadingOperation(container, Keyed("social_authentication", "Running with D, M, and C",
                                          "Social authentication failed", "Social authentication failed")) {
    // The step ends when `SignIn` calls one of its two callbacks, however long that takes, so it
    // is exempt from the time limit.
    m_traits.hasTimeout = false;
  }

  Routine Load(LoadingArguments& /*args*/) override {
    // Empty until an answer comes, then true or false. The callbacks share its ownership, so one
    // that comes after this routine is gone still writes to live memory.
    const auto signedIn = std::make_shared<std::optional<bool>>();
    m_social->SignIn([signedIn] { *signedIn = true; }, [signedIn] { *signedIn = false; }, /*silent=*/true);
    co_await Until([signedIn] { return signedIn->has_value(); });
    // The first star reaches the optional, the second its answer; testing the optional alone would
    // take a refusal for a success.
    if (!**signedIn) {
      LogInfo("[SocialAuthenticationLoadingOperation]: FAILED");
      co_return;
    }
    // The account's id opens the player's save, so it stays out of the log.
    const auto platform = m_social->MediaPlatform();
    LogInfo("[SocialAuthenticationLoadingOperation]: SUCCESS. Username = {0}, Media Platform = {1}",
            m_social->GetUsername(), static_cast<int>(platform));

    const std::string id = m_social->GetID();
    const std::string proof = m_social->GetProof();
    const auto call = m_sdk->socialMedias().Connect(m_lifetime, id, platform, proof);
    co_await call;
    if (call.succeeded()) co_return;
    // A reference into the container, so the conflict outlives this step. A failure that is no
    // conflict empties it, even of an earlier one, and is only logged.
    auto& conflict = container().Resolve<PostponedSaveConflict>().conflict;
    conflict = SaveConflict::OfSignIn(call.error().message, id, proof, platform);
    if (!conflict) LogError("[OnSocialMediaConnectFailure]: {0}", call.error().message);
  }

 private:
  Injected<BaseSocialManager> m_social{this};
};

class OfferwallLoadingOperation final : public LoadingOperation {
 public:
  explicit OfferwallLoadingOperation(Container& container)
      : LoadingOperation(container, Keyed("offerwall", "Loading offerwall service", "Failed to load offerwall service",
                                          "There was an error loading the Offerwall service. Please try again. If the "
                                          "error persists, contact the support.")) {}

  Routine Load(LoadingArguments& /*args*/) override {
    // The manager is optional: without one the step does nothing and still succeeds.
    if (m_offerwallManager) m_offerwallManager->Init();
    // With nothing to await, this statement is what makes `Load` a coroutine, which can then
    // return a `Routine`.
    co_return;
  }

 private:
  Injected<IOfferwallManager> m_offerwallManager{this};
};

class AdvertiseLoadingOperation final : public LoadingOperation {
 public:
  explicit AdvertiseLoadingOperation(Container& container)
      : LoadingOperation(container, Keyed("advertise", "Loading advertisement service", "Failed to load ads service",
                                          "There was an error loading the advertisement service. Please try again. If "
                                          "the error persists, contact the support.")) {}

  Routine Load(LoadingArguments& /*args*/) override {
    // Optional like the offerwall's manager, and `Init` is not awaited, so the step does not wait
    // for ads to be ready.
    if (m_advertiseManager) m_advertiseManager->Init();
    co_return;
  }

 private:
  Injected<IAdvertiseStartUp> m_advertiseManager{this};
};

class CoolKidsListLoadingOperation final : public LoadingOperation {
 public:
  explicit CoolKidsListLoadingOperation(Container& container)
      : LoadingOperation(container,
                         WithFixedFailure("cool_kids_list", "Eating breakfast at the club",
                                          "Checking Friends Amount Failed", "Checking Friends Amount Failed")) {}

  // Older saves kept the count of friends among their preferences.
  Routine Load(LoadingArguments& /*args*/) override {
    FetchWordLists(container(), m_lifetime);
    const auto carried = m_prefsManager->Get<std::int64_t>(Format("total_friends_{0}", MAIN_GAME_CONTENT_ID), 0);
    // Only the shortfall is added: with 12 carried and 5 counted, 7 are added. The old preference
    // is not deleted, and this comparison keeps a later run from adding it again, as 12 is not
    // below 12.
    if (m_friends && m_friends->TotalFriends() < carried)
      m_friends->AddFriendsStageAmount(carried - m_friends->TotalFriends());
    co_return;
  }

 private:
  Injected<PrefsManager> m_prefsManager{this};
  Injected<IFriendsCount> m_friends{this};
};

class LoadGameSceneLoadingOperation final : public LoadingOperation {
 public:
  explicit LoadGameSceneLoadingOperation(Container& container)
      : LoadingOperation(container,
                         Keyed("load_game_scene", "Loading game", "Failed to load game",
                               "There was an error loading the game. Please try again. If the error persists, "
                               "contact the support.")) {}

  Routine Load(LoadingArguments& /*args*/) override {
    co_await Seconds(0.1);
    // The scene is requested, not awaited, so the step finishes right after asking for it.
    app().scenes().Load(kInitScene);
  }
};

}  // namespace

// A new step must be added to this list too, since its class cannot be named outside this file.
void AddServiceSteps(LoadingOperationFactory& factory) {
  factory.Add<LoadSettingsLoadingOperation, InitializeVessaServiceLoadingOperation,
              SocialAuthenticationLoadingOperation, OfferwallLoadingOperation, AdvertiseLoadingOperation,
              CoolKidsListLoadingOperation, LoadGameSceneLoadingOperation>();
}

}  // namespace qf::game
