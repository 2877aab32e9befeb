/*
 * Keeps the designers' records in one list and answers queries by type through views, which are
 * filled on first request and extended when records were added since. The lookups here share
 * `RecordsOrWarn`, so a type without records is reported in one place. Clearing the content
 * empties the list and the views together.
 */
#include "cranwork/runtime/static_data_manager.h"

#include "base/log.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/runtime_events.h"
#include "cranwork/runtime/user_events.h"

namespace qf::cranwork {

const IStaticDataManager::Records& IStaticDataManager::RecordsOrWarn(Filter filter) const {
  const Records& records = RecordsOf(filter);
  if (records.empty()) {
    LogWarning("No data of requested type <b>{0}</b> found in Entity Database.", TypeName(*filter.type));
  }
  return records;
}

IStaticDataManager::Filter::Match IStaticDataManager::Find(Filter filter, std::string_view id) const {
  const Records& records = RecordsOrWarn(filter);
  if (const Filter::Match* record = records.Find(id)) return *record;
  // For an empty type `RecordsOrWarn` has warned already, so a second message is held back.
  if (!records.empty()) {
    LogWarning("No data of requested type <b>{0}</b> with with Id <b>{1}</b> found in Entity Database.",
               TypeName(*filter.type), id);
  }
  return nullptr;
}

std::vector<IStaticDataManager::Filter::Match> IStaticDataManager::FindEach(Filter filter,
                                                                            std::span<const std::string> ids) const {
  // Stops early so that an empty type gives one warning, not one for each id.
  if (RecordsOrWarn(filter).empty()) return {};
  std::vector<Filter::Match> records;
  for (const std::string& id : ids) {
    if (auto record = Find(filter, id)) records.push_back(std::move(record));
  }
  return records;
}

void IStaticDataManager::WarnOfNoMatch(const std::type_info& type) {
  LogWarning("No data of requested type <b>{0}</b> matching predicate found in Entity Database.", TypeName(type));
}

void StaticDataManager::Load() {
  _lifetime += _eventManager.Subscribe<ClearContentPlayerEvent>([this] { Clear(); });
}

void StaticDataManager::Cleanup() {
  Clear();
  _lifetime.End();
}

void StaticDataManager::AddDataCollection(std::vector<std::shared_ptr<IStaticData>> records) {
  std::erase(records, nullptr);
  _records.insert(_records.end(), records.begin(), records.end());
  // The pointers were copied into `_records` first, so the vector can be moved away here, and a
  // listener can already look the new records up.
  _eventManager.Send<StaticDataAddedEvent>([&](StaticDataAddedEvent& event) { event.data = std::move(records); });
}

const IStaticDataManager::Records& StaticDataManager::RecordsOf(Filter filter) const {
  View& view = _views[*filter.type];
  // With 10 records scanned and 3 added since, only those 3 are matched.
  for (; view.scanned < _records.size(); ++view.scanned) {
    const auto& record = _records[view.scanned];
    if (auto match = filter.match(record)) view.records.TryAdd(record->id(), std::move(match));
  }
  return view.records;
}

void StaticDataManager::Clear() {
  // The views must go with the list: one whose `scanned` stayed at 10 would skip the first 10
  // records added next.
  _views = {};
  _records.clear();
}

}  // namespace qf::cranwork
