#include "game/save/save_game_listener.h"

#include <algorithm>

#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "engine/application.h"
#include "game/model/game_events.h"
#include "game/save/player_persistence_manager.h"
#include "game/save/quillfens_serializer.h"
#include "game/save/save_files.h"
#include "game/services/analytics/module.h"
#include "game/services/server_clock.h"
#include "game/services/settings_manager.h"

namespace qf::game {

SaveGameListener::SaveGameListener(cranwork::DependencyContainer& framework, Container& application)
    : m_framework(framework),
      m_playerPersistenceManager(application.Resolve<PlayerPersistenceManager>()),
      m_clock(application.app().clock()),
      m_serverClock(application.Resolve<ServerClock>()),
      m_analyticsFiles(application.TryResolve<AnalyticsFiles>()),
      m_timeIntervalToSave(application.Resolve<SettingsManager>().Get(TIME_INTERVAL_KEY, TIME_INTERVAL_DEFAULT_VALUE)),
      m_lastSavedPersistenceTime(m_clock.UtcNow() - kSecond * m_timeIntervalToSave - kSecond) {
  m_lifetime += framework.Resolve<cranwork::IEventManager>().Subscribe<SavedDataSerializedEvent>(
      [this](const auto& event) { OnSavedDataSerialized(event); });
  m_lifetime +=
      m_playerPersistenceManager.editionEnding().Subscribe([this](const auto& prefix) { OnEditionEnding(prefix); });
}

void SaveGameListener::AddSyncedAttribute(std::shared_ptr<ISyncedPlayerAttribute> source) {
  if (const auto item = source->GetAttributeItem()) {
    std::erase_if(m_syncedPlayerAttributes, [&](const auto& other) {
      const auto otherItem = other->GetAttributeItem();
      return otherItem && otherItem->name == item->name;
    });
  }
  m_syncedPlayerAttributes.push_back(std::move(source));
}

void SaveGameListener::RemoveSyncedAttribute(const ISyncedPlayerAttribute& source) {
  std::erase_if(m_syncedPlayerAttributes, [&](const auto& other) { return other.get() == &source; });
}

void SaveGameListener::ForceSyncSaveProgress(std::function<void()> onSuccess) {
  if (RunContained([this] { WriteNow(); })) {
    SyncSaveProgress(std::move(onSuccess));
  } else {
    m_lastOutcome = SaveRequestStatus::FAILED;
  }
}

void SaveGameListener::ClearChanges() { m_playerPersistenceManager.pendingItems().Clear(); }

void SaveGameListener::OnSavedDataSerialized(const SavedDataSerializedEvent& event) {
  std::vector<veltrane::PersistenceItem> changes;
  for (const auto& [savedId, text] : event.savedDataJson) {
    if (savedId != kLatestSaveId) changes.push_back({savedId, text});
  }
  for (const std::string& savedId : event.deletedIds) changes.push_back({.key = savedId, .deleted = true});
  m_playerPersistenceManager.pendingItems().Put(changes);
  if (m_analyticsFiles) m_analyticsFiles->Flush();

  if (IsSyncDue()) SyncSaveProgress(nullptr);
}

// The rewards that end an edition must be on the disk before its records can go.
void SaveGameListener::OnEditionEnding(const std::string& prefix) {
  WriteNow();
  dynamic_cast<QuillfensJsonSerializer&>(m_framework.Resolve<cranwork::ISerializer>()).StopWriting(prefix);
}

void SaveGameListener::WriteNow() { m_framework.Resolve<cranwork::ISavedDataManager>().SerializeSavedData(); }

bool SaveGameListener::IsSyncDue() const {
  if (m_requestsOut > 0 || m_playerPersistenceManager.areSyncsHeld()) return false;
  return !m_lastSyncAt || m_clock.RealSeconds() > *m_lastSyncAt + m_timeIntervalToSave;
}

void SaveGameListener::SyncSaveProgress(std::function<void()> onSuccess) {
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
  Millis oldest = m_serverClock.CurrentServerTime();
  for (const auto& item : m_playerPersistenceManager.pendingItems().All()) {
    const auto record = Json::TryParse(item.value);
    const Json* modified = record ? record->Find(cranwork::kTimeModifiedField) : nullptr;
    if (modified && modified->isInteger()) oldest = std::min(oldest, modified->AsInteger());
  }
  return std::max<Millis>(m_serverClock.CurrentServerTime() - oldest, 0);
}

}  // namespace qf::game
