#pragma once

#include <compare>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

class IStaticDataManager;

enum class ModifiableKind { Generator, Collector, Stage };

/// The value that a category changes.
enum class ModifierKind {
  GeneratorPayout,
  GeneratorSpeed,
  GeneratorUnitCost,
  CollectorPayout,
  CollectorSpeed,
  AscensionPower,
};

struct ModifierOperator {
  static constexpr const char* PLUS = "+";
  static constexpr const char* MULTIPLY = "*";
};

/// How and when an amount is folded into a value. One kind may have several, such as a sum and then a product.
struct ModifierCategoryData : StaticData {
  std::string _operation;
  /// Lower applies first.
  int _priority = 0;

  [[nodiscard]] virtual ModifierKind kind() const = 0;
  [[nodiscard]] ModifiableKind targetModifiableKind() const;

  /// The speed kinds work on a duration in milliseconds: "+" takes seconds off, "*" divides, and 1 is the floor.
  void Apply(double modifierAmount, double& value) const;

  void Describe(Fields& f) override;
};

/// The order of applying: by priority, then by id as a dictionary would have it.
[[nodiscard]] std::weak_ordering CompareCategories(const ModifierCategoryData& a, const ModifierCategoryData& b);

template <ModifierKind Kind>
struct ModifierCategoryOfKind : ModifierCategoryData {
  static constexpr ModifierKind kKind = Kind;

  [[nodiscard]] ModifierKind kind() const final { return Kind; }
};

struct GeneratorPayoutModifierCategoryData : ModifierCategoryOfKind<ModifierKind::GeneratorPayout> {};
struct GeneratorSpeedModifierCategoryData : ModifierCategoryOfKind<ModifierKind::GeneratorSpeed> {};
struct GeneratorUnitCostModifierCategoryData : ModifierCategoryOfKind<ModifierKind::GeneratorUnitCost> {};
struct CollectorPayoutModifierCategoryData : ModifierCategoryOfKind<ModifierKind::CollectorPayout> {};
struct CollectorSpeedModifierCategoryData : ModifierCategoryOfKind<ModifierKind::CollectorSpeed> {};
struct AscensionPowerModifierCategoryData : ModifierCategoryOfKind<ModifierKind::AscensionPower> {};

/// One effect of a card, a boost or a generator's unit targets.
struct ModifierData {
  bool _affectAll = false;
  /// A `GeneratorData`'s, a `CollectorData`'s or a stage's id.
  std::string _modifiableId;
  std::string _modifierCategoryId;
  /// One for each level of the modifier.
  std::vector<double> _amounts;
  /// Not authored: found when the modifier's entity is built. None when the id names no category.
  mutable std::shared_ptr<const ModifierCategoryData> _modifierCategoryData;

  /// Levels past the end keep the last amount. Throws `ArgumentException` for a negative one, or without amounts.
  [[nodiscard]] double GetAmount(int index) const;
  /// Whether `GetAmount(index)` has an answer.
  [[nodiscard]] bool HasAmount(int index) const { return !_amounts.empty() && index >= 0; }

  [[nodiscard]] bool IsOfKind(ModifierKind kind) const {
    return _modifierCategoryData && _modifierCategoryData->kind() == kind;
  }
  [[nodiscard]] bool IsAimedAt(std::string_view modifiableId) const {
    return _affectAll || _modifiableId == modifiableId;
  }

  void Describe(Fields& f);
};

/// Gives each record the category that it names.
void InitializeModifierData(std::span<const ModifierData> records, const IStaticDataManager& staticData);

}  // namespace qf::cranwork
