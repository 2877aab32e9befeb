/*
 * Listens for entities that come and go, and files those that are modifiers or modifiables in the
 * shared cache. `ApplyModifiers` reads that cache to fold the matching records into a value, so
 * its result depends on the entity events handled so far. The subscriptions capture `this` and are
 * held by `_lifetime`.
 */
#include "cranwork/economy/modifier_manager.h"

#include "base/log.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/modifier_events.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/user_events.h"

namespace qf::cranwork {

void ModifierManager::Load() {
  _lifetime += _eventManager.Subscribe<ClearContentPlayerEvent>([this] { _modifierCache.Clear(); });
  _lifetime += _eventManager.Subscribe<EntityAddedEvent>([this](const EntityEvent& e) { OnEntityAdded(e.entity); });
  _lifetime += _eventManager.Subscribe<EntityRemovedEvent>([this](const EntityEvent& e) { OnEntityRemoved(e.entity); });
  _lifetime += _eventManager.Subscribe<SetContentPlayerEvent>(
      [this] { _loaderService.LoadAllEntitiesOfType<Boost, BoostData>(); });
}

void ModifierManager::Cleanup() {
  // The subscriptions end first, so that no later entity event can fill the cache again once it is
  // cleared.
  _lifetime.End();
  _modifierCache.Clear();
}

void ModifierManager::OnEntityAdded(const std::shared_ptr<IEntityController>& entity) {
  if (const auto modifier = std::dynamic_pointer_cast<IModifier>(entity)) {
    // Registered before the event is sent, so a handler that looks the modifier up finds it.
    // Removal likewise updates the cache first.
    _modifierCache.RegisterModifier(modifier);
    _eventManager.SendFor<ModifierRegisteredEvent>(modifier, entity);
  }
  // Not an `else`: one entity may be both, and then needs both entries.
  if (const auto modifiable = std::dynamic_pointer_cast<IModifiable>(entity)) {
    _modifierCache.RegisterModifiable(modifiable);
  }
}

void ModifierManager::OnEntityRemoved(const std::shared_ptr<IEntityController>& entity) {
  if (const auto* modifier = dynamic_cast<const IModifier*>(entity.get())) {
    _modifierCache.UnregisterModifier(*modifier);
    _eventManager.SendFor<ModifierUnregisteredEvent>(modifier, entity);
  }
  if (const auto* modifiable = dynamic_cast<const IModifiable*>(entity.get())) {
    _modifierCache.UnregisterModifiable(*modifiable);
  }
}

void ModifierManager::ApplyModifiers(ModifierKind kind, const IModifiable& modifiable, double& value,
                                     ExcludedModifiers excluded, int additionalLevels) const {
  const auto results = _modifierCache.SearchModifiersAffectingModifiable(kind, modifiable.modifiableId(),
                                                                         /*checkCanBeApplied=*/true, excluded);
  for (const auto& [modifier, record] : results) {
    // With index 2 and one additional level, the amount at 3 is used, or the last one if there are
    // fewer. Testing `HasAmount` first keeps `GetAmount` from throwing halfway, with `value` only
    // partly folded.
    const int level = additionalLevels + modifier->modifierDataIndex();
    if (record->HasAmount(level)) {
      record->_modifierCategoryData->Apply(record->GetAmount(level), value);
    } else {
      LogError("A modifier of category {0} has no amount at {1}", record->_modifierCategoryId, level);
    }
  }
}

}  // namespace qf::cranwork
