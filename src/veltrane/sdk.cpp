/*
 * Builds the SDK: one HTTP layer, one set of controllers sharing it, and accessors that hand the
 * controllers out. Control also runs backwards, as the HTTP layer calls `CurrentSession` to learn
 * the player and API version that earlier answers left in the controllers. Call `UseEnvironment`
 * to choose the back end's address and name before sending requests that depend on them.
 */
#include "veltrane/sdk.h"

#include "veltrane/http/store_endpoint.h"
#include "veltrane/resources/attributes.h"
#include "veltrane/resources/events.h"
#include "veltrane/resources/guilds.h"
#include "veltrane/resources/language_filter.h"
#include "veltrane/resources/leaderboards.h"
#include "veltrane/resources/messages.h"
#include "veltrane/resources/persistence.h"
#include "veltrane/resources/players.h"
#include "veltrane/resources/purchases.h"
#include "veltrane/resources/regattas.h"
#include "veltrane/resources/service.h"
#include "veltrane/resources/social_medias.h"
#include "veltrane/resources/sync.h"

namespace qf::veltrane {

// Defined here so that the controllers' headers are needed by this file and not by users of the
// SDK's own header.
struct VeltraneSDK::Controllers {
  Controllers(VeltraneHttp& core, HttpClient& httpClient, const VeltraneSDKSettings& addresses)
      : http(core), client(httpClient), settings(addresses) {}

  // These three references come first because members are initialised in order of declaration and
  // the initialisers below read them. What they refer to must outlive this struct.
  VeltraneHttp& http;
  HttpClient& client;
  const VeltraneSDKSettings& settings;

  AttributesController attributes{http};
  PlayerPersistenceController playerPersistence{http};
  PlayerController player{http};
  PlayerAttributeController playerAttribute{http};
  SnapshotController snapshots{http};
  EventController events{http};
  EventPlayerController eventPlayers{http};
  ApiMatchController apiMatch{http};
  PurchasesController purchases{http};
  MessagesController messages{http};
  // Shares `player` with the accessor of that name, so a sync that brings a new player changes
  // what `VeltraneSDK::player()` reports. Declared after `player`, it is also destroyed before it.
  SyncController sync{http, player};
  TimeController time{http};
  LeaderboardsController leaderboards{http};
  DevicesController devices{http};
  SocialMediasController socialMedias{http};
  // Works on the plain client with its own address, as `debugUpload` does, and so is not given the
  // `VeltraneHttp` that the other controllers share.
  LanguageFilterController languageFilter{client, settings.spreadsheetUrl};
  GuildsController guilds{http};
  HealthCheckController healthCheck{http};
  RegattaController regattas{http};
  RegattaGuildController regattaGuilds{http};
  RegattaGroupController regattaGroups{http};
  StoreEndpoint debugUpload{client, settings.uploadUrl};
};

// `m_settings` must be declared before `m_http`, which reads `probeUrl` from it, and
// `m_controllers` after both. The lambda captures `this` and reads `m_controllers`, so it must not
// be called until construction is done. The captured pointer and the references in `Controllers`
// also tie everything to this object's address, so the SDK must stay where it was built.
VeltraneSDK::VeltraneSDK(Host host, VeltraneSDKSettings settings)
    : m_settings(std::move(settings)),
      m_http(host, m_settings.probeUrl, [this] { return CurrentSession(); }),
      m_controllers(std::make_unique<Controllers>(m_http, host.http, m_settings)) {}

// Has to stand in this file: destroying the `unique_ptr` needs the full definition of
// `Controllers`.
VeltraneSDK::~VeltraneSDK() = default;

// Sets the name and the address together so that they always describe the same environment. The
// kept player and API match are left untouched.
void VeltraneSDK::UseEnvironment(TypeAPIEnvironment environment) {
  m_http.apiEnvironment = NameOf(environment);
  m_http.baseUrl = m_settings.EndPoint(environment);
}

// Fills each part only if it is known, leaving the `Session` default otherwise. With a kept match
// of version 7 and no player, `apiVersion` becomes 7 and `playerId` stays at its default. Values
// are read anew on each call, so a fresh sign-in or match shows at once.
VeltraneHttp::Session VeltraneSDK::CurrentSession() const {
  VeltraneHttp::Session session;
  if (const auto& current = m_controllers->player.player()) session.playerId = current->playerId;
  if (const auto& match = m_controllers->apiMatch.apiVersion) session.apiVersion = match->version;
  return session;
}

// This and the accessors below return references into `m_controllers`, valid only while the SDK
// lives. A new controller needs a member in `Controllers` and an accessor here.
AttributesController& VeltraneSDK::attributes() { return m_controllers->attributes; }
PlayerPersistenceController& VeltraneSDK::playerPersistence() { return m_controllers->playerPersistence; }
PlayerController& VeltraneSDK::player() { return m_controllers->player; }
PlayerAttributeController& VeltraneSDK::playerAttribute() { return m_controllers->playerAttribute; }
SnapshotController& VeltraneSDK::snapshots() { return m_controllers->snapshots; }
EventController& VeltraneSDK::events() { return m_controllers->events; }
EventPlayerController& VeltraneSDK::eventPlayers() { return m_controllers->eventPlayers; }
ApiMatchController& VeltraneSDK::apiMatch() { return m_controllers->apiMatch; }
PurchasesController& VeltraneSDK::purchases() { return m_controllers->purchases; }
MessagesController& VeltraneSDK::messages() { return m_controllers->messages; }
SyncController& VeltraneSDK::sync() { return m_controllers->sync; }
TimeController& VeltraneSDK::time() { return m_controllers->time; }
LeaderboardsController& VeltraneSDK::leaderboards() { return m_controllers->leaderboards; }
DevicesController& VeltraneSDK::devices() { return m_controllers->devices; }
SocialMediasController& VeltraneSDK::socialMedias() { return m_controllers->socialMedias; }
LanguageFilterController& VeltraneSDK::languageFilter() { return m_controllers->languageFilter; }
GuildsController& VeltraneSDK::guilds() { return m_controllers->guilds; }
HealthCheckController& VeltraneSDK::healthCheck() { return m_controllers->healthCheck; }
RegattaController& VeltraneSDK::regattas() { return m_controllers->regattas; }
RegattaGuildController& VeltraneSDK::regattaGuilds() { return m_controllers->regattaGuilds; }
RegattaGroupController& VeltraneSDK::regattaGroups() { return m_controllers->regattaGroups; }
StoreEndpoint& VeltraneSDK::debugUpload() { return m_controllers->debugUpload; }

}  // namespace qf::veltrane
