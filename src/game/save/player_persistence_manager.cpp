#include "game/save/player_persistence_manager.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "cranwork/runtime/json_serializer.h"
#include "cranwork/runtime/saved_data.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/inject/signal_bus.h"
#include "game/save/save_files.h"
#include "game/save/save_signals.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/analytics/analytics_manager.h"
#include "game/services/device_prefs.h"
#include "game/services/live_events_service.h"
#include "game/services/local_save.h"
#include "veltrane/resources/sync.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

using veltrane::FailureCallback;
using veltrane::PersistenceItem;
using veltrane::VeltraneError;
using CloudSave = veltrane::api::SyncGetInfo::Response;

// Together they mark an edition whose deletion the back end has not confirmed.
constexpr std::string_view EVENT_PLAYER_PERSISTENCE_CHECK_CONTENT_ID = "event_player_persistence_check_content_id";
constexpr std::string_view EVENT_PLAYER_PERSISTENCE_CHECK_UNIQUE_ID = "event_player_persistence_check_unique_id";

/// When the record's text says it was last changed; none for no stamp.
std::optional<Millis> ModifiedAt(const std::string& text) {
  const auto record = Json::TryParse(text);
  const Json* modified = record && record->isObject() ? record->Find(cranwork::kTimeModifiedField) : nullptr;
  return modified && modified->isInteger() ? std::optional(modified->AsInteger()) : std::nullopt;
}

// Support's change of the cloud save is told by the login, and by the refusal of a sync as outdated. A cloud save
// that holds no record, or that is older than the last pass of this save while no sync was refused, is no change of
// support's that the player would want to take without being asked.
bool IsDoubtfulChange(const SaveFacts& facts, const CloudSave& cloud, bool refusedAsOutdated) {
  if (std::ranges::none_of(cloud.persistences, [](const PersistenceItem& item) { return !item.deleted; })) return true;
  if (refusedAsOutdated) return false;
  const auto localStamp = ParseNumber<Millis>(facts.latestLocalSavedDate);
  return localStamp && cloud.player->lastSaveGame.millis() < *localStamp;
}

/// The cloud's records with the pending changes over them, but for a record of which the cloud holds the newer copy.
std::vector<PersistenceItem> WithChanges(std::vector<PersistenceItem> records,
                                         std::span<const PersistenceItem> changes) {
  for (const PersistenceItem& change : changes) {
    const auto found = std::ranges::find(records, change.key, &PersistenceItem::key);
    if (found == records.end()) {
      if (!change.deleted) records.push_back(change);
    } else if (change.deleted || found->deleted || !(ModifiedAt(found->value) > ModifiedAt(change.value))) {
      *found = change;
    }
  }
  return records;
}

SaveConflict ConflictWith(const CloudSave& cloud) {
  return {SavedGameData::From(*cloud.player, [&](std::string_view name) {
    const auto found = std::ranges::find(cloud.attributes, name, &veltrane::AttributeItem::name);
    return found != cloud.attributes.end() ? std::optional(*found) : std::nullopt;
  })};
}

template <class Response>
std::function<bool()> EndOf(veltrane::Call<Response> call) {
  return [call] { return call.isDone(); };
}

/// Leaves the mark of a later deletion alone.
void UnmarkDeletion(Preferences& preferences, std::string_view contentId, int uniqueId) {
  if (preferences.GetString(EVENT_PLAYER_PERSISTENCE_CHECK_CONTENT_ID) != contentId ||
      preferences.GetInt(EVENT_PLAYER_PERSISTENCE_CHECK_UNIQUE_ID) != uniqueId) {
    return;
  }
  preferences.DeleteKey(EVENT_PLAYER_PERSISTENCE_CHECK_CONTENT_ID);
  preferences.DeleteKey(EVENT_PLAYER_PERSISTENCE_CHECK_UNIQUE_ID);
}

}  // namespace

PlayerPersistenceManager::PlayerPersistenceManager(Container& container)
    : Injectable(container),
      m_pendingItems(app().preferences(), app().device().dataFolder() / PendingItems::kFileName,
                     app().settings().flush),
      m_attributeRules(app().device().id()) {
  const auto& liveEvents = container.Resolve<OrvikPlayerEventsService>();
  m_lifetime += liveEvents.editionListed().Subscribe([this](const auto& edition) { TrackMilestonesOf(edition); });
}

void PlayerPersistenceManager::Enqueue(Request request) {
  m_waiting.push_back(std::move(request));
  Tick();
}

void PlayerPersistenceManager::Tick() {
  while (!m_waiting.empty() && (!m_isAnswered || m_isAnswered())) {
    const Request request = std::move(m_waiting.front());
    m_waiting.pop_front();
    if (auto isAnswered = request()) m_isAnswered = std::move(isAnswered);
  }
}

void PlayerPersistenceManager::AbandonRequests() {
  m_requests.End();
  m_waiting.clear();
  m_isAnswered = nullptr;
}

void PlayerPersistenceManager::LoadGame(const Lifetime& owner, const SaveFacts& facts, Action onSuccess,
                                        std::function<void(const std::string&)> onFailure) {
  const auto onRead = [this, facts, onSuccess](const CloudSave& cloud) {
    if (!cloud.player) throw Error("The cloud save names no player.");
    m_devicePrefs->SetPlayerUniqueIdentifier(cloud.player->playerId);
    container().Resolve<AnalyticsManager>().SetUserId(cloud.player->playerId);
    m_attributeRules.Replace(cloud.attributesConfigs);
    m_devicePrefs->SetBool("isFirstSession", cloud.persistences.empty());
    const bool doubtful = facts.changedByAcp && !facts.keepCloud && facts.existsLocalSaves &&
                          IsDoubtfulChange(facts, cloud, m_refusedAsOutdated);
    const bool restore =
        (facts.changedByAcp && !doubtful) || facts.keepCloud || (!facts.existsLocalSaves && facts.existsServerSaves);
    m_refusedAsOutdated = false;
    m_cloudCopies.clear();
    // When another device saved last, the cloud holds its save, and none of it may patch up this one; nor may a cloud
    // save that the player is yet to choose.
    const std::string& holder = cloud.player->lastSaveDeviceId;
    if (restore || (!doubtful && (holder.empty() || holder == app().device().id()))) {
      for (const PersistenceItem& item : cloud.persistences) {
        if (!item.deleted) m_cloudCopies.insert_or_assign(item.key, item.value);
      }
    }

    // A local save that is gone, with neither the player nor support choosing the cloud's, was lost: its changes that
    // the cloud has not taken are newer than the cloud's save, and stand over it until they are sent. Not after a start
    // that failed on the save, which may have been for them, nor over another device's save.
    const bool keepChanges = restore && !facts.existsLocalSaves && !facts.keepCloud && !facts.changedByAcp &&
                             GetLoadingAttempts(app().preferences()) == 0 &&
                             (holder.empty() || holder == app().device().id()) && !m_pendingItems.All().empty();
    if (keepChanges) {
      const auto changes = m_pendingItems.All();
      LogWarning("The local save is gone: the cloud's comes back, with the {0} changes that it has not taken",
                 changes.size());
      SaveFiles(app()).ReplaceWith(WithChanges(cloud.persistences, changes));
    } else if (restore) {
      SaveFiles(app()).ReplaceWith(cloud.persistences);
    }
    // What is left of a save that has gone must not be mixed into the next, unless it was lost.
    if ((restore || !facts.existsLocalSaves) && !keepChanges) m_pendingItems.Clear();
    // A back end that lost this device, or has never seen it, is given the whole save and not only its changes.
    if (!restore && facts.existsLocalSaves && cloud.persistences.empty()) {
      m_pendingItems.Put(SaveFiles(app()).Records());
    } else if (!restore && facts.existsLocalSaves) {
      PutUnreadChangesAgain();
    }
    if (doubtful) {
      LogWarning(
          "The back end says that support has changed the cloud save, which is empty or older than this one: "
          "the player is asked which stays");
      auto& postponed = container().Resolve<PostponedSaveConflict>();
      postponed.conflict = ConflictWith(cloud);
      // The back end would take this device's syncs over the cloud's save meanwhile.
      postponed.syncHold = HoldSyncs();
    }
    ResumeEditionDeletion();
    onSuccess();
  };
  const auto onError = [this, onFailure](const VeltraneError& error) {
    m_analytics->SendFailure(error.message, "PlayerPersistenceManager.OnSyncGetFailed");
    onFailure(error.message);
  };
  // Nothing waits for this one, or a read that has timed out would hold up its own retry.
  Enqueue([=, this, &owner, watch = owner.watch()] {
    if (watch.alive()) m_sdk->sync().Get(owner).OnSuccess(onRead).OnFailure(onError);
    return nullptr;
  });
}

// The records whose pending change could not be read are those in which the save and the cloud differ, unless the
// cloud holds the newer. A deletion that was lost cannot be told from a record that the cloud alone holds, and stays
// undone there.
void PlayerPersistenceManager::PutUnreadChangesAgain() {
  const PendingItems::Unread& unread = m_pendingItems.unread();
  if (unread.empty()) return;
  const auto pending = m_pendingItems.All();
  std::vector<PersistenceItem> changes;
  for (PersistenceItem& record : SaveFiles(app()).Records()) {
    if (!unread.Covers(record.key) || std::ranges::find(pending, record.key, &PersistenceItem::key) != pending.end() ||
        !cranwork::IsSoundRecordText(record.value)) {
      continue;
    }
    const auto cloud = m_cloudCopies.find(record.key);
    if (cloud != m_cloudCopies.end() &&
        (cloud->second == record.value || ModifiedAt(cloud->second) > ModifiedAt(record.value))) {
      continue;
    }
    changes.push_back(std::move(record));
  }
  LogWarning("{0} records are sent again, whose pending changes were lost", changes.size());
  m_pendingItems.PutAgain(changes);
}

void PlayerPersistenceManager::SyncSaveProgress(std::vector<veltrane::AttributeItem> liveAttributes, Action onSuccess,
                                                FailureCallback onFailure) {
  Enqueue([=, this]() -> std::function<bool()> {
    if (areSyncsHeld()) {
      onFailure({.message = "Syncing is on hold"});
      return nullptr;
    }
    auto items = m_pendingItems.TakeSendable();
    auto attributes = m_attributeRules.Derive(items);
    for (const auto& attribute : liveAttributes) PutAttribute(attributes, attribute);
    return Send({.persistence = std::move(items), .attributes = std::move(attributes)}, onSuccess, onFailure);
  });
}

Subscription PlayerPersistenceManager::HoldSyncs() {
  return Subscription([hold = m_holds] {});
}

void PlayerPersistenceManager::ReplaceCloudSave(Action onSuccess, FailureCallback onFailure) {
  const auto upload = [=, this](const CloudSave& cloud) {
    const auto records = SaveFiles(app()).Records();
    auto items = records;
    for (const PersistenceItem& theirs : cloud.persistences) {
      if (std::ranges::find(records, theirs.key, &PersistenceItem::key) == records.end()) {
        items.push_back({.key = theirs.key, .deleted = true});
      }
    }
    // A record that this save lacks leaves no amount behind in its summary.
    auto attributes = m_attributeRules.Derive(records);
    for (const auto& theirs : cloud.attributes) {
      if (m_attributeRules.GetAttributeConfig(theirs.name) && !GetAttributeItem(theirs.name)) {
        attributes.push_back({.playerId = app().device().id(), .name = theirs.name});
      }
    }
    Enqueue([=, this] {
      return Send({.persistence = items, .attributes = attributes, .forceSave = true}, onSuccess, onFailure);
    });
  };
  Enqueue([=, this] { return EndOf(m_sdk->sync().Get(m_requests).OnSuccess(upload).OnFailure(onFailure)); });
}

void PlayerPersistenceManager::ClaimCloudSave(Action onSuccess, FailureCallback onFailure) {
  Enqueue([=, this] { return Send({.forceSave = true}, onSuccess, onFailure); });
}

std::function<bool()> PlayerPersistenceManager::Send(veltrane::api::SyncSaveProgress request, Action onSuccess,
                                                     FailureCallback onFailure) {
  request.player = m_sdk->player().player();
  const auto call = m_sdk->sync().Save(m_requests, request);
  call.OnSuccess([this, sent = std::move(request.persistence), onSuccess = std::move(onSuccess)] {
    if (sent) {
      m_pendingItems.Confirm(*sent);
      for (const PersistenceItem& item : *sent) {
        if (item.deleted) {
          m_cloudCopies.erase(item.key);
        } else {
          m_cloudCopies.insert_or_assign(item.key, item.value);
        }
      }
    }
    RunContained(onSuccess);
  });
  call.OnFailure([this, onFailure = std::move(onFailure)](const VeltraneError& error) {
    RunContained([&] { onFailure(error); });
    OnSyncSaveProgressFailed(error);
  });
  return EndOf(call);
}

void PlayerPersistenceManager::OnSyncSaveProgressFailed(const VeltraneError& error) {
  const std::string& message = error.message;
  m_analytics->SendFailure(message, "PlayerPersistenceManager.OnSyncSaveProgressFailed");
  // The back end spells the first one so.
  if (message == "IS_LOCAL_PERCISTENCE_OUTDATED" || message == "INVALID_LOCAL_DEVICE_CACHE") {
    m_refusedAsOutdated = true;
    return app().signalBus().Fire<OnLocalSaveOutdatedSignal>();
  }

  LogInfo("[PlayerPersistenceManager].[OnSyncSaveProgressFailed]: error.Message: {0}", message);
  const auto refusal = ReadSaveConflict(message);
  if (refusal && refusal->errorCode == veltrane::ErrorCode::OUTDATED_DEVICE) {
    m_cloudCopies.clear();
    const SaveConflict conflict{SavedGameData::From(*refusal)};
    // Kept for the town, as a sign-in's is, in case nothing is there yet to ask the player.
    auto& postponed = container().Resolve<PostponedSaveConflict>().conflict;
    if (!postponed) postponed = conflict;
    return app().signalBus().Fire(OnSaveConflictSignal{conflict});
  }
  LogError("[PlayerPersistenceManager].[OnSyncSaveProgressFailed] Error  OnSyncSaveProgress : {0}.", message);
}

void PlayerPersistenceManager::DeleteEventPersistenceFiles(const std::string& contentId, int uniqueId) {
  Preferences& preferences = app().preferences();
  preferences.SetString(EVENT_PLAYER_PERSISTENCE_CHECK_CONTENT_ID, contentId);
  preferences.SetInt(EVENT_PLAYER_PERSISTENCE_CHECK_UNIQUE_ID, uniqueId);
  m_pendingItems.RemoveWithPrefix(EditionPrefix(contentId, uniqueId));
  Enqueue([=, this] { return SendEditionDeletion(contentId, uniqueId); });
}

std::function<bool()> PlayerPersistenceManager::SendEditionDeletion(const std::string& contentId, int uniqueId) {
  const std::string prefix = EditionPrefix(contentId, uniqueId);
  std::vector<PersistenceItem> items;
  for (std::string& id : SaveFiles(app()).SavedIds(prefix)) items.push_back({.key = std::move(id)});
  if (items.empty()) {
    UnmarkDeletion(app().preferences(), contentId, uniqueId);
    return nullptr;
  }

  const auto call = m_sdk->playerPersistence().DeletePlayerPersistence(m_requests, items);
  call.OnSuccess([=, this] {
    std::erase_if(m_cloudCopies, [&](const auto& copy) { return copy.first.starts_with(prefix); });
    SaveFiles(app()).DeleteWithPrefix(prefix);
    UnmarkDeletion(app().preferences(), contentId, uniqueId);
  });
  call.OnFailure([this](const VeltraneError& error) {
    m_analytics->SendFailure(error.message, "PlayerPersistenceManager.DeleteEventPersistenceFiles");
  });
  return EndOf(call);
}

void PlayerPersistenceManager::ResumeEditionDeletion() {
  const Preferences& preferences = app().preferences();
  if (preferences.HasKey(EVENT_PLAYER_PERSISTENCE_CHECK_CONTENT_ID) &&
      preferences.HasKey(EVENT_PLAYER_PERSISTENCE_CHECK_UNIQUE_ID)) {
    DeleteEventPersistenceFiles(preferences.GetString(EVENT_PLAYER_PERSISTENCE_CHECK_CONTENT_ID),
                                preferences.GetInt(EVENT_PLAYER_PERSISTENCE_CHECK_UNIQUE_ID));
  }
}

void PlayerPersistenceManager::TrackMilestonesOf(const veltrane::Event& edition) {
  m_attributeRules.Add({.id = -1,
                        .name = Format("{0}_current_milestone_index", edition.content),
                        .jsonPathExpression = "._milestoneIndex",
                        .persistenceKeyName = EditionPrefix(edition.content, edition.id) + edition.content});
}

// A record that is being deleted, by itself or with its edition, must not come back from a copy meanwhile.
bool PlayerPersistenceManager::IsEditionEnding(const std::string& savedId) const {
  const Preferences& preferences = app().preferences();
  return preferences.HasKey(EVENT_PLAYER_PERSISTENCE_CHECK_CONTENT_ID) &&
         savedId.starts_with(EditionPrefix(preferences.GetString(EVENT_PLAYER_PERSISTENCE_CHECK_CONTENT_ID),
                                           preferences.GetInt(EVENT_PLAYER_PERSISTENCE_CHECK_UNIQUE_ID)));
}

std::vector<std::string> PlayerPersistenceManager::KeptCopiesOf(const std::string& savedId) const {
  if (IsEditionEnding(savedId)) return {};
  return game::KeptCopiesOf(app(), savedId + ".json");
}

std::vector<std::string> PlayerPersistenceManager::CopiesOf(const std::string& savedId) const {
  if (IsEditionEnding(savedId)) return {};
  std::vector<std::string> copies;
  for (PersistenceItem& item : m_pendingItems.All()) {
    if (item.key != savedId) continue;
    if (item.deleted) return {};
    copies.push_back(std::move(item.value));
  }
  if (const auto cloud = m_cloudCopies.find(savedId); cloud != m_cloudCopies.end()) copies.push_back(cloud->second);
  return copies;
}

std::optional<Millis> PlayerPersistenceManager::OldestPendingChange() const {
  std::optional<Millis> oldest;
  for (const PersistenceItem& item : m_pendingItems.All()) {
    if (const auto modified = ModifiedAt(item.value)) oldest = std::min(oldest.value_or(*modified), *modified);
  }
  return oldest;
}

std::optional<veltrane::AttributeItem> PlayerPersistenceManager::GetAttributeItem(std::string_view name) const {
  const auto* config = m_attributeRules.GetAttributeConfig(name);
  if (!config || !IsSafePathComponent(config->persistenceKeyName)) return std::nullopt;
  const auto record = SaveFiles(app()).Read(config->persistenceKeyName);
  return record ? m_attributeRules.Apply(*config, *record) : std::nullopt;
}

}  // namespace qf::game
