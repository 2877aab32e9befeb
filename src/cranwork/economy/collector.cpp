/*
 * Builds a collector from its two named records plus its saved record, then carries its purchase
 * and its collections. Buying goes through the event manager, which can refuse it, and a refusal
 * leaves the collector as it was. A successful purchase or collection puts the collector in the
 * Produce state. The Send methods wrap state, payout, speed and collection news in collector
 * events, so that listeners receive the collector itself.
 */
#include "cranwork/economy/collector.h"

#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/runtime/entity_records.h"
#include "cranwork/runtime/event_manager.h"

namespace qf::cranwork {

void CollectorBalanceData::Describe(Fields& f) {
  BaseCollectorBalanceData::Describe(f);
  f("_initialDurationInSeconds", _initialDurationInSeconds);
}

void CollectorEntityData::Describe(Fields& f) {
  BaseCollectorEntityData::Describe(f);
  f("_collectorDataId", _collectorDataId);
  f("_collectorBalanceId", _collectorBalanceId);
}

std::shared_ptr<IEntityController> CollectorEntityData::Create(DependencyContainer& container) const {
  const auto data = FindNamedData<CollectorData>(*this, _collectorDataId, container);
  const auto balance = FindNamedData<CollectorBalanceData>(*this, _collectorBalanceId, container);
  // Both lookups have run by now, so two missing records are both looked for. The saved record is
  // asked for only after this test.
  if (!data || !balance) return nullptr;
  return MakeEntity({SharedFrom(this), data, balance, RequireSavedData<CollectorEntitySavedData>(*this, container)},
                    container);
}

std::shared_ptr<IEntityController> CollectorEntityData::MakeEntity(BaseCollectorEntityParameters parameters,
                                                                   DependencyContainer& container) const {
  return std::make_shared<CollectorEntity>(std::move(parameters), container);
}

std::shared_ptr<ISavedData> CollectorEntityData::CreateSavedData(const std::string& savedId,
                                                                 DependencyContainer& container) const {
  return std::make_shared<CollectorEntitySavedData>(savedId, container);
}

void CollectorEntitySavedData::Describe(Fields& f) {
  BaseCollectorEntitySavedData::Describe(f);
  f("_hasCollected", _hasCollected);
}

// Clearing the flag brings back the initial duration in `Economy::GetDuration`. It is cleared
// before the base resets, so the base runs with the new value.
void CollectorEntitySavedData::Reset() {
  _hasCollected = false;
  BaseCollectorEntitySavedData::Reset();
}

void CollectorEntity::Initialize() {
  // Held for the whole call, so the entity outlives whatever the base initialization sets off.
  const auto self = SharedFrom(this);
  BaseCollectorEntity::Initialize();
  _eventManager.SendFor<CollectorInitializedEvent>(this, self, generatorStateType());
}

bool CollectorEntity::CanBuy() const {
  // The event only reads the collector that it checks.
  return !_eventManager.Check<BuyCollectorPlayerEvent>(std::const_pointer_cast<CollectorEntity>(SharedFrom(this)));
}

bool CollectorEntity::Buy() {
  // A true result is a refusal, and it returns before the cache or the state is touched.
  if (_eventManager.SendFor<BuyCollectorPlayerEvent>(this, SharedFrom(this))) return false;
  RefreshCache();
  ChangeState(GeneratorStateType::Produce);
  return true;
}

bool CollectorEntity::Collect(std::int64_t count) {
  const auto self = SharedFrom(this);
  // Read before the base call, during which the flag may change.
  const bool hadCollected = collectorEntitySavedData().hasCollected();
  if (!BaseCollectorEntity::Collect(count)) return false;
  // The first collection turns the flag from false to true, and `Economy::GetDuration` then moves
  // from the initial to the base duration. Later collections leave the flag alone and skip this.
  if (collectorEntitySavedData().hasCollected() != hadCollected) RefreshSpeed();
  ChangeState(GeneratorStateType::Produce);
  return true;
}

void CollectorEntity::SendStateChangedEvent(GeneratorStateType previous, GeneratorStateType next) {
  _eventManager.SendFor<CollectorStateChangedEvent>(this, SharedFrom(this), previous, next);
}

Refused CollectorEntity::SendCollectionEvent(std::int64_t count) {
  return _eventManager.SendFor<CollectFromCollectorPlayerEvent>(this, SharedFrom(this), count);
}

// Call it once the new payout is in place: the old one is passed in, the new one is read here.
void CollectorEntity::SendPayoutChangedEvent(double previousPayout) {
  _eventManager.SendFor<CollectorPayoutChangedEvent>(this, SharedFrom(this), previousPayout, payout());
}

void CollectorEntity::SendSpeedChangedEvent(Millis previousDuration) {
  _eventManager.SendFor<CollectorSpeedChangedEvent>(this, SharedFrom(this), previousDuration, duration());
}

}  // namespace qf::cranwork
