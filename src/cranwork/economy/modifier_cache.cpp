/*
 * Keeps the registered modifiers and modifiables by id and answers which of them affect which.
 * Registering a modifier files each of its records either in the global list or under the id it
 * aims at, and searches join these two lists. Filed entries are raw pointers into the modifier,
 * kept valid by the shared pointer in `_modifiers`, so the entries and their owner have to be
 * removed together.
 */
#include "cranwork/economy/modifier_cache.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/runtime/cranwork_log.h"

namespace qf::cranwork {

namespace {

template <class Map>
auto ValuesOf(const Map& map) {
  // Copies the values, so a caller may go on using the result while the map changes.
  std::vector<typename Map::mapped_type> values;
  values.reserve(map.size());
  for (const auto& entry : map) values.push_back(entry.second);
  return values;
}

template <class Map>
typename Map::mapped_type FindOrLog(const Map& map, std::string_view id, std::string_view what) {
  if (const auto found = map.find(id); found != map.end()) return found->second;
  CranworkLog::Log("Could not find {0}: {1}", what, id);
  return nullptr;
}

/// Without a kind, any record that has a category.
bool Matches(const ModifierData& record, std::optional<ModifierKind> kind) {
  // With no kind given, this is the check that lets callers dereference the category.
  return kind ? record.IsOfKind(*kind) : record._modifierCategoryData != nullptr;
}

// Only logs: `RegisterModifier` files the record all the same. A record that affects all needs no
// target id.
void ReportIfUnusable(const IModifier& modifier, const ModifierData& record) {
  if (!record._modifierCategoryData) {
    LogError("Modifier: {0} names the category '{1}', which does not exist", modifier.modifierId(),
             record._modifierCategoryId);
  } else if (!record._affectAll && record._modifiableId.empty()) {
    LogError("Modifier: {0} with ModifierData: {1} is not affectAll and contains null or empty modifiableId",
             modifier.modifierId(), record._modifierCategoryId);
  }
}

}  // namespace

ModifierCache::Modifiers ModifierCache::modifiers() const { return ValuesOf(_modifiers); }

ModifierCache::Modifiables ModifierCache::modifiables() const { return ValuesOf(_modifiables); }

ModifierCache::Records& ModifierCache::LookupFor(const ModifierData& record) {
  // The lookup adds an empty list for an id not seen before. That does no harm, as
  // `RecordsAimedAt` treats an empty list like a missing one.
  return record._affectAll ? _globalModifierLookup : _specificModifierLookup[record._modifiableId];
}

void ModifierCache::RegisterModifier(const std::shared_ptr<IModifier>& modifier) {
  // Clears out whatever holds this id. Otherwise the assignment below could free the earlier
  // modifier while its entries stay filed, and registering the same one twice would file its
  // records twice.
  UnregisterModifier(*modifier);
  _modifiers[modifier->modifierId()] = modifier;
  for (const ModifierData& record : modifier->modifierDatas()) {
    ReportIfUnusable(*modifier, record);
    // Points into the modifier's own vector, which therefore must not be resized while it is
    // registered.
    LookupFor(record).push_back({modifier.get(), &record});
  }
}

void ModifierCache::UnregisterModifier(const IModifier& modifier) {
  // Taking the node out, rather than erasing it, keeps the modifier alive until its entries are
  // gone.
  const auto node = _modifiers.extract(modifier.modifierId());
  if (!node) return;
  // Found by id, so it may be another object than the argument. The entries to remove are those of
  // the registered one.
  const IModifier* registered = node.mapped().get();
  for (const ModifierData& record : registered->modifierDatas()) {
    // Removes all of the modifier's entries in this list at once, so a second record with the same
    // target finds nothing left.
    std::erase_if(LookupFor(record), [&](const ModifierSearchResult& filed) { return filed.modifier == registered; });
  }
}

void ModifierCache::RegisterModifiable(const std::shared_ptr<IModifiable>& modifiable) {
  // A later registration under the same id replaces the earlier one.
  _modifiables[modifiable->modifiableId()] = modifiable;
}

void ModifierCache::UnregisterModifiable(const IModifiable& modifiable) {
  // Stages share generator records, so the id may have passed to the next stage's generator already.
  const auto found = _modifiables.find(modifiable.modifiableId());
  if (found != _modifiables.end() && found->second->instanceId() == modifiable.instanceId()) _modifiables.erase(found);
}

void ModifierCache::Clear() { *this = {}; }

std::shared_ptr<IModifier> ModifierCache::GetModifier(std::string_view modifierId) const {
  return FindOrLog(_modifiers, modifierId, "IModifier");
}

std::shared_ptr<IModifiable> ModifierCache::GetModifiable(std::string_view modifiableId) const {
  return FindOrLog(_modifiables, modifiableId, "IModifiable");
}

ModifierCache::Records ModifierCache::RecordsAimedAt(std::string_view modifiableId) const {
  const auto specific = _specificModifierLookup.find(modifiableId);
  // A copy, which callers can filter and sort without touching the index. Records aimed at the id
  // come first, then the global ones.
  Records records = specific == _specificModifierLookup.end() ? Records() : specific->second;
  records.insert(records.end(), _globalModifierLookup.begin(), _globalModifierLookup.end());
  return records;
}

std::vector<ModifierSearchResult> ModifierCache::SearchModifiersAffectingModifiable(ModifierKind kind,
                                                                                    std::string_view modifiableId,
                                                                                    bool checkCanBeApplied,
                                                                                    ExcludedModifiers excluded) const {
  Records results = RecordsAimedAt(modifiableId);
  // `excluded` is compared by address, not by id. This filter also has to run before the sort,
  // which dereferences each record's category without a check.
  std::erase_if(results, [&](const ModifierSearchResult& result) {
    return !result.modifierData->IsOfKind(kind) || (checkCanBeApplied && !result.modifier->canBeApplied()) ||
           std::find(excluded.begin(), excluded.end(), result.modifier) != excluded.end();
  });
  // Stable, so within a category specific records stay ahead of global ones, and each group keeps
  // its order of registration.
  std::stable_sort(results.begin(), results.end(), [](const auto& a, const auto& b) {
    return std::is_lt(
        CompareCategories(*a.modifierData->_modifierCategoryData, *b.modifierData->_modifierCategoryData));
  });
  return results;
}

ModifierCache::Modifiers ModifierCache::GetModifiersAffectingModifiable(std::string_view modifiableId,
                                                                        std::optional<ModifierKind> kind) const {
  const auto modifiable = GetModifiable(modifiableId);
  // The kind of the target is needed below, so an id that is not registered gives an empty result.
  if (!modifiable) return {};

  decltype(_modifiers) affecting;
  for (const auto& [modifier, record] : RecordsAimedAt(modifiableId)) {
    // The order matters: `Matches` comes before the category is dereferenced. Whether the modifier
    // can be applied at present is not asked here, unlike in the search above.
    if (Matches(*record, kind) &&
        record->_modifierCategoryData->targetModifiableKind() == modifiable->modifiableKind()) {
      // The map drops duplicates: a modifier with two matching records is listed once. The lookup
      // needs no check, since filed entries belong to registered modifiers.
      affecting.insert(*_modifiers.find(modifier->modifierId()));
    }
  }
  return ValuesOf(affecting);
}

ModifierCache::Modifiables ModifierCache::GetModifiablesAffectedByModifier(std::string_view modifierId,
                                                                           std::optional<ModifierKind> kind) const {
  const auto modifier = GetModifier(modifierId);
  if (!modifier) return {};

  const auto& records = modifier->modifierDatas();
  // Starts from all modifiables and drops those that no record reaches, so a modifier without
  // records affects nothing.
  Modifiables affected = modifiables();
  std::erase_if(affected, [&](const auto& modifiable) {
    return std::none_of(records.begin(), records.end(), [&](const ModifierData& record) {
      // Has to come first, as the kind comparison below dereferences the category.
      if (!Matches(record, kind)) return false;
      if (!record._affectAll) return record._modifiableId == modifiable->modifiableId();
      return record._modifierCategoryData->targetModifiableKind() == modifiable->modifiableKind();
    });
  });
  return affected;
}

}  // namespace qf::cranwork
