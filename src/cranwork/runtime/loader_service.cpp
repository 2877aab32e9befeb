/*
 * Finds the data and cache services for entity loading in the container, and ties the cached
 * entities to the content: they are dropped when it is cleared and once more at cleanup.
 */
#include "cranwork/runtime/loader_service.h"

#include "cranwork/runtime/cranwork_log.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/user_events.h"

namespace qf::cranwork {

void ILoaderService::ReportMissingData(const std::type_info& type, std::string_view dataId) {
  CranworkLog::LogException(
      DataException(Format("Failed to load data of type <b>{0}</b> with Id <b>{1}</b>", TypeName(type), dataId)));
}

void LoaderService::Load() {
  _staticData = &_container.Resolve<IStaticDataManager>();
  _entityCache = &_container.Resolve<IEntityCache>();
  _lifetime +=
      _container.Resolve<IEventManager>().Subscribe<ClearContentPlayerEvent>([this] { _entityCache->Clear(); });
}

void LoaderService::Cleanup() {
  _lifetime.End();
  // The pointer is still null when Load has not run.
  if (_entityCache) _entityCache->Clear();
}

}  // namespace qf::cranwork
