#pragma once

#include <deque>
#include <functional>
#include <map>

#include "base/signal.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/save/attribute_rules.h"
#include "game/save/pending_items.h"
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

/// The save as the back end sees it. It lives in the application's container, so a request outlasts the scene that
/// made it, and its requests go out one at a time, in order. Guard any callback that needs a shorter-lived object.
class PlayerPersistenceManager final : public Injectable, public ITickable {
 public:
  using Action = std::function<void()>;

  explicit PlayerPersistenceManager(Container& container);

  /// Reads the cloud save, and puts it in place of the local one when that is missing or outdated, or the player chose
  /// it. A local save that the cloud lacks, as a new player's, is made pending whole. No content may be running.
  /// Once `owner` has ended, nothing is changed and nothing is called.
  void LoadGame(const Lifetime& owner, const SaveFacts& facts, Action onSuccess,
                std::function<void(const std::string& message)> onFailure);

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
  void DeleteEventPersistenceFiles(const std::string& contentId, int uniqueId);
  /// Tells the running content the prefix of the saved ids that are about to be deleted.
  [[nodiscard]] Signal<const std::string&>& editionEnding() { return m_editionEnding; }

  /// Forgets every request, sent or waiting.
  void AbandonRequests();

  /// The attribute's value in the local save.
  [[nodiscard]] std::optional<veltrane::AttributeItem> GetAttributeItem(std::string_view name) const;

  [[nodiscard]] PendingItems& pendingItems() { return m_pendingItems; }

  /// The copies of a record beside the local save, the newest first: the change that is pending, then the cloud's
  /// as this start read it and its syncs have changed it since.
  [[nodiscard]] std::vector<std::string> CopiesOf(const std::string& savedId) const;
  /// Its copies in the saves kept aside, the newest first: a last resort, since one of them may be a save that the
  /// player chose against.
  [[nodiscard]] std::vector<std::string> KeptCopiesOf(const std::string& savedId) const;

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
  Signal<const std::string&> m_editionEnding;
  /// A sync has been refused as outdated since the last cloud read: support has changed the cloud save for sure.
  bool m_refusedAsOutdated = false;
  Lifetime m_requests;
  Lifetime m_lifetime;
};

}  // namespace qf::game
