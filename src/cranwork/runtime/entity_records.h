#pragma once

#include <memory>

#include "base/log.h"
#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/saved_data_manager.h"
#include "cranwork/runtime/static_data_manager.h"

// Fetches the records that an entity cannot do without.
namespace qf::cranwork {

/// The saved record of the entity that `data` makes. Throws when another kind of entity has taken its id.
template <class T>
[[nodiscard]] std::shared_ptr<T> RequireSavedData(const ISavedDataProvider& data,
                                                  const DependencyContainer& container) {
  auto saved = container.Resolve<ISavedDataManager>().GetSavedData<T>(data.id(), data);
  if (!saved) throw DataException(Format("The saved record of {0} is not a {1}", data.id(), TypeName<T>()));
  return saved;
}

/// A static record that `owner` names. Reports one that is missing, and gives none.
template <class T>
[[nodiscard]] std::shared_ptr<T> FindNamedData(const IStaticData& owner, std::string_view id,
                                               const DependencyContainer& container) {
  auto data = container.Resolve<IStaticDataManager>().GetData<T>(id);
  if (!data) {
    LogError("{0} names the {1} '{2}', which does not exist", owner.id(), TypeName<T>(), id);
  }
  return data;
}

}  // namespace qf::cranwork
