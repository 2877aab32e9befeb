/*
 * Links the writing of the local save to the cloud sync. Each finished pass arrives in
 * OnPassWritten(), which hands its changes to the persistence manager and starts a sync if one is
 * due. A forced save runs a pass itself and then syncs regardless of the interval. The end of an
 * edition writes a pass, stops further writes under its prefix and then has its files deleted.
 * Callbacks run through the lifetime, so none arrives after Cleanup().
 */
#include "game/save/save_game_listener.h"

#include <algorithm>
#include <utility>

#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "engine/application.h"
#include "game/save/player_persistence_manager.h"
#include "game/save/quillfens_serializer.h"
#include "game/save/save_files.h"
#include "game/services/analytics/module.h"
#include "game/services/live_events_service.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"

namespace qf::game {

// Members are initialized in the order of their declaration, so the clock and the interval must
// stay declared above the last save time, which is computed from them. With an interval of 60 that
// time begins 61 seconds in the past.
SaveGameListener::SaveGameListener(cranwork::DependencyContainer& framework, Container& application,
                                   QuillfensJsonSerializer& serializer)
    : m_framework(framework),
      m_serializer(serializer),
      m_playerPersistenceManager(application.Resolve<PlayerPersistenceManager>()),
      m_clock(application.app().clock()),
      m_serverClock(application.Resolve<ServerClock>()),
      m_analyticsFiles(application.TryResolve<AnalyticsFiles>()),
      m_timeIntervalToSave(application.Resolve<SettingsManager>().Get(TIME_INTERVAL_KEY, TIME_INTERVAL_DEFAULT_VALUE)),
      m_lastSavedPersistenceTime(m_clock.UtcNow() - kSecond * m_timeIntervalToSave - kSecond) {
  m_lifetime += serializer.passWritten().Subscribe([this](const auto& written) { OnPassWritten(written); });
  m_lifetime += application.Resolve<OrvikPlayerEventsService>().editionFinished().Subscribe(
      [this](const auto& edition) { OnEditionFinished(edition); });
}

void SaveGameListener::AddSyncedAttribute(std::shared_ptr<ISyncedPlayerAttribute> source) {
  // Names can be compared only while both sources have something to report; a source without an
  // item at this moment neither replaces another nor is replaced.
  if (const auto item = source->GetAttributeItem()) {
    std::erase_if(m_syncedPlayerAttributes, [&](const auto& other) {
      const auto otherItem = other->GetAttributeItem();
      return otherItem && otherItem->name == item->name;
    });
  }
  m_syncedPlayerAttributes.push_back(std::move(source));
}

void SaveGameListener::RemoveSyncedAttribute(const ISyncedPlayerAttribute& source) {
  // Matches by address, not by name. The list may hold the last owner of the source, so a caller
  // without its own pointer must not use the reference afterwards.
  std::erase_if(m_syncedPlayerAttributes, [&](const auto& other) { return other.get() == &source; });
}

void SaveGameListener::ForceSyncSaveProgress(std::function<void()> onSuccess) {
  // The pass that it writes syncs through it alone: a sync of its own would take what the pass wrote, and this one
  // would follow it with nothing.
  const bool wasForcing = std::exchange(m_forcing, true);
  const bool written = RunContained([this] { WriteNow(); });
  // The earlier value is put back instead of false, so that a forced save nested in another does
  // not clear the flag for the outer one.
  m_forcing = wasForcing;
  // Without a pass on the disk nothing is sent, and the callback is dropped.
  if (written) {
    SyncSaveProgress(std::move(onSuccess));
  } else {
    m_lastOutcome = SaveRequestStatus::FAILED;
  }
}

void SaveGameListener::ClearChanges() { m_playerPersistenceManager.ClearChanges(); }

void SaveGameListener::OnPassWritten(const cranwork::JsonSerializer::Written& written) {
  std::vector<veltrane::PersistenceItem> changes;
  for (const auto& [savedId, text] : written.texts) changes.push_back({savedId, text});
  for (const std::string& savedId : written.deletedIds) changes.push_back({.key = savedId, .deleted = true});
  // The changes must be pending before the sync below starts, or it would go out without them.
  m_playerPersistenceManager.AddChanges(changes);
  if (m_analyticsFiles) m_analyticsFiles->Flush();

  if (!m_forcing && IsSyncDue()) SyncSaveProgress(nullptr);
}

// The rewards that end an edition must be on the disk before its records can go. A pass that fails leaves the
// records to be written, and the deletion goes on.
void SaveGameListener::OnEditionFinished(const veltrane::Event& edition) {
  RunContained([&] {
    WriteNow();
    // This prefix equals the one GetEventSavedDataID() puts before the edition's ids, which is
    // what makes the serializer recognize them.
    m_serializer.StopWriting(EditionPrefix(edition.content, edition.id));
  });
  m_playerPersistenceManager.DeleteEventPersistenceFiles(edition.content, edition.id);
}

void SaveGameListener::WriteNow() { m_framework.Resolve<cranwork::ISavedDataManager>().SerializeSavedData(); }

bool SaveGameListener::IsSyncDue() const {
  if (m_requestsOut > 0 || m_playerPersistenceManager.areSyncsHeld()) return false;
  // The first pass of a start is due at once. After that, with an interval of 60 and a sync at
  // second 100, a pass at 160 is still too early and one just after it is due.
  return !m_lastSyncAt || m_clock.RealSeconds() > *m_lastSyncAt + m_timeIntervalToSave;
}

void SaveGameListener::SyncSaveProgress(std::function<void()> onSuccess) {
  // Both times are taken at sending, not at the answer, so a failed sync also waits a full
  // interval before a pass repeats it.
  m_lastSavedPersistenceTime = m_clock.UtcNow();
  m_lastSyncAt = m_clock.RealSeconds();
  std::vector<veltrane::AttributeItem> attributes;
  for (const auto& source : m_syncedPlayerAttributes) {
    if (auto item = source->GetAttributeItem()) attributes.push_back(std::move(*item));
  }

  const auto finish = [this](SaveRequestStatus outcome) {
    --m_requestsOut;
    m_lastOutcome = outcome;
  };
  // A counter and not a flag, since a forced sync can go out while another is still unanswered. It
  // rises before the call so that an immediate answer finds it already counted.
  ++m_requestsOut;
  m_playerPersistenceManager.SyncSaveProgress(std::move(attributes),
                                              m_lifetime.Guard([finish, onSuccess = std::move(onSuccess)] {
                                                finish(SaveRequestStatus::SUCCEEDED);
                                                if (onSuccess) onSuccess();
                                              }),
                                              m_lifetime.Guard([this, finish](const veltrane::VeltraneError&) {
                                                finish(SaveRequestStatus::FAILED);
                                                m_cloudBehindBy = OldestPendingChangeAge();
                                              }));
}

Millis SaveGameListener::OldestPendingChangeAge() const {
  const Millis now = m_serverClock.CurrentServerTime();
  // Taking the smaller of the two keeps the age from going negative. At 1000 an oldest change of
  // 400 gives 600, while one of 1200, or none at all, gives 0.
  return now - std::min(now, m_playerPersistenceManager.OldestPendingChange().value_or(now));
}

}  // namespace qf::game
