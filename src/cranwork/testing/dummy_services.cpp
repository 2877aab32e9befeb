/*
 * Keeps saved records in a map by id, and loads by copying a stored record's contents into the
 * caller's.
 */
#include "cranwork/testing/dummy_services.h"

#include "base/log.h"
#include "cranwork/runtime/saved_data.h"

namespace qf::cranwork {

void DummySerializer::Serialize(const std::string& savedId, ISavedData& record) {
  // Shares the object instead of copying it, so later changes to the record show in the store. The
  // record must be owned by a shared_ptr, or shared_from_this throws.
  _dummyStorage[savedId] = record.shared_from_this();
}

bool DummySerializer::Deserialize(const std::string& savedId, ISavedData& record) {
  const ISavedData* stored = Stored(savedId).get();
  if (!stored) return false;
  if (typeid(*stored) != typeid(record)) {
    LogError("The record {0} is a {1}, not a {2}", savedId, TypeName(typeid(*stored)), TypeName(typeid(record)));
    return false;
  }
  // Going through JSON leaves the two records separate objects.
  ReadInto(ToJson(*stored), record);
  return true;
}

std::shared_ptr<ISavedData> DummySerializer::Stored(const std::string& savedId) const {
  const auto found = _dummyStorage.find(savedId);
  return found == _dummyStorage.end() ? nullptr : found->second;
}

}  // namespace qf::cranwork
