#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "cranwork/economy/modifier.h"

namespace qf::cranwork {

/// One record of one modifier. Valid while that modifier is registered.
struct ModifierSearchResult {
  const IModifier* modifier;
  const ModifierData* modifierData;
};

/// Finds the modifier records that act on an entity without scanning those that act on others.
class ModifierCache {
 public:
  using Modifiers = std::vector<std::shared_ptr<IModifier>>;
  using Modifiables = std::vector<std::shared_ptr<IModifiable>>;

  /// Both in the order of their ids.
  [[nodiscard]] Modifiers modifiers() const;
  [[nodiscard]] Modifiables modifiables() const;

  /// Replaces the one with the same id. A record without a category or a target is reported, and acts on nothing.
  void RegisterModifier(const std::shared_ptr<IModifier>& modifier);
  void UnregisterModifier(const IModifier& modifier);
  void RegisterModifiable(const std::shared_ptr<IModifiable>& modifiable);
  void UnregisterModifiable(const IModifiable& modifiable);
  void Clear();

  /// None when the id is not registered.
  [[nodiscard]] std::shared_ptr<IModifier> GetModifier(std::string_view modifierId) const;
  [[nodiscard]] std::shared_ptr<IModifiable> GetModifiable(std::string_view modifiableId) const;

  /// The records of one kind that are aimed at the modifiable or at all, once each, in the order of applying.
  [[nodiscard]] std::vector<ModifierSearchResult> SearchModifiersAffectingModifiable(
      ModifierKind kind, std::string_view modifiableId, bool checkCanBeApplied = true,
      ExcludedModifiers excluded = {}) const;

  /// Through records of one kind, or of any; whether the modifier applies at present does not matter.
  [[nodiscard]] Modifiers GetModifiersAffectingModifiable(std::string_view modifiableId,
                                                          std::optional<ModifierKind> kind = {}) const;
  [[nodiscard]] Modifiables GetModifiablesAffectedByModifier(std::string_view modifierId,
                                                             std::optional<ModifierKind> kind = {}) const;

 private:
  using Records = std::vector<ModifierSearchResult>;

  /// The list in which a record is filed.
  [[nodiscard]] Records& LookupFor(const ModifierData& record);
  [[nodiscard]] Records RecordsAimedAt(std::string_view modifiableId) const;

  std::map<std::string, std::shared_ptr<IModifier>, std::less<>> _modifiers;
  std::map<std::string, std::shared_ptr<IModifiable>, std::less<>> _modifiables;
  std::unordered_map<std::string, Records, TextHash, std::equal_to<>> _specificModifierLookup;
  Records _globalModifierLookup;
};

}  // namespace qf::cranwork
