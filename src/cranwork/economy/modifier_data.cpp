/*
 * Turns authored modifier records into changes of a number. A record names its category by id, and
 * `InitializeModifierData` resolves that id to a shared object. `GetAmount` then picks the amount
 * for a level, and the category's `Apply` folds it into the caller's value in place. The speed
 * kinds take their own path, because their value is a duration, which must shrink as speed grows.
 * `CompareCategories` gives the order of folding, which matters because sums and products do not
 * commute.
 */
#include "cranwork/economy/modifier_data.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/economy/base_collector.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/static_data_manager.h"

namespace qf::cranwork {

namespace {

/// Punctuation, then digits, then letters whatever their case.
int DictionaryRank(char c) {
  // The ranges cannot overlap: other characters stay at 255 or below, digits start at 256 and
  // letters at 512. Both cases of a letter share a rank, so 'b' and 'B' are both 513.
  if (c >= 'a' && c <= 'z') return 512 + (c - 'a');
  if (c >= 'A' && c <= 'Z') return 512 + (c - 'A');
  if (c >= '0' && c <= '9') return 256 + (c - '0');
  return c == '_' ? 0 : static_cast<unsigned char>(c);
}

std::weak_ordering CompareAsInDictionary(std::string_view a, std::string_view b) {
  const auto order = std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return DictionaryRank(x) <=> DictionaryRank(y); });
  // Where only the case differs, the small letter comes first.
  return std::is_neq(order) ? order : b <=> a;
}

void ApplyToDuration(const ModifierCategoryData& category, double amount, double& duration) {
  if (category._operation == ModifierOperator::PLUS) {
    // From a duration of 10000, a "+" of 2 leaves 8000 and a "*" of 2 leaves 5000.
    duration -= static_cast<double>(TimerUtil::SecondsToMilliseconds(static_cast<float>(amount)));
  } else if (category._operation == ModifierOperator::MULTIPLY) {
    duration /= amount;
  }

  constexpr Millis kFloor = BaseCollectorBalanceData::MIN_DURATION;
  if (duration < kFloor) {
    LogWarning("{0}: {1} is attempting to modify the speed: {2} to be lower than the minimum generator speed: {3}",
               TypeName(typeid(category)), category.id(), duration, kFloor);
    duration = kFloor;
  }
}

}  // namespace

ModifiableKind ModifierCategoryData::targetModifiableKind() const {
  switch (kind()) {
    case ModifierKind::GeneratorPayout:
    case ModifierKind::GeneratorSpeed:
    case ModifierKind::GeneratorUnitCost: return ModifiableKind::Generator;
    case ModifierKind::CollectorPayout:
    case ModifierKind::CollectorSpeed: return ModifiableKind::Collector;
    case ModifierKind::AscensionPower: break;
  }
  return ModifiableKind::Stage;
}

void ModifierCategoryData::Apply(double modifierAmount, double& value) const {
  if (kind() == ModifierKind::GeneratorSpeed || kind() == ModifierKind::CollectorSpeed) {
    ApplyToDuration(*this, modifierAmount, value);
  } else if (_operation == ModifierOperator::PLUS) {
    value += modifierAmount;
  } else if (_operation == ModifierOperator::MULTIPLY) {
    value *= modifierAmount;
  } else {
    LogError("Invalid symbol [{0}] found for the ModifierCategoryData {1}.", _operation, _id);
  }
}

void ModifierCategoryData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_operation", _operation);
  f("_priority", _priority);
}

std::weak_ordering CompareCategories(const ModifierCategoryData& a, const ModifierCategoryData& b) {
  // With 10 as the value, "+" 5 at priority 0 and "*" 2 at priority 1 give 30; the other way round
  // they would give 25.
  if (a._priority != b._priority) return a._priority <=> b._priority;
  return CompareAsInDictionary(a.id(), b.id());
}

double ModifierData::GetAmount(int index) const {
  if (!HasAmount(index)) {
    throw ArgumentException(Format("A modifier of category {0} has no amount at {1}", _modifierCategoryId, index));
  }
  // The check above keeps `size() - 1` from wrapping on an empty list and a negative index from
  // becoming huge in the cast. With amounts 1.5, 2 and 3, index 1 gives 2 and index 7 gives 3.
  return _amounts[std::min(static_cast<std::size_t>(index), _amounts.size() - 1)];
}

void ModifierData::Describe(Fields& f) {
  f("_affectAll", _affectAll);
  f("_modifiableId", _modifiableId);
  f("_modifierCategoryId", _modifierCategoryId);
  f("_amounts", _amounts);
}

void InitializeModifierData(std::span<const ModifierData> records, const IStaticDataManager& staticData) {
  for (const ModifierData& record : records) {
    // The records are const here; only the mutable category pointer is filled in.
    record._modifierCategoryData = staticData.GetData<ModifierCategoryData>(record._modifierCategoryId);
  }
}

}  // namespace qf::cranwork
