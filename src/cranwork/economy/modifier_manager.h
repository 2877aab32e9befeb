#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/lifetime.h"
#include "cranwork/economy/modifier_cache.h"
#include "cranwork/economy/only_those.h"
#include "cranwork/runtime/service.h"

namespace qf::cranwork {

class IEventManager;
class ILoaderService;

/// Keeps the modifier cache in step with the entity cache, builds each content's boosts, and applies modifiers.
class ModifierManager final : public IService {
 public:
  ModifierManager(IEventManager& eventManager, ILoaderService& loaderService, ModifierCache& modifierCache)
      : _eventManager(eventManager), _loaderService(loaderService), _modifierCache(modifierCache) {}

  void Load() override;
  void Cleanup() override;

  /// Folds into `value` every record of that kind which acts on the modifiable at present, each as if its modifier
  /// had `additionalLevels` more. A record that cannot be applied is reported and skipped.
  void ApplyModifiers(ModifierKind kind, const IModifiable& modifiable, double& value, ExcludedModifiers excluded = {},
                      int additionalLevels = 0) const;

  /// None when the id is not registered, or not a `T`.
  template <class T = IModifier>
  [[nodiscard]] std::shared_ptr<T> GetModifier(std::string_view id) const {
    return std::dynamic_pointer_cast<T>(_modifierCache.GetModifier(id));
  }

  template <class T = IModifiable>
  [[nodiscard]] std::shared_ptr<T> GetModifiable(std::string_view id) const {
    return std::dynamic_pointer_cast<T>(_modifierCache.GetModifiable(id));
  }

  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetAllModifiersOfType() const {
    return OnlyThose<T>(_modifierCache.modifiers());
  }

  template <class T>
  [[nodiscard]] std::vector<std::shared_ptr<T>> GetAllModifiablesOfType() const {
    return OnlyThose<T>(_modifierCache.modifiables());
  }

  [[nodiscard]] ModifierCache::Modifiers GetModifiersAffectingModifiable(std::string_view modifiableId,
                                                                         std::optional<ModifierKind> kind = {}) const {
    return _modifierCache.GetModifiersAffectingModifiable(modifiableId, kind);
  }

  [[nodiscard]] ModifierCache::Modifiables GetModifiablesAffectedByModifier(
      std::string_view modifierId, std::optional<ModifierKind> kind = {}) const {
    return _modifierCache.GetModifiablesAffectedByModifier(modifierId, kind);
  }

 private:
  void OnEntityAdded(const std::shared_ptr<IEntityController>& entity);
  void OnEntityRemoved(const std::shared_ptr<IEntityController>& entity);

  IEventManager& _eventManager;
  ILoaderService& _loaderService;
  ModifierCache& _modifierCache;
  Lifetime _lifetime;
};

}  // namespace qf::cranwork
