#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/lifetime.h"
#include "base/time.h"
#include "cranwork/runtime/json_serializer.h"
#include "veltrane/resources/player_records.h"

namespace qf {
class Container;
}

namespace qf::cranwork {
class DependencyContainer;
}

namespace qf::veltrane {
struct Event;
}

namespace qf::game {

class AnalyticsFiles;
class PlayerPersistenceManager;
class QuillfensJsonSerializer;
class ServerClock;

/// A number that goes to the back end with every sync.
class ISyncedPlayerAttribute {
 public:
  virtual ~ISyncedPlayerAttribute() = default;
  /// With its present value; none when there is nothing to report.
  [[nodiscard]] virtual std::optional<veltrane::AttributeItem> GetAttributeItem() = 0;
};

enum class SaveRequestStatus { NONE, SUCCEEDED, FAILED, REQUESTING };

/// The save's one owner for a start: it takes each write pass from the records that it wrote to the sync. What a pass
/// wrote becomes pending in `PlayerPersistenceManager`, and goes out with the first pass of a start and then once in
/// each interval. Each pass also writes the calls that the analytics files keep, so that those are never ahead of the
/// save. When an edition of a live event is finished, it writes a pass and stops writing the edition's records before
/// they are deleted. The serializer and the manager only answer it. One for each start, bound in the containers of the
/// framework and "Game".
class SaveGameListener {
 public:
  static constexpr const char* TIME_INTERVAL_KEY = "time_interval_to_save";
  static constexpr int TIME_INTERVAL_DEFAULT_VALUE = 60;

  /// `serializer` is that of this start.
  SaveGameListener(cranwork::DependencyContainer& framework, Container& application,
                   QuillfensJsonSerializer& serializer);

  /// Takes the place of a source that reports the same name.
  void AddSyncedAttribute(std::shared_ptr<ISyncedPlayerAttribute> source);
  void RemoveSyncedAttribute(const ISyncedPlayerAttribute& source);

  /// Runs a write pass and syncs, for when the back end must hold the present state: one request, even when the
  /// pass finds a sync due. The callback runs only on success, and not after this start has ended.
  void ForceSyncSaveProgress(std::function<void()> onSuccess = {});
  /// Forgets what is pending.
  void ClearChanges();

  /// Its start is over: it hears of nothing more.
  void Cleanup() { m_lifetime.End(); }

  /// The device's date at the last sync.
  [[nodiscard]] Millis LastSaveTime() const { return m_lastSavedPersistenceTime; }
  [[nodiscard]] SaveRequestStatus RequestStatus() const {
    return m_requestsOut > 0 ? SaveRequestStatus::REQUESTING : m_lastOutcome;
  }
  /// In seconds.
  [[nodiscard]] int TimeIntervalToSave() const { return m_timeIntervalToSave; }
  /// How long ago the oldest change that the back end has not taken was made, as the last failed sync found it; 0
  /// after a success.
  [[nodiscard]] Millis CloudBehindBy() const {
    return m_lastOutcome == SaveRequestStatus::FAILED ? m_cloudBehindBy : 0;
  }

 private:
  void OnPassWritten(const cranwork::JsonSerializer::Written& written);
  void OnEditionFinished(const veltrane::Event& edition);
  void WriteNow();
  [[nodiscard]] bool IsSyncDue() const;
  void SyncSaveProgress(std::function<void()> onSuccess);
  [[nodiscard]] Millis OldestPendingChangeAge() const;

  cranwork::DependencyContainer& m_framework;
  QuillfensJsonSerializer& m_serializer;
  PlayerPersistenceManager& m_playerPersistenceManager;
  const Clock& m_clock;
  const ServerClock& m_serverClock;
  /// None where analytics are not installed.
  AnalyticsFiles* m_analyticsFiles;
  int m_timeIntervalToSave;
  std::vector<std::shared_ptr<ISyncedPlayerAttribute>> m_syncedPlayerAttributes;
  Millis m_lastSavedPersistenceTime;
  /// In real seconds, which the player cannot set back.
  std::optional<double> m_lastSyncAt;
  int m_requestsOut = 0;
  /// A forced sync is writing its pass.
  bool m_forcing = false;
  SaveRequestStatus m_lastOutcome = SaveRequestStatus::NONE;
  Millis m_cloudBehindBy = 0;
  Lifetime m_lifetime;
};

}  // namespace qf::game
