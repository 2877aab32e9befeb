/*
 * Stores live entities by instance id, with two secondary indexes: one per requested type, holding
 * typed matches, and one per static data id, holding only instance ids. Adding and removing update
 * both before the event goes out, so a listener that looks in the cache sees the new state.
 * Lookups go through the type index, which IndexOf builds on first use.
 */
#include "cranwork/runtime/entity_cache.h"

#include <map>

#include "base/type_name.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/runtime_events.h"

namespace qf::cranwork {

void EntityCache::TypeIndex::Update(const std::shared_ptr<IEntityController>& entity) {
  if (auto match = filter.match(entity)) {
    entities.Set(entity->instanceId(), std::move(match));
  } else {
    // Needed when an entity is replaced: if the new holder of the id is not of this type, the old
    // match must go.
    entities.Remove(entity->instanceId());
  }
}

bool EntityCache::AddEntity(std::shared_ptr<IEntityController> entity) {
  const std::string& id = entity->instanceId();
  // A taken id keeps its entry and serial, though the counter still moves on: after serials 0 and
  // 1, adding the first id again leaves it at 0, and the next new id gets 3.
  Entry& entry = _entities.try_emplace(id, Entry{nullptr, _added++}).first->second;
  const auto replaced = std::exchange(entry.entity, entity);
  _typeIndexes.ForEach([&](TypeIndex& index) { index.Update(entity); });
  _dataIndexes[entity->staticDataId()].Set(id, id);

  if (replaced) {
    const IEntityController& added = *entity;
    CranworkLog::LogWarning(
        "Entity Controller of type <b>{0}</b> with instance Id <b>{1}</b> already added to Entity Cache",
        TypeName(typeid(added)), id);
    return false;
  }
  _eventManager.Send<EntityAddedEvent>(std::move(entity));
  return true;
}

bool EntityCache::RemoveEntity(IEntityController& entity) {
  const std::string& id = entity.instanceId();
  // The extracted node keeps the cache's reference until the method returns. If that was the last
  // one, `entity` and `id` would otherwise dangle in the lines below.
  const auto removed = _entities.extract(id);
  if (!removed) return false;
  _typeIndexes.ForEach([&](TypeIndex& index) { index.entities.Remove(id); });
  _dataIndexes[entity.staticDataId()].Remove(id);
  _eventManager.Send<EntityRemovedEvent>(entity.shared_from_this());
  return true;
}

void EntityCache::Clear() {
  // The entities go last, when the cache is empty: their destructors may look here.
  const auto cleared = std::exchange(_entities, {});
  // The filter stays, so IndexOf still counts the index as built and later additions keep filling
  // it.
  _typeIndexes.ForEach([](TypeIndex& index) { index.entities = {}; });
  _dataIndexes.clear();
}

EntityCache::Filter::Match EntityCache::Find(Filter filter, std::string_view instanceId) const {
  const Filter::Match* match = instanceId.empty() ? nullptr : IndexOf(filter).entities.Find(instanceId);
  return match ? *match : nullptr;
}

std::vector<EntityCache::Filter::Match> EntityCache::FindAll(Filter filter) const {
  std::vector<Filter::Match> matches;
  IndexOf(filter).entities.CopyTo(matches);
  return matches;
}

std::vector<EntityCache::Filter::Match> EntityCache::FindByDataId(Filter filter, std::string_view dataId) const {
  const auto index = _dataIndexes.find(dataId);
  if (dataId.empty() || index == _dataIndexes.end()) return {};
  std::vector<std::string> ids;
  index->second.CopyTo(ids);
  std::vector<Filter::Match> matches;
  for (const std::string& id : ids) {
    // The data index knows no types, so Find drops the entities that are not of the one asked for.
    if (auto match = Find(filter, id)) matches.push_back(std::move(match));
  }
  return matches;
}

const EntityCache::TypeIndex& EntityCache::IndexOf(Filter filter) const {
  TypeIndex& index = _typeIndexes[*filter.type];
  // A filter without a type marks an index that was just created and still has to be filled.
  if (index.filter.type) return index;

  index.filter = filter;
  // `_entities` has no order of its own. Sorting by serial fills the new index oldest first, so
  // that its lists follow the order of adding.
  std::map<std::uint64_t, const Entry*> oldestFirst;
  for (const auto& [id, entry] : _entities) oldestFirst[entry.serial] = &entry;
  for (const auto& [serial, entry] : oldestFirst) index.Update(entry->entity);
  return index;
}

}  // namespace qf::cranwork
