/*
 * Makes the parts of a minimal collector: records with fresh ids, the entity and its saved record.
 * The entity data acts as the factory, and Create passes the entity everything it works on in one
 * parameter object.
 */
#include "cranwork/testing/counting_collector.h"

#include "cranwork/runtime/entity_records.h"

namespace qf::cranwork {

TestBaseCollectorBalanceData::TestBaseCollectorBalanceData(Random& random) {
  _id = random.NewGuid();
  _baseDurationInSeconds = 0;
}

TestBaseCollectorEntityData::TestBaseCollectorEntityData(
    std::shared_ptr<const TestBaseCollectorData> data, std::shared_ptr<const TestBaseCollectorBalanceData> balanceData,
    Random& random)
    : _data(std::move(data)), _balanceData(std::move(balanceData)) {
  _id = random.NewGuid();
}

std::shared_ptr<IEntityController> TestBaseCollectorEntityData::Create(DependencyContainer& container) const {
  // SharedFrom(this) hands the entity shared ownership of its own data, so the entity data must
  // itself be held by a shared_ptr when Create is called.
  BaseCollectorEntityParameters parameters{SharedFrom(this), _data, _balanceData,
                                           RequireSavedData<BaseCollectorEntitySavedData>(*this, container)};
  return std::make_shared<TestBaseCollectorEntity>(std::move(parameters), container);
}

std::shared_ptr<ISavedData> TestBaseCollectorEntityData::CreateSavedData(const std::string& savedId,
                                                                         DependencyContainer& container) const {
  return std::make_shared<TestBaseCollectorSavedData>(savedId, container);
}

bool TestBaseCollectorEntity::Buy() {
  // CanBuy is not consulted, so a second call adds another unit and begins production again from
  // the current timestamp.
  baseCollectorEntitySavedData().Buy(1);
  baseCollectorEntitySavedData().BeginProduction(_timerService.timestamp());
  return true;
}

}  // namespace qf::cranwork
