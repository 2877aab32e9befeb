/*
 * Wipes, reloads or saves the player's data from the debug panel. The wiping buttons differ in
 * reach: Reset deletes the player on the server, then the timer trunk cooldowns, then the local
 * data, while ClearServer stops after the player. Both end by asking the application to quit. The
 * server calls answer through callbacks, so the later steps live inside the success handlers of
 * the earlier ones.
 */
#include "base/log.h"
#include "engine/application.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"
#include "game/save/player_attribute_service.h"
#include "game/save/player_manager.h"
#include "game/save/save_game_listener.h"
#include "game/services/cache/cache_manager.h"
#include "veltrane/resources/social_medias.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

/// Every timer trunk's cooldown at once.
constexpr std::string_view kEveryTimerTrunk = "*";

struct GameDataOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void Reset();
  void ClearLocal();
  void ClearServer();
  void ClearSocialIDs();
};

using Row = OptionRow<GameDataOptions>;
constexpr Row kRows[] = {
    {"Reset", [](GameDataOptions& g) { g.Reset(); }},
    {"Reload", [](GameDataOptions& g) { g.game.Reload(); }},
    {"ClearCache",
     [](GameDataOptions& g) {
       // The empty path stands for the whole cache, where the events group names a single folder.
       if (!g.game.scene().Resolve<CacheManager>().TryClearDirectory(""))
         LogWarning("[DebugOptions] The cache was empty");
       g.game.HidePanel();
     }},
    {"SkipTutorial",
     [](GameDataOptions& g) {
       g.game.HideTutorialPointer();
       g.game.HidePanel();
     }},
    {"ClearServer", [](GameDataOptions& g) { g.ClearServer(); }},
    {"ClearSocialIDs", [](GameDataOptions& g) { g.ClearSocialIDs(); }},
    {"SavePersistence", [](GameDataOptions& g) { g.game.scene().Resolve<SaveGameListener>().ForceSyncSaveProgress(); }},
};

// Each step starts only when the one before it succeeds. If either server call fails, ClearLocal
// is not reached, so the local data stays and the application keeps running.
void GameDataOptions::Reset() {
  Container& scene = game.scene();
  game.HidePanel();
  Application& application = game.app();
  scene.Resolve<PlayerManager>().DeletePlayer(
      [this, &application] {
        application.container().Resolve<PlayerAttributeService>().DeleteTimerTrunkAttribute(
            std::string(kEveryTimerTrunk), [this] { ClearLocal(); }, [](const veltrane::VeltraneError&) {});
      },
      [](const veltrane::VeltraneError&) {});
}

// Runs as the last step of Reset. The order is wipe, seal, quit: sealing after the quit request
// would leave room for the scene's closing writes.
void GameDataOptions::ClearLocal() {
  Application& application = game.app();
  // Keeps the A/B group and its override.
  application.container().Resolve<PlayerManager>().ClearLocalPersistence();
  // What the scene writes as it shuts down belongs to the account just wiped.
  application.preferences().Seal();
  application.RequestQuit();
}

// Leaves the local persistence in place, unlike Reset, and quits only once the player has been
// deleted.
void GameDataOptions::ClearServer() {
  Container& scene = game.scene();
  game.HidePanel();
  Application& application = game.app();
  scene.Resolve<PlayerManager>().DeletePlayer([&application] { application.RequestQuit(); },
                                              [](const veltrane::VeltraneError&) {});
}

// Fetches the player's linked media, then sends a separate Disconnect for each. One failure is
// logged and does not stop the others; an empty list sends nothing.
void GameDataOptions::ClearSocialIDs() {
  auto& medias = game.app().container().Resolve<veltrane::VeltraneSDK>().socialMedias();
  Lifetime& requests = game.requests();
  medias.GetPlayerMedias(requests)
      .OnSuccess([&requests, &medias](const veltrane::api::GetPlayerSocialMedias::Response& response) {
        for (const auto& media : response.medias) {
          medias.Disconnect(requests, media.id, media.platform).OnFailure([](const veltrane::VeltraneError& error) {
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

}  // namespace

const OptionGroupKind& GameDataGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Game Data");
  return kKind;
}

}  // namespace qf::game
