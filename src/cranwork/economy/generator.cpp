/*
 * Builds a generator from its records and turns each player action into an event that may refuse
 * it. Units, targets hit and the automation flag live in the saved record, and the entity reads
 * them back after an event instead of changing them itself. Buying and adding units share one
 * follow-up, which announces newly hit targets and refreshes the cache. Collecting picks the next
 * state by whether the generator is automated, and the `Send...` overrides report changes as
 * generator events.
 */
#include "cranwork/economy/generator.h"

#include <algorithm>

#include "base/format.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/loader_service.h"

namespace qf::cranwork {

void GeneratorBalanceData::Describe(Fields& f) {
  BaseCollectorBalanceData::Describe(f);
  f("_modifierDatas", _modifierDatas);
  f("_costToAutomate", _costToAutomate);
  f("_automateCurrencyId", _automateCurrencyId);
  f("_upgradeableCurrencyAutomationRequirements", _upgradeableCurrencyAutomationRequirements);
  f("_baseGeneratorUnitCost", _baseGeneratorUnitCost);
  f("_generatorUnitCurrencyId", _generatorUnitCurrencyId);
  f("_rampingCoefficient", _rampingCoefficient);
}

void GeneratorEntityData::Describe(Fields& f) {
  BaseCollectorEntityData::Describe(f);
  f("_generatorDataId", _generatorDataId);
  f("_generatorBalanceId", _generatorBalanceId);
  f("_generatorUnitTargetSequenceId", _generatorUnitTargetSequenceId);
}

std::shared_ptr<IEntityController> GeneratorEntityData::Create(DependencyContainer& container) const {
  const auto data = FindNamedData<GeneratorData>(*this, _generatorDataId, container);
  const auto balance = FindNamedData<GeneratorBalanceData>(*this, _generatorBalanceId, container);
  const auto unitTargets =
      container.Resolve<ILoaderService>().LoadEntity<GeneratorUnitTargetSequence, GeneratorUnitTargetSequenceData>(
          _generatorUnitTargetSequenceId);
  // One missing record is enough to give up. This comes before the saved record is asked for, and
  // it lets `GeneratorEntity` dereference its data and targets without checks.
  if (!data || !balance || !unitTargets) return nullptr;

  BaseCollectorEntityParameters parameters{SharedFrom(this), data, balance,
                                           RequireSavedData<GeneratorEntitySavedData>(*this, container)};
  return std::make_shared<GeneratorEntity>(std::move(parameters), unitTargets, container);
}

std::shared_ptr<ISavedData> GeneratorEntityData::CreateSavedData(const std::string& savedId,
                                                                 DependencyContainer& container) const {
  return std::make_shared<GeneratorEntitySavedData>(savedId, container);
}

void GeneratorEntitySavedData::IncrementGeneratorUnit(int units) {
  // Adding in double avoids an int overflow: 2147483647 + 1 is exact there, and is brought back to
  // int before the cap applies. A total above `kMostUnits` is cut to it, and the surplus units are
  // lost.
  SetAndSave(_generatorUnit, std::min(ClampCast<int>(static_cast<double>(_generatorUnit) + units), kMostUnits));
}

void GeneratorEntitySavedData::CheckRead() const {
  // A count equal to `kMostUnits` passes, as `IncrementGeneratorUnit` can reach it.
  if (_generatorUnit > kMostUnits || _generatorUnitTargetHit > kMostUnits) {
    throw JsonError(
        Format("A building cannot have {0} units, nor have hit {1} targets", _generatorUnit, _generatorUnitTargetHit));
  }
}

void GeneratorEntitySavedData::Ascend() {
  Reset();
  Delete();
}

void GeneratorEntitySavedData::Describe(Fields& f) {
  BaseCollectorEntitySavedData::Describe(f);
  f("_generatorUnit", _generatorUnit);
  f("_isAutomated", _isAutomated);
  f("_generatorUnitTargetHit", _generatorUnitTargetHit);
}

void GeneratorEntitySavedData::Reset() {
  // Plain assignments, not `SetAndSave`: the base reset runs last and finds these fields already
  // cleared.
  _generatorUnit = _generatorUnitTargetHit = 0;
  _isAutomated = false;
  BaseCollectorEntitySavedData::Reset();
}

GeneratorEntity::GeneratorEntity(BaseCollectorEntityParameters parameters,
                                 std::shared_ptr<GeneratorUnitTargetSequence> unitTargets,
                                 DependencyContainer& container)
    : BaseCollectorEntity(std::move(parameters), container),
      _unitTargets(std::move(unitTargets)),
      _autoCollectState(_timerService.MakeListener<AutoCollectState>(*this, _timerService)) {
  // Needs the finished base class: the balance is read through it, as `parameters` was moved into
  // it.
  InitializeModifierData(generatorBalanceData()._modifierDatas, container.Resolve<IStaticDataManager>());
}

void GeneratorEntity::Initialize() {
  // Keeps the entity alive until the event is sent, whatever the base call sets off.
  const auto self = SharedFrom(this);
  BaseCollectorEntity::Initialize();
  // Sent last, so that it carries the state in which the base class left the generator.
  _eventManager.SendFor<GeneratorInitializedEvent>(this, self, generatorStateType());
}

void GeneratorEntity::Cleanup(IEntityCache& entityCache) {
  // The target sequence was loaded as an entity of its own and is held privately here, so the base
  // class cannot clean it up.
  _unitTargets->Cleanup(entityCache);
  BaseCollectorEntity::Cleanup(entityCache);
}

bool GeneratorEntity::CanBuy() const {
  // An event only reads the generator that it checks.
  return !_eventManager.Check<BuyGeneratorPlayerEvent>(std::const_pointer_cast<GeneratorEntity>(SharedFrom(this)));
}

bool GeneratorEntity::Buy() {
  // Has to be read before the event, whose handling can raise the count.
  const int starting = targetsHit();
  if (_eventManager.SendFor<BuyGeneratorPlayerEvent>(this, SharedFrom(this))) return false;
  GeneratorUnitChanged(starting);
  // Comes after the cache refresh, because `ProduceState` reads `duration()` as it is entered.
  ChangeState(GeneratorStateType::Produce);
  return true;
}

bool GeneratorEntity::Collect(std::int64_t count) {
  // Holds the entity alive, in case the collection drops the last other reference before the state
  // changes.
  const auto self = SharedFrom(this);
  if (!BaseCollectorEntity::Collect(count)) return false;
  // A manual generator starts its next cycle at once. A refused collection has already returned
  // and does not get here.
  ChangeState(IsAutomated() ? GeneratorStateType::AutoCollect : GeneratorStateType::Produce);
  return true;
}

bool GeneratorEntity::CanIncrementGeneratorUnit(int value) const {
  const auto self = std::const_pointer_cast<GeneratorEntity>(SharedFrom(this));
  return !_eventManager.Check<IncrementGeneratorUnitPlayerEvent>(self, value);
}

void GeneratorEntity::IncrementGeneratorUnit(int value) {
  const int starting = targetsHit();
  if (_eventManager.SendFor<IncrementGeneratorUnitPlayerEvent>(this, SharedFrom(this), value)) return;
  GeneratorUnitChanged(starting);
}

void GeneratorEntity::GeneratorUnitChanged(int startingUnitTargetIndex) {
  // Several targets passed in one purchase make one event: going from 2 to 5 sends 2 and 5, not
  // three events.
  if (targetsHit() != startingUnitTargetIndex) {
    _eventManager.SendFor<GeneratorUnitTargetHitEvent>(this, SharedFrom(this), startingUnitTargetIndex, targetsHit());
  }
  // Runs even when no target was hit, since the payout also depends on the number of units.
  RefreshCache();
}

bool GeneratorEntity::CanAutomate() const {
  return !_eventManager.Check<AutomateGeneratorPlayerEvent>(std::const_pointer_cast<GeneratorEntity>(SharedFrom(this)));
}

bool GeneratorEntity::MeetsAutomationUnlockRequirements() const {
  return !IsAutomated() && MeetsRequirements(generatorBalanceData()._upgradeableCurrencyAutomationRequirements);
}

bool GeneratorEntity::MeetsAutomationCosts() const {
  // An amount equal to the cost is enough: at a cost of 100, 100 passes and 99 does not. Currency
  // granted through `Automate` is not counted here.
  return !IsAutomated() &&
         _currencyManager.GetCurrencyAmount(generatorBalanceData()._automateCurrencyId) >= costToAutomate();
}

Refused GeneratorEntity::Automate(double granted) {
  if (const Refused refused = _eventManager.SendFor<AutomateGeneratorPlayerEvent>(this, SharedFrom(this), granted)) {
    return refused;
  }
  // Pays a cycle that waits in `WaitToCollect`. `ProduceState` does not allow collecting, and a
  // refusal for that reason must not stop the change of state below, so the answer is ignored.
  Collect(1);
  // Coming from `Produce`, `AutoCollectState` takes the saved start time, so a cycle 3 s into its
  // 10 s has 7 s left.
  ChangeState(GeneratorStateType::AutoCollect);
  return {};
}

GeneratorStateType GeneratorEntity::GetInitialState() const {
  // The automation flag is saved, so it decides first; the base class is asked only about manual
  // generators.
  return IsAutomated() ? GeneratorStateType::AutoCollect : BaseCollectorEntity::GetInitialState();
}

IGeneratorState& GeneratorEntity::StateOf(GeneratorStateType type) {
  return type == GeneratorStateType::AutoCollect ? *_autoCollectState : BaseCollectorEntity::StateOf(type);
}

void GeneratorEntity::SendStateChangedEvent(GeneratorStateType previous, GeneratorStateType next) {
  _eventManager.SendFor<GeneratorStateChangedEvent>(this, SharedFrom(this), previous, next);
}

Refused GeneratorEntity::SendCollectionEvent(std::int64_t count) {
  return _eventManager.SendFor<CollectFromGeneratorPlayerEvent>(this, SharedFrom(this), count);
}

void GeneratorEntity::SendPayoutChangedEvent(double previousPayout) {
  // Only the old payout is passed in. The new one is read here, so it must be in place before this
  // call.
  _eventManager.SendFor<GeneratorPayoutChangedEvent>(this, SharedFrom(this), previousPayout, payout());
}

void GeneratorEntity::SendSpeedChangedEvent(Millis previousDuration) {
  _eventManager.SendFor<GeneratorSpeedChangedEvent>(this, SharedFrom(this), previousDuration, duration());
}

}  // namespace qf::cranwork
