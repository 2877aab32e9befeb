/*
 * Supplies the random values and default parts of the economy builders. An entity's record refers
 * to its parts by id, so Complete, which Build calls before it copies the record, creates the
 * parts that were not given, adds them to the manager and writes down their ids.
 */
#include "cranwork/testing/economy_builders.h"

#include "cranwork/runtime/exceptions.h"

namespace qf::cranwork {
namespace {

IStaticDataManager& Required(IStaticDataManager* manager) {
  if (!manager) throw NullReferenceException("Building an entity's record needs a static-data manager");
  return *manager;
}

// The returned reference points into the part, which the builder's member keeps alive while the
// caller copies the id.
const std::string& AddPart(IStaticDataManager& manager, const std::shared_ptr<IStaticData>& part) {
  manager.AddData(part);
  return part->id();
}

}  // namespace

CurrencyAmountBuilder& CurrencyAmountBuilder::WithRandomValue(std::string currencyId) {
  return WithCurrencyId(std::move(currencyId)).WithCurrencyAmount(Random().Range(1.0f, 10'000.0f));
}

ModifierDataBuilder& ModifierDataBuilder::WithRandomAmounts(int levels) {
  const double step = Random().NextDouble() * 2.72e10;
  _record._amounts.clear();
  // Amounts rise in equal steps and start at one step, not zero: a step of 2e9 and three levels
  // give 2e9, 4e9 and 6e9. Earlier amounts are replaced, and zero levels leave the list empty.
  for (int level = 0; level < levels; ++level) _record._amounts.push_back(step * (level + 1));
  return *this;
}

TimedBoostDataBuilder& TimedBoostDataBuilder::WithRandomDurations() {
  const Millis duration = _random.Range(1, 18'000'000);
  // The maximum is a whole multiple of the duration and so is never below it: 60,000 ms with a
  // factor of 3 gives 180,000 ms.
  return WithDuration(duration).WithMaxDuration(duration * _random.Range(1, 10));
}

CollectorBalanceDataBuilder& CollectorBalanceDataBuilder::WithDummyRandomValues(const std::string& currencyId) {
  // Costs and payout use the same currency, whose id is not looked up here. The two durations are
  // drawn separately and need not match.
  return WithCostToBuy(currencyId, RandomAmount(1e17))
      .WithPayout(currencyId, RandomAmount(1e14))
      .WithInitialDurationInSeconds(RandomSeconds())
      .WithBaseDurationInSeconds(RandomSeconds());
}

GeneratorBalanceDataBuilder& GeneratorBalanceDataBuilder::WithDummyRandomValues(const std::string& currencyId) {
  return WithCostToBuy(currencyId, RandomAmount(1e17))
      .WithCostToAutomate(currencyId, RandomAmount(2e41))
      .WithPayout(currencyId, RandomAmount(1e14))
      .WithGeneratorUnitCost(currencyId, RandomAmount(1e14))
      .WithRampingCoefficient(RandomAmount(0.5))
      .WithDurationInSeconds(RandomSeconds());
}

void CollectorEntityDataBuilder::Complete() {
  IStaticDataManager& manager = Required(_staticDataManager);
  // A default part stays in the builder, so a second Build refers to the same part, not to a new
  // one.
  if (!_data) _data = CollectorDataBuilder().WithStaticDataManager(manager).Build();
  _record._collectorDataId = AddPart(manager, _data);
  if (!_balance) _balance = CollectorBalanceDataBuilder().Build();
  _record._collectorBalanceId = AddPart(manager, _balance);
}

void GeneratorEntityDataBuilder::Complete() {
  IStaticDataManager& manager = Required(_staticDataManager);
  if (!_data) _data = GeneratorDataBuilder().WithStaticDataManager(manager).Build();
  _record._generatorDataId = AddPart(manager, _data);
  // The default balance is built without a manager because AddPart adds it on the next line.
  if (!_balance) _balance = GeneratorBalanceDataBuilder().Build();
  _record._generatorBalanceId = AddPart(manager, _balance);
  if (!_sequence) {
    // The sequence holds only the target's id, and AddPart adds only the sequence, so the target
    // has to be given the manager itself.
    const auto target = GeneratorUnitTargetDataBuilder().WithStaticDataManager(manager).Build();
    _sequence = GeneratorUnitTargetSequenceDataBuilder().WithGeneratorUnitTargetIds({target->id()}).Build();
  }
  _record._generatorUnitTargetSequenceId = AddPart(manager, _sequence);
}

}  // namespace qf::cranwork
