#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

/// A unit count at which a generator grants a reward and raises the level of its own modifiers.
struct GeneratorUnitTargetData : StaticData {
  int _generatorUnitAmount = 0;
  std::string _rewardId;

  void Describe(Fields& f) override;
};

struct GeneratorUnitTargetSequenceData : StaticData, IEntityData {
  /// In ascending order of their amounts.
  std::vector<std::string> _generatorUnitTargetIds;

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
};

class GeneratorUnitTargetSequence final : public EntityController {
 public:
  using Targets = std::vector<std::shared_ptr<GeneratorUnitTargetData>>;

  GeneratorUnitTargetSequence(std::string id, Targets targets)
      : EntityController(std::move(id)), _generatorUnitTargets(std::move(targets)) {}

  [[nodiscard]] const Targets& generatorUnitTargets() const { return _generatorUnitTargets; }
  [[nodiscard]] int size() const { return static_cast<int>(_generatorUnitTargets.size()); }

  /// An index past the end gives the last target. None for a negative one, and in an empty sequence.
  [[nodiscard]] const GeneratorUnitTargetData* GetGeneratorUnitTarget(int targetIndex) const;
  /// 0 where there is no target.
  [[nodiscard]] int GetGeneratorUnitTargetAmount(int targetIndex) const;
  /// The number of targets that so many units have reached, which is the index of the next.
  [[nodiscard]] int GetGeneratorUnitTargetIndex(int units) const;
  /// How far the units are from the last target reached to the next, from 0 to 1.
  [[nodiscard]] float GetProgression(int units) const;

 private:
  Targets _generatorUnitTargets;
};

}  // namespace qf::cranwork
