#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>

#include "base/lifetime.h"
#include "base/subscription.h"
#include "base/time.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/save/attribute_rules.h"
#include "game/save/pending_items.h"
#include "game/save/record_copies.h"
#include "veltrane/http/call.h"

namespace qf::veltrane {
class VeltraneSDK;
struct Event;
namespace api {
struct SyncSaveProgress;
}
}  // namespace qf::veltrane

namespace qf::game {

class AnalyticsExtensions;
class DevicePrefsUtility;

/// What the login has learnt about the two saves.
struct SaveFacts {
  bool existsLocalSaves = true;
  bool existsServerSaves = true;
  /// Support has changed the cloud save.
  bool changedByAcp = false;
  /// The player chose the cloud's save over this device's.
  bool keepCloud = false;
  /// The dates decide nothing: a local save wins even over a newer cloud save, until the player is asked.
  std::string latestLocalSavedDate;
  std::string latestServerSavedDate;
};

/// The save as the back end sees it: the changes that it has not confirmed, the cloud's copies, and the requests. It
/// lives in the application's container, so a request outlasts the scene that made it, and its requests go out one at
/// a time, in order. It answers; the running start's `SaveGameListener` decides what becomes pending and when a sync
/// goes. Guard any callback that needs a shorter-lived object.
class PlayerPersistenceManager final : public Injectable, public ITickable, public IRecordCopies {
 public:
  using Action = std::function<void()>;

  explicit PlayerPersistenceManager(Container& container);

  /// Reads the cloud save, and puts it in place of the local one when that is missing or outdated, or the player chose
  /// it. A local save that the cloud lacks, as a new player's, is made pending whole. No content may be running.
  /// Once `owner` has ended, nothing is changed and nothing is called.
  void LoadGame(const Lifetime& owner, const SaveFacts& facts, Action onSuccess,
                std::function<void(const std::string& message)> onFailure);

  /// Makes what a write pass wrote or deleted pending, in place of an older change of the same record.
  void AddChanges(std::span<const veltrane::PersistenceItem> changes) { m_pendingItems.Put(changes); }
  /// Forgets what is pending, and what was lost of it.
  void ClearChanges() { m_pendingItems.Clear(); }
  /// The oldest stamp among the pending changes; none when none has one.
  [[nodiscard]] std::optional<Millis> OldestPendingChange() const;

  /// Sends the items that are pending when its turn comes, the attributes derived from them, and `liveAttributes`.
  /// A refusal that the player must answer also fires a signal of save_signals.h.
  void SyncSaveProgress(std::vector<veltrane::AttributeItem> liveAttributes, Action onSuccess,
                        veltrane::FailureCallback onFailure);
  /// Makes `SyncSaveProgress` fail without sending for as long as the subscription lasts.
  [[nodiscard]] Subscription HoldSyncs();
  [[nodiscard]] bool areSyncsHeld() const { return m_holds.use_count() > 1; }

  // The two answers to another device's save. After either, this device is the one that may save.
  /// Makes the cloud save an exact copy of the local one.
  void ReplaceCloudSave(Action onSuccess, veltrane::FailureCallback onFailure);
  /// Leaves the cloud save as it is, for the caller to wipe the local one.
  void ClaimCloudSave(Action onSuccess, veltrane::FailureCallback onFailure);

  /// Deletes a finished edition's records on the back end, and then here. The next `LoadGame` retries a failure.
  /// The running start writes its pass, and stops writing those records, before it calls this.
  void DeleteEventPersistenceFiles(const std::string& contentId, int uniqueId);

  /// Forgets every request, sent or waiting.
  void AbandonRequests();

  /// The attribute's value in the local save.
  [[nodiscard]] std::optional<veltrane::AttributeItem> GetAttributeItem(std::string_view name) const;

  /// The pending changes as they are stored; they change only through the calls above.
  [[nodiscard]] const PendingItems& pendingItems() const { return m_pendingItems; }

  /// The cloud's copy is as this start read it and its syncs have changed it since.
  [[nodiscard]] std::vector<std::string> CopiesOf(const std::string& savedId) const override;
  [[nodiscard]] std::vector<std::string> KeptCopiesOf(const std::string& savedId) const override;

  void Tick() override;

 private:
  /// Sends a request, and gives the test for its end; none when nothing need wait for it.
  using Request = std::function<std::function<bool()>()>;

  void Enqueue(Request request);
  std::function<bool()> Send(veltrane::api::SyncSaveProgress request, Action onSuccess,
                             veltrane::FailureCallback onFailure);
  void OnSyncSaveProgressFailed(const veltrane::VeltraneError& error);
  std::function<bool()> SendEditionDeletion(const std::string& contentId, int uniqueId);
  void ResumeEditionDeletion();
  void TrackMilestonesOf(const veltrane::Event& edition);
  void PutUnreadChangesAgain();
  [[nodiscard]] bool IsEditionEnding(const std::string& savedId) const;

  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
  PendingItems m_pendingItems;
  AttributeRules m_attributeRules;
  /// By saved id.
  std::map<std::string, std::string, std::less<>> m_cloudCopies;
  std::deque<Request> m_waiting;
  std::function<bool()> m_isAnswered;
  /// Each hold has a copy.
  std::shared_ptr<int> m_holds = std::make_shared<int>();
  /// A sync has been refused as outdated since the last cloud read: support has changed the cloud save for sure.
  bool m_refusedAsOutdated = false;
  Lifetime m_requests;
  Lifetime m_lifetime;
};

}  // namespace qf::game
