#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cranwork/economy/base_collector.h"
#include "cranwork/economy/unit_targets.h"
#include "cranwork/runtime/event.h"

namespace qf::cranwork {

struct GeneratorBalanceData : BaseCollectorBalanceData {
  /// An automated generator collects no more often than this.
  static constexpr Millis MIN_UPDATE_INTERVAL = 500;

  /// They apply from the first unit target on, one level higher with each further one.
  std::vector<ModifierData> _modifierDatas;
  double _costToAutomate = 0;
  std::string _automateCurrencyId;
  std::vector<UpgradeableCurrencyRequirement> _upgradeableCurrencyAutomationRequirements;
  double _baseGeneratorUnitCost = 0;
  std::string _generatorUnitCurrencyId;
  double _rampingCoefficient = 0;

  void Describe(Fields& f) override;
};

struct GeneratorData : BaseCollectorData {};

struct GeneratorEntityData : BaseCollectorEntityData {
  std::string _generatorDataId;
  std::string _generatorBalanceId;
  std::string _generatorUnitTargetSequenceId;

  [[nodiscard]] const std::string& baseCollectorDataId() const override { return _generatorDataId; }
  [[nodiscard]] const std::string& balanceDataId() const override { return _generatorBalanceId; }

  void Describe(Fields& f) override;
  /// Reports a record that it names and that is missing, and then gives none.
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

class GeneratorEntitySavedData : public BaseCollectorEntitySavedData {
 public:
  using BaseCollectorEntitySavedData::BaseCollectorEntitySavedData;

  /// The units say so; "_isPurchased" stays false in a generator's file.
  [[nodiscard]] bool isPurchased() const override { return _generatorUnit > 0; }
  void Buy(int units) override { IncrementGeneratorUnit(units); }

  [[nodiscard]] int generatorUnit() const { return _generatorUnit; }
  void IncrementGeneratorUnit(int units);

  /// The number of unit targets reached.
  [[nodiscard]] int generatorUnitTargetHit() const { return _generatorUnitTargetHit; }
  void SetGeneratorUnitTargetHit(int targets) { SetAndSave(_generatorUnitTargetHit, targets); }

  [[nodiscard]] bool isAutomated() const { return _isAutomated; }
  void Automate() { SetAndSave(_isAutomated, true); }

  /// Saves the record as fresh and then deletes its file, so the next write pass brings the fresh one back.
  void Ascend();

  void Describe(Fields& f) override;
  void Reset() override;
  void CheckRead() const override;

 private:
  int _generatorUnit = 0;
  bool _isAutomated = false;
  int _generatorUnitTargetHit = 0;
};

/// A stage's producer. It pays for each of its units, and once automated it collects by itself.
class GeneratorEntity : public BaseCollectorEntity, public IModifier {
 public:
  GeneratorEntity(BaseCollectorEntityParameters parameters, std::shared_ptr<GeneratorUnitTargetSequence> unitTargets,
                  DependencyContainer& container);

  [[nodiscard]] const GeneratorEntityData& generatorEntityData() const {
    return static_cast<const GeneratorEntityData&>(baseCollectorEntityData());
  }
  [[nodiscard]] const GeneratorData& generatorData() const {
    return static_cast<const GeneratorData&>(baseCollectorData());
  }
  [[nodiscard]] const GeneratorBalanceData& generatorBalanceData() const {
    return static_cast<const GeneratorBalanceData&>(baseCollectorBalanceData());
  }
  [[nodiscard]] GeneratorEntitySavedData& generatorEntitySavedData() const {
    return static_cast<GeneratorEntitySavedData&>(baseCollectorEntitySavedData());
  }
  [[nodiscard]] const GeneratorUnitTargetSequence& generatorUnitTargetSequence() const { return *_unitTargets; }
  [[nodiscard]] const AutoCollectState& autoCollectState() const { return *_autoCollectState; }
  [[nodiscard]] double costToAutomate() const { return generatorBalanceData()._costToAutomate; }

  void Initialize() override;
  using BaseCollectorEntity::Cleanup;
  void Cleanup(IEntityCache& entityCache) override;

  [[nodiscard]] bool CanBuy() const override;
  /// Gives the first unit.
  bool Buy() override;
  bool Collect(std::int64_t count) override;

  /// What `IncrementGeneratorUnitPlayerEvent` answers.
  [[nodiscard]] bool CanIncrementGeneratorUnit(int value) const;
  /// Does nothing when the event refuses. The running cycle goes on.
  void IncrementGeneratorUnit(int value);

  [[nodiscard]] bool IsAutomated() const { return generatorEntitySavedData().isAutomated(); }
  /// What `AutomateGeneratorPlayerEvent` answers.
  [[nodiscard]] bool CanAutomate() const;
  /// Both are false once it is automated.
  [[nodiscard]] bool MeetsAutomationUnlockRequirements() const;
  [[nodiscard]] bool MeetsAutomationCosts() const;
  /// Answers the event's refusal, and then does nothing. A running cycle goes on, and a finished one is collected.
  /// `granted` of the automation's currency is given in the same change, as for an automation that is free.
  Refused Automate(double granted = 0);

  [[nodiscard]] ModifiableKind modifiableKind() const override { return ModifiableKind::Generator; }
  [[nodiscard]] bool canBeApplied() const override { return targetsHit() > 0; }
  [[nodiscard]] int modifierDataIndex() const override { return targetsHit() - 1; }
  [[nodiscard]] const std::vector<ModifierData>& modifierDatas() const override {
    return generatorBalanceData()._modifierDatas;
  }

 protected:
  [[nodiscard]] GeneratorStateType GetInitialState() const override;
  [[nodiscard]] IGeneratorState& StateOf(GeneratorStateType type) override;

  void SendStateChangedEvent(GeneratorStateType previous, GeneratorStateType next) override;
  Refused SendCollectionEvent(std::int64_t count) override;
  void SendPayoutChangedEvent(double previousPayout) override;
  void SendSpeedChangedEvent(Millis previousDuration) override;

 private:
  [[nodiscard]] int targetsHit() const { return generatorEntitySavedData().generatorUnitTargetHit(); }
  void GeneratorUnitChanged(int startingUnitTargetIndex);

  std::shared_ptr<GeneratorUnitTargetSequence> _unitTargets;
  std::shared_ptr<AutoCollectState> _autoCollectState;
};

}  // namespace qf::cranwork
