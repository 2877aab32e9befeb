#pragma once

#include <span>
#include <string>
#include <vector>

#include "cranwork/economy/modifier_data.h"
#include "cranwork/runtime/entity.h"

namespace qf::cranwork {

/// An entity that changes others' numbers: a card, a boost, or a generator that has reached unit targets.
/// Whoever changes its level or whether it applies sends a `ModifierIndexChangedEvent`.
class IModifier : public virtual IEntityController {
 public:
  [[nodiscard]] const std::string& modifierId() const { return staticDataId(); }
  [[nodiscard]] virtual bool canBeApplied() const = 0;
  /// The level, which picks each record's amount.
  [[nodiscard]] virtual int modifierDataIndex() const = 0;
  /// They stay in place for as long as the entity lives.
  [[nodiscard]] virtual const std::vector<ModifierData>& modifierDatas() const = 0;
};

/// An entity whose numbers modifiers change.
class IModifiable : public virtual IEntityController {
 public:
  /// The id by which modifier records aim at it.
  [[nodiscard]] virtual const std::string& modifiableId() const = 0;
  [[nodiscard]] virtual ModifiableKind modifiableKind() const = 0;
};

/// The modifiers to leave out of a calculation.
using ExcludedModifiers = std::span<const IModifier* const>;

}  // namespace qf::cranwork
