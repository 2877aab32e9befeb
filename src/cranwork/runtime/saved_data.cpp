/*
 * Gives saved records their shared behaviour: two time stamps, and reading, marking and removal
 * through the serializer under the saved id. Saving writes nothing itself; it stamps the record
 * and marks it for a later write pass.
 */
#include "cranwork/runtime/saved_data.h"

#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/serializer.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {

BaseSavedData::BaseSavedData(std::string savedId, ISerializer& serializer, const ITimerService& timerService)
    : _savedId(std::move(savedId)), _serializer(serializer), _timerService(timerService) {}

BaseSavedData::BaseSavedData(std::string savedId, const DependencyContainer& container)
    : BaseSavedData(std::move(savedId), container.Resolve<ISerializer>(), container.Resolve<ITimerService>()) {}

void BaseSavedData::Describe(Fields& f) {
  f.Stamp(kTimeCreatedField, _timeCreated);
  f.Stamp(kTimeModifiedField, _timeModified);
}

bool BaseSavedData::isLost() const { return _serializer.IsLost(_savedId); }

void BaseSavedData::Load() {
  // A record that was read keeps its stored creation stamp; a fresh one is stamped here but not
  // marked.
  if (!Deserialize()) _timeCreated = _timerService.timestamp();
}

bool BaseSavedData::Deserialize() { return _serializer.Deserialize(_savedId, *this); }

void BaseSavedData::Save() {
  _timeModified = _timerService.timestamp();
  _serializer.MarkDirty(_savedId, *this);
}

void BaseSavedData::Delete() { _serializer.Delete(_savedId); }

void UserSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_isNew", _isNew);
  f("_contentId", _contentId);
}

// Sets both fields directly, since each setter would save by itself. The creation stamp stays.
void UserSavedData::Reset() {
  _isNew = true;
  _contentId.clear();
  Save();
}

}  // namespace qf::cranwork
