/*
 * Turns an ascending list of unit counts into an index, an amount and a fraction of progress. The
 * sequence is built by resolving target ids through the static data manager, and its lookups build
 * on one another: progress asks for the index of the next target, then for the amounts on either
 * side of it.
 */
#include "cranwork/economy/unit_targets.h"

#include <algorithm>

#include "base/log.h"
#include "base/numeric.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/static_data_manager.h"

namespace qf::cranwork {

void GeneratorUnitTargetData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_generatorUnitAmount", _generatorUnitAmount);
  f("_rewardId", _rewardId);
}

void GeneratorUnitTargetSequenceData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_generatorUnitTargetIds", _generatorUnitTargetIds);
}

std::shared_ptr<IEntityController> GeneratorUnitTargetSequenceData::Create(DependencyContainer& container) const {
  return std::make_shared<GeneratorUnitTargetSequence>(
      _id, container.Resolve<IStaticDataManager>().GetDataForIds<GeneratorUnitTargetData>(_generatorUnitTargetIds));
}

const GeneratorUnitTargetData* GeneratorUnitTargetSequence::GetGeneratorUnitTarget(int targetIndex) const {
  if (targetIndex < 0) {
    LogError("The index of IGeneratorUnitTarget cannot be < 0.");
    return nullptr;
  }
  if (targetIndex < size()) return _generatorUnitTargets[targetIndex].get();
  // Has to come before `back()`, which is undefined on an empty vector.
  if (size() == 0) return nullptr;
  CranworkLog::LogWarning("targetIndex of {0} exceeds the maximum index {1} using the maximum index {1} instead.",
                          targetIndex, size() - 1);
  return _generatorUnitTargets.back().get();
}

int GeneratorUnitTargetSequence::GetGeneratorUnitTargetAmount(int targetIndex) const {
  const GeneratorUnitTargetData* target = GetGeneratorUnitTarget(targetIndex);
  return target ? target->_generatorUnitAmount : 0;
}

// A target counts as reached at exactly its amount, because the search wants the first one
// strictly above the units. With amounts 10, 25 and 50, 9 units give 0, 10 give 1, and 50 give 3,
// which equals `size()`.
int GeneratorUnitTargetSequence::GetGeneratorUnitTargetIndex(int units) const {
  const auto next = std::find_if(_generatorUnitTargets.begin(), _generatorUnitTargets.end(),
                                 [&](const auto& target) { return target->_generatorUnitAmount > units; });
  return static_cast<int>(next - _generatorUnitTargets.begin());
}

float GeneratorUnitTargetSequence::GetProgression(int units) const {
  // An empty sequence counts as complete. Without this line `next` would equal a size of 0 and the
  // warning would ask for the amount at index -1.
  if (size() == 0) return 1;
  const int next = GetGeneratorUnitTargetIndex(units);
  if (next == size()) {
    CranworkLog::LogWarning(
        "Number of units ({0}) has exceed the maximum units amount of {1} returning progress of 1.0f.", units,
        GetGeneratorUnitTargetAmount(next - 1));
    return 1;
  }

  // Before the first target the span starts at 0. With amounts 10 and 25, 16 units give (16 - 10)
  // / (25 - 10) = 0.4. The 64-bit type keeps the subtractions from overflowing.
  const std::int64_t from = next == 0 ? 0 : GetGeneratorUnitTargetAmount(next - 1);
  const std::int64_t to = GetGeneratorUnitTargetAmount(next);
  // Both ends are 0 when the first target is 0 and the units are negative; the test then avoids
  // dividing by zero.
  return from == to ? 0 : Clamp01(static_cast<float>(units - from) / static_cast<float>(to - from));
}

}  // namespace qf::cranwork
