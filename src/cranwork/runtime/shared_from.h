#pragma once

#include <memory>

namespace qf::cranwork {

/// A shared pointer of the caller's own class to an entity or record: `SharedFrom(this)`. Not for constructors.
template <class T>
[[nodiscard]] std::shared_ptr<T> SharedFrom(T* object) {
  return std::shared_ptr<T>(object->shared_from_this(), object);
}

}  // namespace qf::cranwork
