#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "base/error.h"

namespace qf::cranwork {

class ResolveError : public Error {
 public:
  explicit ResolveError(const std::type_info& key);
};

/// The framework's service locator. A key is the type named at the call, never the object's own class.
class DependencyContainer {
 public:
  /// Refers to an object that is owned elsewhere. Replaces what was bound under `T`.
  template <class T>
  void Bind(std::type_identity_t<T>& object) {
    Bind<T>(std::shared_ptr<T>(std::shared_ptr<void>(), &object));
  }

  /// Shares the object until it is unbound or replaced.
  template <class T>
  void Bind(std::type_identity_t<std::shared_ptr<T>> object) {
    _dependencies[typeid(T)] = std::move(object);
  }

  template <class... Keys>
  void UnBind() {
    (_dependencies.erase(typeid(Keys)), ...);
  }

  /// Throws `ResolveError` when nothing is bound under `T`.
  template <class T>
  [[nodiscard]] T& Resolve() const {
    if (T* object = TryResolve<T>()) return *object;
    throw ResolveError(typeid(T));
  }

  template <class T>
  [[nodiscard]] T* TryResolve() const {
    return static_cast<T*>(Find(typeid(T)).get());
  }

  /// For keeping an object that was bound shared, such as the running content. None when nothing is bound.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> ResolveShared() const {
    return std::static_pointer_cast<T>(Find(typeid(T)));
  }

 private:
  [[nodiscard]] std::shared_ptr<void> Find(const std::type_info& key) const;

  std::unordered_map<std::type_index, std::shared_ptr<void>> _dependencies;
};

}  // namespace qf::cranwork
