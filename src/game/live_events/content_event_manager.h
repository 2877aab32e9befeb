#pragma once

#include "engine/scene/component.h"
#include "veltrane/resources/events.h"

namespace qf::cranwork {
class Content;
class EventContentService;
class IEventManager;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

struct ActiveContent;
struct DownloadedContent;
class AnalyticsExtensions;
class IGameHost;
class LoadingArguments;
class OrvikPlayerEventsService;
class SettingsManager;
struct GameSettings;

/// The rewards of an edition have been collected. Nothing sends it before the event reward screen is built.
struct OnClaimRewardsEventSignal {
  veltrane::Event event;
};

/// Brings live events into the main game, from the stage that unlocks them: it asks the back end for the current
/// editions every "time_to_check_for_new_events" seconds, keeps each event's data downloaded and loaded, and starts
/// the starter event when that stage is first reached. Inside an event it does nothing.
class ContentEventManager final : public Component {
 public:
  [[nodiscard]] bool isFeatureUnlocked() const { return m_isFeatureUnlocked; }
  /// A poll, with its downloads, is under way.
  [[nodiscard]] bool isCheckingServer() const { return m_isCheckingServer; }
  /// The next poll comes after a full interval.
  void RefreshTimerToCheckServer();
  /// Polls now, or as soon as the poll under way has ended: two never overlap.
  void CheckServerNow();

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;

  [[nodiscard]] LoadingArguments MountLoadingArguments() const;
  Routine Poll();
  /// Each event's content joins the static data, and its settings take the edition's duration.
  void LoadEventsData(const std::vector<veltrane::Event>& events);
  void StartStarterEventOnItsStage();

  bool m_isFeatureUnlocked = false;
  float m_serverVerificationTime = 240;
  float m_serverVerificationTimeRemaining = 240;
  double m_startupTime = 0;
  bool m_isCheckingServer = false;
  bool m_checkAgain = false;

  Injected<ActiveContent> m_activeContent{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::EventContentService> m_eventContentService{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<DownloadedContent> m_downloaded{this};
  Injected<cranwork::IStaticDataManager> m_staticData{this};
  Injected<GameSettings> m_gameSettings{this};
  Injected<IGameHost> m_host{this};
  Injected<OrvikPlayerEventsService> m_eventsService{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};
};

}  // namespace qf::game
