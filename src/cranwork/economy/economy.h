#pragma once

#include "base/time.h"
#include "cranwork/economy/modifier.h"
#include "cranwork/runtime/service.h"

namespace qf::cranwork {

class BaseCollectorEntity;
class CurrencyManager;
class GeneratorEntity;
class ModifierManager;

/// The one place where the numbers of production are worked out. It keeps no state.
class Economy : public IService {
 public:
  static constexpr int DEFAULT_ASCENSION_POWER = 1;
  static constexpr int kNoCap = -1;
  /// Where a search without a cap gives up, as it must when units cost nothing.
  static constexpr int kMaxUncappedUnits = 100'000;

  Economy(const CurrencyManager& currencyManager, const ModifierManager& modifierManager)
      : _currencyManager(currencyManager), _modifierManager(modifierManager) {}

  /// Of one cycle.
  [[nodiscard]] double GetPayout(const BaseCollectorEntity& entity, bool applyModifiers = false,
                                 ExcludedModifiers excluded = {}) const;

  /// Of one cycle, as the balance record has it.
  [[nodiscard]] Millis GetDuration(const BaseCollectorEntity& entity) const;
  /// At least 1, with halves rounded to even.
  [[nodiscard]] Millis GetDuration(const BaseCollectorEntity& entity, bool applyModifiers,
                                   ExcludedModifiers excluded = {}) const;

  /// The next units' prices, each rounded up and then modified by itself.
  [[nodiscard]] double GetIncrementGeneratorUnitCost(int unitsToIncrease, const GeneratorEntity& generator,
                                                     bool applyModifiers, ExcludedModifiers excluded = {}) const;
  [[nodiscard]] int GetMaxAffordableUnits(const GeneratorEntity& generator, bool applyModifiers, int maxCap = kNoCap,
                                          ExcludedModifiers excluded = {}) const;
  /// 0 once every target is reached.
  [[nodiscard]] int GetAffordableUnitsToNextTarget(const GeneratorEntity& generator, bool applyModifiers,
                                                   ExcludedModifiers excluded = {}) const;

  [[nodiscard]] virtual double GetAscensionPower(const IModifiable& stage, bool applyModifiers, double ascensionPower,
                                                 ExcludedModifiers excluded = {});

 protected:
  [[nodiscard]] virtual double GetGeneratorPayout(double basePayout, int generatorUnit) const;
  /// The price of one more unit, before modifiers.
  [[nodiscard]] virtual double GetSingleGeneratorUnitCost(double baseGeneratorUnitCost, int currentGeneratorUnit,
                                                          double rampingCoefficient) const;

  const CurrencyManager& _currencyManager;
  const ModifierManager& _modifierManager;

 private:
  /// The price of the next unit once `unitsAhead` more have been bought.
  [[nodiscard]] double GetUnitCost(int unitsAhead, const GeneratorEntity& generator, bool applyModifiers,
                                   ExcludedModifiers excluded) const;
};

}  // namespace qf::cranwork
