/*
 * Implements the goals that count what happens to the stage's generators, and has each record
 * create its own kind of goal. On activation most kinds go through the generators, count what is
 * already achieved, subscribe to those that can still contribute, and finally hand the count to
 * SetProgressGoal; later events add to it through ProgressGoal. The order matters, because
 * reaching the target drops the subscriptions made so far. Data that cannot be satisfied is
 * reported, not thrown.
 */
#include "cranwork/progression/generator_goals.h"

#include <algorithm>

#include "cranwork/economy/generator.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/economy/unit_targets.h"
#include "cranwork/progression/highest_value_goal.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/entity_cache.h"
#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {
namespace {

using Generator = std::shared_ptr<GeneratorEntity>;

int UnitsOf(const GeneratorEntity& generator) { return generator.generatorEntitySavedData().generatorUnit(); }

/// What the goals about generators share.
template <class Base = Goal>
class GeneratorGoal : public Base {
 public:
  using Base::Base;

 protected:
  [[nodiscard]] std::vector<Generator> AllGenerators() const {
    return this->_entityCache.template GetEntities<GeneratorEntity>();
  }

  /// Those of the record's type, if it names one.
  [[nodiscard]] std::vector<Generator> EligibleGenerators() const {
    auto generators = AllGenerators();
    // The record decides whether there is a filter: one that does not derive from
    // GeneratorTypeGoalData lets all generators through. This is how AutomateGoal can serve both
    // the goal for one type and the goal for any type.
    if (const auto* data = dynamic_cast<const GeneratorTypeGoalData*>(&this->goalData())) {
      std::erase_if(generators, [&](const Generator& one) { return one->generatorData().id() != data->_generatorId; });
    }
    return generators;
  }

  /// Tells `handler` how many units the generator gained, by its purchase or by an increment.
  template <class Callback>
  void SubscribeToUnits(const Generator& generator, Callback handler) {
    // Makes two subscriptions under the same target, so a single UnsubscribeEventListener call for
    // the generator removes both. A purchase is passed on as a gain of one unit.
    this->template SubscribeEventListener<IncrementGeneratorUnitPlayerEvent>(
        generator, [handler](const IncrementGeneratorUnitPlayerEvent& event) { handler(event.value); });
    this->template SubscribeEventListener<BuyGeneratorPlayerEvent>(generator, [handler] { handler(1); });
  }

  void ReportTooFewGenerators(std::size_t count) const {
    this->ReportInvalidData(
        Format("Not enough eligible generators in the stage. Have: {0} Need: {1}", count, this->goalData()._amount));
  }
};

/// Counts the eligible generators that have taken a step which each takes once, and which `Event` announces.
template <class Event, auto HasTakenStep>
class GeneratorStepGoal : public GeneratorGoal<> {
 public:
  using GeneratorGoal::GeneratorGoal;

 private:
  // With an amount of 4 and five eligible generators, two of which have taken the step, progress
  // is set to 2 and the other three are listened to; the next two events complete the goal.
  void OnActivate() override {
    const auto generators = EligibleGenerators();
    int done = 0;
    for (const Generator& generator : generators) {
      if (std::invoke(HasTakenStep, generator)) {
        ++done;
        continue;
      }
      // The generator's listener is removed before progress is sent, so a generator counts once
      // even if its event comes again.
      SubscribeEventListener<Event>(generator, [this, generator] {
        UnsubscribeEventListener(*generator);
        ProgressGoal(1);
      });
    }
    // Only a report: the goal still counts the generators there are.
    if (static_cast<double>(generators.size()) < goalData()._amount) ReportTooFewGenerators(generators.size());
    // Must follow the loop. If the count already meets the target, this call drops the
    // subscriptions made above, and any made after it would stay. A count of 0 is ignored and
    // leaves the saved progress as it is.
    SetProgressGoal(done);
  }
};

using AutomateGoal = GeneratorStepGoal<AutomateGeneratorPlayerEvent, &GeneratorEntity::IsAutomated>;

// Differs from AutomateGeneratorsGoal only in its record, whose generator id makes
// EligibleGenerators filter. Being a type of its own gives it its own name in reports.
struct AutomateGeneratorTypeGoal final : AutomateGoal {
  using AutomateGoal::AutomateGoal;
};

struct AutomateGeneratorsGoal final : AutomateGoal {
  using AutomateGoal::AutomateGoal;
};

struct BuyGeneratorTypeGoal final : GeneratorStepGoal<BuyGeneratorPlayerEvent, &GeneratorEntity::IsBought> {
  using GeneratorStepGoal::GeneratorStepGoal;
};

struct CollectFromGeneratorTypeGoal final : GeneratorGoal<> {
  using GeneratorGoal::GeneratorGoal;

  // Past collections cannot be read from the generators, so activation sets no progress and the
  // saved value carries on. One event with a count of 3 adds 3.
  void OnActivate() override {
    const auto generators = EligibleGenerators();
    for (const Generator& generator : generators) {
      SubscribeEventListener<CollectFromGeneratorPlayerEvent>(
          generator,
          [this](const CollectFromGeneratorPlayerEvent& event) { ProgressGoal(static_cast<double>(event.count)); });
    }
    if (generators.empty()) ReportTooFewGenerators(0);
  }
};

/// Counts the generators that have at least the record's amount of units.
class UnitThresholdGoal : public GeneratorGoal<> {
 public:
  using GeneratorGoal::GeneratorGoal;

 protected:
  /// Looks no further once `enough` of them have.
  void CountGenerators(const std::vector<Generator>& generators, std::ptrdiff_t enough) {
    // With an amount of 10, `enough` at 3 and units of 10, 2, 12, 0 and 15, three generators
    // count, the ones with 2 and 0 are listened to, and progress is set to 3.
    int reached = 0;
    for (const Generator& generator : generators) {
      if (reached >= enough) break;
      if (HasReached(*generator)) {
        ++reached;
        continue;
      }
      // Looks at the units themselves and ignores the gain, so a jump from 9 to 25 past a
      // threshold of 10 counts once, just as a step to 10 does. Unsubscribing keeps later gains of
      // the same generator from counting again.
      SubscribeToUnits(generator, [this, generator](int) {
        if (!HasReached(*generator)) return;
        UnsubscribeEventListener(*generator);
        ProgressGoal(1);
      });
    }
    SetProgressGoal(reached);
  }

 private:
  [[nodiscard]] bool HasReached(const GeneratorEntity& generator) const {
    return UnitsOf(generator) >= goalData()._amount;
  }
};

struct GetGeneratorUnitsForAllGeneratorsGoal final : UnitThresholdGoal {
  using UnitThresholdGoal::UnitThresholdGoal;

  // Takes the number of generators only until a target is saved. After that, a generator that
  // joins the stage does not move the target.
  [[nodiscard]] double targetProgression() const override {
    return SavedTargetOr([&] { return static_cast<double>(AllGenerators().size()); });
  }

  void OnActivate() override {
    const auto generators = AllGenerators();
    if (generators.empty()) ReportInvalidData("No generator in this stage");
    CountGenerators(generators, std::ssize(generators));
  }
};

struct GetGeneratorUnitsForGeneratorsGoal final : UnitThresholdGoal {
  using UnitThresholdGoal::UnitThresholdGoal;

  [[nodiscard]] int generatorAmount() const {
    return dataAs<GetGeneratorUnitsForGeneratorsGoalData>()._generatorAmount;
  }
  // The record's two numbers have separate roles: with `_generatorAmount` 3 and `_amount` 25, the
  // target is 3 and each of those generators needs 25 units.
  [[nodiscard]] double targetProgression() const override { return generatorAmount(); }

  void OnActivate() override {
    const auto generators = AllGenerators();
    if (std::ssize(generators) < generatorAmount()) {
      ReportInvalidData("The generatorAmount from the goal data must be less or equal to the number of generators.");
    }
    CountGenerators(generators, generatorAmount());
  }
};

struct GetGeneratorUnitsForGeneratorTypeGoal final : GeneratorGoal<HighestValueGoal<GeneratorEntity>> {
  using GeneratorGoal::GeneratorGoal;

  [[nodiscard]] int ValueOf(const GeneratorEntity& generator) const override { return UnitsOf(generator); }

  void Watch(const Generator& generator) override {
    // Passes on the generator and not the gain, since this goal follows the units one generator
    // has and not a sum of increments.
    SubscribeToUnits(generator, [this, generator](int) { OnValueRaised(generator); });
  }

  void OnActivate() override {
    if (AllGenerators().empty()) ReportInvalidData("No IGeneratorEntity can be found in the stage.");
    const auto generators = EligibleGenerators();
    // Returns here because FindLeader needs at least one generator to choose from.
    if (generators.empty()) {
      return ReportInvalidData(
          Format("No Generator with id {0} in the Stage", dataAs<GeneratorTypeGoalData>()._generatorId));
    }
    // Progress starts from the units of a single generator, unlike GetTotalGeneratorUnitsGoal,
    // which adds them up.
    SetProgressGoal(UnitsOf(FindLeader(generators)));
  }
};

struct GetTotalGeneratorUnitsGoal final : GeneratorGoal<> {
  using GeneratorGoal::GeneratorGoal;

  void OnActivate() override {
    const auto generators = AllGenerators();
    if (generators.empty()) ReportInvalidData("no generator in this stage");
    // Generators with 3 and 5 units start the goal at 8, and an increment of 4 then brings it to
    // 12. The starting sum replaces the saved progress, so units gained while nobody listened are
    // included.
    double total = 0;
    for (const Generator& generator : generators) {
      total += UnitsOf(*generator);
      SubscribeToUnits(generator, [this](int gained) { ProgressGoal(gained); });
    }
    SetProgressGoal(total);
  }
};

struct HitGeneratorUnitTargetsGoal final : GeneratorGoal<> {
  using GeneratorGoal::GeneratorGoal;

  // A sequence of 5 targets with 2 already hit leaves 3.
  [[nodiscard]] static int GetAvailableUnitTargets(const GeneratorEntity& generator) {
    return generator.generatorUnitTargetSequence().size() -
           generator.generatorEntitySavedData().generatorUnitTargetHit();
  }

  // An amount of 10 with 3 and 4 targets left gives a target of 7. It has to be read from the
  // saved record afterwards, because each hit lowers what is left and would otherwise shrink the
  // target along with the progress.
  [[nodiscard]] double targetProgression() const override {
    return SavedTargetOr([&] {
      double available = 0;
      for (const Generator& generator : AllGenerators()) available += GetAvailableUnitTargets(*generator);
      return std::min(goalData()._amount, available);
    });
  }

  // Sets no starting progress: targets hit before the goal began do not count, and they are left
  // out of the target as well.
  void OnActivate() override {
    for (const Generator& generator : AllGenerators()) {
      if (GetAvailableUnitTargets(*generator) <= 0) continue;
      SubscribeEventListener<GeneratorUnitTargetHitEvent>(generator, [this](const GeneratorUnitTargetHitEvent& event) {
        // One event can cross several targets, so a move from index 2 to 4 adds 2.
        ProgressGoal(event.newIndex - event.previousIndex);
      });
    }
  }
};

}  // namespace

void GeneratorTypeGoalData::Describe(Fields& f) {
  GoalData::Describe(f);
  f("_generatorId", _generatorId);
}

// Both numbers must be above 0, as either one at 0 would leave nothing to reach.
void GetGeneratorUnitsForGeneratorsGoalData::Validate() const {
  GoalData::Validate();
  if (_amount > 0 && _generatorAmount > 0) return;
  CranworkLog::LogException(
      InvalidGoalDataException(*this, "Invalid target amount for GetGeneratorUnitsForGeneratorsGoal"));
}

void GetGeneratorUnitsForGeneratorsGoalData::Describe(Fields& f) {
  GoalData::Describe(f);
  f("_generatorAmount", _generatorAmount);
}

// Each CreateGoal passes its own record, and that pairing is what makes the goal's unchecked cast
// in dataAs valid.
std::shared_ptr<Goal> AutomateGeneratorTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<AutomateGeneratorTypeGoal>(*this, container);
}

std::shared_ptr<Goal> AutomateGeneratorsGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<AutomateGeneratorsGoal>(*this, container);
}

std::shared_ptr<Goal> BuyGeneratorTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<BuyGeneratorTypeGoal>(*this, container);
}

std::shared_ptr<Goal> CollectFromGeneratorTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<CollectFromGeneratorTypeGoal>(*this, container);
}

std::shared_ptr<Goal> GetGeneratorUnitsForAllGeneratorsGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<GetGeneratorUnitsForAllGeneratorsGoal>(*this, container);
}

std::shared_ptr<Goal> GetGeneratorUnitsForGeneratorsGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<GetGeneratorUnitsForGeneratorsGoal>(*this, container);
}

// The goal reads `_generatorId` through dataAs, so its record must derive from
// GeneratorTypeGoalData.
std::shared_ptr<Goal> GetGeneratorUnitsForGeneratorTypeGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<GetGeneratorUnitsForGeneratorTypeGoal>(*this, container);
}

std::shared_ptr<Goal> GetTotalGeneratorUnitsGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<GetTotalGeneratorUnitsGoal>(*this, container);
}

std::shared_ptr<Goal> HitGeneratorUnitTargetsGoalData::CreateGoal(DependencyContainer& container) const {
  return std::make_shared<HitGeneratorUnitTargetsGoal>(*this, container);
}

}  // namespace qf::cranwork
