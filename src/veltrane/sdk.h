#pragma once

#include <memory>

#include "veltrane/http/settings.h"
#include "veltrane/http/veltrane_http.h"

namespace qf::veltrane {

class ApiMatchController;
class AttributesController;
class DevicesController;
class EventController;
class EventPlayerController;
class GuildsController;
class HealthCheckController;
class LanguageFilterController;
class LeaderboardsController;
class MessagesController;
class PlayerAttributeController;
class PlayerController;
class PlayerPersistenceController;
class PurchasesController;
class RegattaController;
class RegattaGroupController;
class RegattaGuildController;
class SnapshotController;
class SocialMediasController;
class StoreEndpoint;
class SyncController;
class TimeController;

/// The back-end client: one for each application, used from the main thread, and moved on by `HttpClient::Poll`.
/// Include the resource that you call; its header in veltrane/resources/ is named beside each controller.
///
///     sdk.player().UpdateNickname(m_lifetime, name).OnSuccess([this] { Hide(); });
class VeltraneSDK {
 public:
  VeltraneSDK(Host host, VeltraneSDKSettings settings);
  ~VeltraneSDK();

  [[nodiscard]] const VeltraneSDKSettings& settings() const { return m_settings; }
  [[nodiscard]] VeltraneHttp& http() { return m_http; }
  /// Sends later requests to that environment's end point, under its name.
  void UseEnvironment(TypeAPIEnvironment environment);

  [[nodiscard]] AttributesController& attributes();                // attributes.h
  [[nodiscard]] PlayerPersistenceController& playerPersistence();  // persistence.h
  [[nodiscard]] PlayerController& player();                        // players.h
  [[nodiscard]] PlayerAttributeController& playerAttribute();      // attributes.h
  [[nodiscard]] SnapshotController& snapshots();                   // persistence.h
  [[nodiscard]] EventController& events();                         // events.h
  [[nodiscard]] EventPlayerController& eventPlayers();             // events.h
  [[nodiscard]] ApiMatchController& apiMatch();                    // service.h
  [[nodiscard]] PurchasesController& purchases();                  // purchases.h
  [[nodiscard]] MessagesController& messages();                    // messages.h
  [[nodiscard]] SyncController& sync();                            // sync.h
  [[nodiscard]] TimeController& time();                            // service.h
  [[nodiscard]] LeaderboardsController& leaderboards();            // leaderboards.h
  [[nodiscard]] DevicesController& devices();                      // social_medias.h
  [[nodiscard]] SocialMediasController& socialMedias();            // social_medias.h
  [[nodiscard]] LanguageFilterController& languageFilter();        // language_filter.h
  [[nodiscard]] GuildsController& guilds();                        // guilds.h
  [[nodiscard]] HealthCheckController& healthCheck();              // service.h
  [[nodiscard]] RegattaController& regattas();                     // regattas.h
  [[nodiscard]] RegattaGuildController& regattaGuilds();           // regattas.h
  [[nodiscard]] RegattaGroupController& regattaGroups();           // regattas.h

  [[nodiscard]] StoreEndpoint& debugUpload();  // veltrane/http/store_endpoint.h

 private:
  struct Controllers;

  [[nodiscard]] VeltraneHttp::Session CurrentSession() const;

  VeltraneSDKSettings m_settings;
  VeltraneHttp m_http;
  std::unique_ptr<Controllers> m_controllers;
};

}  // namespace qf::veltrane
