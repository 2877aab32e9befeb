#pragma once

#include <vector>

#include "engine/inject/injected.h"
#include "engine/scene/routine.h"
#include "veltrane/resources/events.h"

namespace qf::cranwork {
class EventContentService;
class IEventManager;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

struct ActiveContent;
class AnalyticsExtensions;
class ContentResourcesManager;
class IGameHost;
class LoadingArguments;
class OrvikPlayerEventsService;
struct GameSettings;

/// What a poll for live events does in the main game: it asks the back end for the editions, fetches their contents
/// as the loading does, and loads the playable events' records. `ContentEventManager` says when.
class EventDataPoll final : public Injectable {
 public:
  using Injectable::Injectable;

  /// Sets `answered` when the back end has listed the editions; their playable events are then loaded. A content
  /// that cannot be fetched is left out alone, and tried again at the next poll.
  Routine Run(const Lifetime& requests, bool& answered);
  /// Each event's content joins the static data, and its settings take the edition's duration.
  void LoadEventsData(const std::vector<veltrane::Event>& events);

 private:
  [[nodiscard]] LoadingArguments MountLoadingArguments() const;

  Injected<ActiveContent> m_activeContent{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<ContentResourcesManager> m_contentResources{this};
  Injected<cranwork::EventContentService> m_eventContentService{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::IStaticDataManager> m_staticData{this};
  Injected<GameSettings> m_gameSettings{this};
  Injected<IGameHost> m_host{this};
  Injected<OrvikPlayerEventsService> m_eventsService{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};
};

}  // namespace qf::game
