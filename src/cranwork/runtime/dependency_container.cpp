/*
 * Looks up the untyped pointers that the container's templates cast back to the key's type; a
 * missing key gives null here, and only Resolve turns that into a ResolveError.
 */
#include "cranwork/runtime/dependency_container.h"

#include "base/type_name.h"

namespace qf::cranwork {

ResolveError::ResolveError(const std::type_info& key) : Error("Nothing is bound under " + TypeName(key)) {}

std::shared_ptr<void> DependencyContainer::Find(const std::type_info& key) const {
  const auto found = _dependencies.find(key);
  return found == _dependencies.end() ? nullptr : found->second;
}

}  // namespace qf::cranwork
