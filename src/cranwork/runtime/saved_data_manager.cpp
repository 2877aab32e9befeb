/*
 * Hands out one shared object for each saved id and runs the passes that write the marked records.
 * `Load` ties those passes to the timer, the clearing of content and the engine's pause and quit
 * signals. They go through `RunScheduledPass`, which logs failures, while a direct call of
 * `SerializeSavedData` lets them through. `Cleanup` ends the subscriptions, then drops the cached
 * records without a last pass.
 */
#include "cranwork/runtime/saved_data_manager.h"

#include "base/files.h"
#include "base/log.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/serializer.h"
#include "cranwork/runtime/user_events.h"
#include "cranwork/runtime/vessa_event_listener.h"

namespace qf::cranwork {

void SavedDataManager::Load() {
  _container.Resolve<ITimerService>().Subscribe(*this);

  auto& events = _container.Resolve<IEventManager>();
  _lifetime += events.Subscribe<ContentInitializedEvent>([this](const auto& event) { _content = event.content(); });
  _lifetime += events.Subscribe<ClearContentPlayerEvent>([this] {
    // Must run before the content is dropped, because `SerializeSavedData` sends
    // `LogLastActiveTimePlayerEvent` only while `_content` is set.
    RunScheduledPass();
    _content = nullptr;
  });

  const auto& engine = _container.Resolve<IVessaEventListener>();
  _lifetime += engine.OnApplicationPaused().Subscribe([this](bool paused) {
    if (paused) RunScheduledPass();
  });
  _lifetime += engine.OnApplicationTerminated().Subscribe([this] { RunScheduledPass(); });
}

void SavedDataManager::Cleanup() {
  _container.Resolve<ITimerService>().Unsubscribe(*this);
  _lifetime.End();
  _content = nullptr;
  _savedDataCollection.clear();
}

ISerializer& SavedDataManager::serializer() const { return _container.Resolve<ISerializer>(); }

void SavedDataManager::SerializeSavedData() {
  auto& events = _container.Resolve<IEventManager>();
  ISerializer& records = serializer();
  events.Send<PreSerializationEvent>(records.dirtyData());
  if (_content) events.Send<LogLastActiveTimePlayerEvent>(_content);
  records.SerializeDirty();
  // Not reached when the write throws, so a failed pass does not count as a fresh stamp.
  _lastPassAt = _container.Resolve<ITimerService>().timestamp();
  events.Send<PostSerializationEvent>(records.dirtyData());
}

void SavedDataManager::OnTimerEnded(std::int64_t /*count*/) {
  const Millis now = _container.Resolve<ITimerService>().timestamp();
  // After a pass at 10,000, a tick at 14,500 without changes is skipped and one at 15,000 runs. A
  // clock set back behind the last pass also forces one; the negative difference would otherwise
  // pass as fresh.
  const bool stampFresh = _lastPassAt && now >= *_lastPassAt && now - *_lastPassAt < kLongestUnstamped;
  if (stampFresh && !serializer().hasChanges()) return;
  RunScheduledPass();
}

// A full disk must stop neither the clock nor a change of content. The records stay marked for the next pass.
// A disk that goes on refusing is told of once, and again when it takes the records.
void SavedDataManager::RunScheduledPass() {
  try {
    SerializeSavedData();
    if (std::exchange(_diskRefusing, false)) LogWarning("The records are saved again");
  } catch (const FileError&) {
    // Logs only the first of a row of disk failures. Other exceptions leave the flag alone and are
    // logged each time.
    if (!std::exchange(_diskRefusing, true)) LogCurrentException();
  } catch (...) {
    LogCurrentException();
  }
}

std::string SavedDataManager::GetSavedId(const std::string& instanceId, const ISavedDataProvider& data) const {
  if (!data.isContentSpecific()) return instanceId;
  const std::string& contentId = _container.Resolve<UserSavedData>().contentId();
  // Content "c1" and instance "card" give "c1_card", so each content keeps its own record.
  if (!contentId.empty()) return contentId + "_" + instanceId;
  CranworkLog::LogWarning(
      "UserSavedData.contentId is null or empty. It has to be set first to be able to serialize content specific data "
      "properly.");
  return instanceId;
}

std::shared_ptr<ISavedData> SavedDataManager::LoadSavedData(const std::string& instanceId,
                                                            const ISavedDataProvider& data) {
  const std::string savedId = GetSavedId(instanceId, data);
  if (const auto cached = _savedDataCollection.find(savedId); cached != _savedDataCollection.end()) {
    return cached->second;
  }
  auto record = data.CreateSavedData(savedId, _container);
  record->Load();
  // Cached only after `Load` has returned: if that throws, the next request creates the record
  // anew.
  return _savedDataCollection[savedId] = std::move(record);
}

}  // namespace qf::cranwork
