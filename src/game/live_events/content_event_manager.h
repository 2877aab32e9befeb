#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "veltrane/resources/events.h"

namespace qf::cranwork {
class Content;
class IEventManager;
}  // namespace qf::cranwork

namespace qf::game {

struct ActiveContent;
struct DownloadedContent;
class EventDataPoll;
class OrvikPlayerEventsService;
class PrefsManager;
class ServerClock;
class SettingsManager;

class EventBalloonData;

/// The rewards of an edition have been collected.
/// Sent by the event screen.
struct OnClaimRewardsEventSignal {
  veltrane::Event event;
};

/// Brings live events into the main game, from the stage that unlocks them: it asks the back end for the current
/// editions every "time_to_check_for_new_events" seconds, keeps each event's data downloaded and loaded, shows a
/// balloon for each playable event (up to "total_events_available") and starts the starter event when that stage is
/// first reached. Inside an event it shows the one balloon that leads back.
class ContentEventManager final : public Component {
 public:
  void Describe(Fields& f) override;

  /// Hidden while a fight ends or a generator has its moment.
  void SetBalloonContainerActive(bool active);
  /// The first shown balloon of that edition; none for -1.
  [[nodiscard]] EventBalloonData* TryGetBalloonByEventId(std::optional<int> edition) const;
  [[nodiscard]] const std::vector<EventBalloonData*>& balloons() const { return m_balloons; }
  [[nodiscard]] bool isFeatureUnlocked() const { return m_isFeatureUnlocked; }
  /// A poll, with its downloads, is under way.
  [[nodiscard]] bool isCheckingServer() const { return m_isCheckingServer; }
  /// The next poll comes after a full interval.
  void RefreshTimerToCheckServer();
  /// Polls now, or as soon as the poll under way has ended: two never overlap.
  void CheckServerNow();
  /// Ends the debug event and the starter event now, for testers: their over screen and collect follow.
  void CompleteLocalEvents();
  /// Queues the lesson that points at the starter event's balloon, when "starter_event_tutorial_enabled" is on and the
  /// save does not hold it as done.
  void TryInitStarterEventTutorial();

 private:
  void OnCreated() override;
  void OnStart() override;
  void OnEnabled() override;
  void OnFrame() override;

  Routine Poll();
  void StartStarterEventOnItsStage();
  void RebuildBalloons();
  EventBalloonData& TakeBalloon();
  void FreeBalloon(EventBalloonData& balloon);
  void OnRewardsClaimed(const veltrane::Event& event);

  TemplateRef m_balloonTemplate;
  Handle<Node> m_balloonContainer;
  std::vector<EventBalloonData*> m_balloons;
  std::vector<EventBalloonData*> m_freeBalloons;
  int m_maxEventsSupported = 1;
  /// An over event is collected through the event screen alone: without one, it gets no balloon.
  bool m_canCollect = false;

  bool m_isFeatureUnlocked = false;
  float m_serverVerificationTime = 240;
  float m_serverVerificationTimeRemaining = 240;
  double m_startupTime = 0;
  bool m_isCheckingServer = false;
  bool m_checkAgain = false;

  std::shared_ptr<EventDataPoll> m_poll;

  Injected<ActiveContent> m_activeContent{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<DownloadedContent> m_downloaded{this};
  Injected<OrvikPlayerEventsService> m_eventsService{this};
  Injected<PrefsManager> m_prefs{this};
  Injected<ServerClock> m_serverClock{this};
  Injected<SettingsManager> m_settingsReader{this};
};

}  // namespace qf::game
