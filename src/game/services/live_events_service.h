#pragma once

#include <set>

#include "base/signal.h"
#include "engine/inject/injected.h"
#include "game/model/downloaded_content.h"
#include "veltrane/resources/events.h"

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

class CacheManager;
class PrefsManager;
class ServerClock;

enum class EventState { None, IsHappening, IsOver, IsWaiting };

/// The editions of the live events, each held once.
class EventCollection {
 public:
  [[nodiscard]] static EventState GetState(const veltrane::Event& event, Millis now);

  [[nodiscard]] const std::vector<veltrane::Event>& All() const { return m_all; }
  /// A content keeps its entry after its last edition has gone.
  [[nodiscard]] const OrderedMap<std::string, std::set<int>>& EventEditionsByContentId() const { return m_editions; }
  [[nodiscard]] const veltrane::Event* Find(int edition) const;
  [[nodiscard]] bool Contains(int edition) const { return Find(edition) != nullptr; }

  /// At the front.
  void Add(const veltrane::Event& event);
  void Remove(int edition);
  /// Earliest first.
  void SortEventsList();

 private:
  std::vector<veltrane::Event> m_all;
  OrderedMap<std::string, std::set<int>> m_editions;
};

/// Which live events there are, which of them can be played, and which the player has joined. Two exist on the device
/// alone: the starter event that everybody is given once, and the testers' debug event.
class OrvikPlayerEventsService final : public Injectable, public ILiveEventSchedule {
 public:
  static constexpr int kDebugEdition = 0;
  static constexpr int kStarterEdition = std::numeric_limits<int>::max();

  explicit OrvikPlayerEventsService(Container& container);

  [[nodiscard]] const EventCollection& Events() const { return m_events; }
  [[nodiscard]] const std::vector<veltrane::Event>& PlayableEvents() const { return m_playableEvents; }
  /// The joined editions, first joined first. They are read from the running content's save each time, so that
  /// neither a new list of events nor a restored save can leave them stale.
  [[nodiscard]] std::vector<int> PlayerEventEditions() const;

  void SetEvents(const std::vector<veltrane::Event>& events);
  void RefreshPlayableEvents() override;
  /// An event that is over stays playable for those who joined it, so that they can collect.
  [[nodiscard]] bool ValidateEvent(const veltrane::Event& event) const;
  [[nodiscard]] std::vector<Edition> PlayableEditions() const override;

  /// The first joined edition of that content; for the main game, of any.
  [[nodiscard]] const veltrane::Event* GetCurrentEventEdition(std::string_view contentId) const;
  /// -1 when none is joined.
  [[nodiscard]] int GetCurrentEventEditionNumber() const;
  [[nodiscard]] const veltrane::Event* GetEventByEdition(int edition) const { return m_events.Find(edition); }

  void StartEvent(const veltrane::Event& event) { Join(event.id); }
  /// Forgets an edition whose rewards are collected.
  void FinishEvent(veltrane::Event event);

  void StartStarterEvent(const std::string& contentId, float hours);
  [[nodiscard]] bool IsStarterEvent(std::string_view contentId) const;
  /// 1 while the starter event runs, else 0.
  [[nodiscard]] int GetStarterEventState() const;
  [[nodiscard]] bool HasStarterEventHappening() const { return GetStarterEventState() == 1; }
  void FinishStarterEvent();

  // For the save, which syncs each edition's progress and deletes its records at the end.
  [[nodiscard]] const Signal<const veltrane::Event&>& editionListed() const { return m_editionListed; }
  [[nodiscard]] const Signal<const veltrane::Event&>& editionFinished() const { return m_editionFinished; }

 private:
  void SetPlayerEvents(std::weak_ptr<PrefsManager> prefs);
  void Join(int edition);
  void Store(const std::vector<int>& editions);
  [[nodiscard]] veltrane::Event StoredEvent(std::string_view kind, int edition) const;

  EventCollection m_events;
  std::vector<veltrane::Event> m_playableEvents;
  std::weak_ptr<PrefsManager> m_prefsManager;
  Injected<CacheManager> m_cacheManager{this};
  Injected<DownloadedContent> m_downloaded{this};
  Injected<ServerClock> m_serverClock{this};
  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Lifetime m_lifetime;
  Signal<const veltrane::Event&> m_editionListed;
  Signal<const veltrane::Event&> m_editionFinished;
};

}  // namespace qf::game
