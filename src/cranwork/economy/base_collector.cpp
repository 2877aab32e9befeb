/*
 * Runs a producer as a small state machine on top of its saved record. `Initialize` fills the
 * payout and duration caches, enters the state that the purchase flag implies and subscribes to
 * modifier changes, which later refresh the caches. `ChangeState` moves between states and
 * announces each move. `Cleanup` ends the subscription and leaves the current state, after which
 * `_generatorState` is null and state-dependent calls do nothing or fail.
 */
#include "cranwork/economy/base_collector.h"

#include <algorithm>

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/economy.h"
#include "cranwork/economy/modifier_events.h"
#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/timer_service.h"

namespace qf::cranwork {

void BaseCollectorBalanceData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_costToBuy", _costToBuy);
  f("_buyCurrencyId", _buyCurrencyId);
  f("_upgradeableCurrencyBuyRequirements", _upgradeableCurrencyBuyRequirements);
  f("_basePayout", _basePayout);
  f("_baseDurationInSeconds", _baseDurationInSeconds);
  f("_payoutCurrencyId", _payoutCurrencyId);
}

void BaseCollectorData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_associatedCharacterIds", _associatedCharacterIds);
  f("_associatedCurrencyIds", _associatedCurrencyIds);
}

void BaseCollectorEntityData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_isContentSpecific", _isContentSpecific);
}

void BaseCollectorEntitySavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_isPurchased", _isPurchased);
  f.Stamp("_timeStarted", _timeStarted);
}

// Both fields are cleared before the single save, so the purchase and its cycle start are dropped
// together.
void BaseCollectorEntitySavedData::Reset() {
  _isPurchased = false;
  _timeStarted = 0;
  Save();
}

// The base reads the entity's id before `parameters` is moved into `_records`. `_characters` reads
// `_records`, and `_produceState` takes `_timerService`, so both must stay declared after what
// they use.
BaseCollectorEntity::BaseCollectorEntity(BaseCollectorEntityParameters parameters, DependencyContainer& container)
    : EntityController(parameters.entityData->id()),
      _eventManager(container.Resolve<IEventManager>()),
      _currencyManager(container.Resolve<CurrencyManager>()),
      _economy(container.Resolve<Economy>()),
      _timerService(container.Resolve<ITimerService>()),
      _records(std::move(parameters)),
      _characters(container.Resolve<ILoaderService>().LoadAllEntities<Character, CharacterData>(
          _records.data->_associatedCharacterIds)),
      _produceState(*this, _timerService) {}

void BaseCollectorEntity::Initialize() {
  // A second call starts over: without this the old state would never be exited and the modifier
  // handler would be subscribed twice.
  if (_generatorState) Cleanup();
  // Filled before the state is entered, so `Enter` finds current values. `_generatorState` is null
  // here, so `RefreshSpeed` has no timer to adjust.
  RefreshCache();
  _generatorStateType = GetInitialState();
  _generatorState = &StateOf(_generatorStateType);
  _generatorState->Enter(std::nullopt);
  // The handler captures a bare `this`, so the subscription belongs to `_lifetime` and must not
  // outlast the entity.
  _lifetime += _eventManager.Subscribe<ModifierIndexChangedEvent>([this](const ModifierIndexChangedEvent& event) {
    if (const auto modifier = event.modifier()) OnModifierIndexChanged(*modifier);
  });
}

void BaseCollectorEntity::Cleanup() {
  _lifetime.End();
  // The pointer is cleared before `Exit` runs, so a `ChangeState` made from within it returns at
  // once. A repeated `Cleanup` finds null and exits nothing.
  if (IGeneratorState* state = std::exchange(_generatorState, nullptr)) state->Exit();
}

void BaseCollectorEntity::Cleanup(IEntityCache& entityCache) {
  Cleanup();
  EntityController::Cleanup(entityCache);
}

bool BaseCollectorEntity::MeetsBuyCosts() const {
  return !IsBought() && _currencyManager.GetCurrencyAmount(_records.balanceData->_buyCurrencyId) >= costToBuy();
}

bool BaseCollectorEntity::MeetsBuyUnlockRequirements() const {
  return !IsBought() && MeetsRequirements(_records.balanceData->_upgradeableCurrencyBuyRequirements);
}

bool BaseCollectorEntity::MeetsRequirements(std::span<const UpgradeableCurrencyRequirement> requirements) const {
  // An empty list is met. A card required at level 3 passes at 3 or above, but only if it is also
  // obtained.
  return std::all_of(requirements.begin(), requirements.end(), [&](const auto& requirement) {
    const auto card = _currencyManager.GetUpgradeableCurrency(requirement._upgradeableCurrencyId);
    return card && card->obtained() && card->level() >= requirement._upgradeableCurrencyLevel;
  });
}

// `HasState` comes first because it guards the dereference; without a state it logs and the answer
// is false.
bool BaseCollectorEntity::CanCollect() const { return HasState() && _generatorState->canCollect(); }

// The event returns whether it was refused, hence the negation.
bool BaseCollectorEntity::Collect(std::int64_t count) { return !SendCollectionEvent(count); }

void BaseCollectorEntity::ChangeState(GeneratorStateType type) {
  // A handler may have cleaned the entity up in the middle of one of its own operations.
  if (!_generatorState || type == _generatorStateType) return;

  // Keeps the entity alive to the end of the method, even if a handler drops the last other
  // reference.
  const auto self = SharedFrom(this);
  // Looked up before anything changes: `StateOf` throws for a type it cannot serve, and the entity
  // then stays in its old state.
  IGeneratorState& next = StateOf(type);
  _generatorState->Exit();
  const GeneratorStateType previous = std::exchange(_generatorStateType, type);
  // Type and pointer are both switched before `Enter`, so code that runs inside it already sees
  // the new state.
  _generatorState = &next;
  next.Enter(previous);
  SendStateChangedEvent(previous, type);
}

GeneratorStateType BaseCollectorEntity::GetInitialState() const {
  // Only the purchase flag counts here, so a bought producer starts in `Produce` and not in
  // `WaitToCollect`.
  return IsBought() ? GeneratorStateType::Produce : GeneratorStateType::WaitToBuy;
}

IGeneratorState& BaseCollectorEntity::StateOf(GeneratorStateType type) {
  switch (type) {
    case GeneratorStateType::WaitToBuy: return _waitToBuyState;
    case GeneratorStateType::Produce: return _produceState;
    case GeneratorStateType::WaitToCollect: return _waitToCollectState;
    case GeneratorStateType::AutoCollect: break;
  }
  // Reached for `AutoCollect`, which this class has no state for; an override can supply one.
  throw GeneratorException(*this, Format("{0} cannot be automated", instanceId()));
}

bool BaseCollectorEntity::HasState() const {
  if (_generatorState) return true;
  CranworkLog::LogException(GeneratorException(
      *this,
      Format("BaseCollector with id {0} has a null GeneratorState. Call Initialize() on the BaseCollector first.",
             staticDataId())));
  return false;
}

void BaseCollectorEntity::RefreshCache() {
  RefreshPayout();
  RefreshSpeed();
}

void BaseCollectorEntity::RefreshPayout() {
  // The new value is stored before the event goes out, so a handler that calls `payout()` gets the
  // new one and finds the old one in the event.
  const double previous = std::exchange(_payoutCache, _economy.GetPayout(*this, /*applyModifiers=*/true));
  if (_payoutCache != previous) SendPayoutChangedEvent(previous);
}

void BaseCollectorEntity::RefreshSpeed() {
  const Millis previous = std::exchange(_durationCache, _economy.GetDuration(*this, /*applyModifiers=*/true));
  // Runs even if the duration came out the same, and before the event, so handlers meet a timer
  // that already follows the new duration.
  if (_generatorState) _generatorState->RefreshTimer();
  if (_durationCache != previous) SendSpeedChangedEvent(previous);
}

void BaseCollectorEntity::OnModifierIndexChanged(const IModifier& modifier) {
  const auto self = SharedFrom(this);
  const auto& records = modifier.modifierDatas();
  const auto affects = [&](ModifierKind kind) {
    return std::any_of(records.begin(), records.end(), [&](const ModifierData& record) {
      // One and the same record must match both target and kind. A speed record aimed at this
      // producer refreshes the speed and leaves the payout alone.
      return record.IsAimedAt(modifiableId()) && record.IsOfKind(kind);
    });
  };
  if (affects(payoutModifierKind())) RefreshPayout();
  if (affects(speedModifierKind())) RefreshSpeed();
}

ModifierKind BaseCollectorEntity::payoutModifierKind() const {
  // Whatever is not a generator is treated as a collector.
  return modifiableKind() == ModifiableKind::Generator ? ModifierKind::GeneratorPayout : ModifierKind::CollectorPayout;
}

ModifierKind BaseCollectorEntity::speedModifierKind() const {
  return modifiableKind() == ModifiableKind::Generator ? ModifierKind::GeneratorSpeed : ModifierKind::CollectorSpeed;
}

}  // namespace qf::cranwork
