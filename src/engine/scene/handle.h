#pragma once

#include <concepts>
#include <typeinfo>

#include "base/lifetime.h"

namespace qf {

[[noreturn]] void ThrowEmptyHandle(const std::type_info& type);

/// Refers to a node or a component without owning it, and reads as empty once that is gone.
/// Using an empty handle throws, which ends the running callback and nothing else.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : m_object(object), m_watch(object ? object->lifetime().watch() : Watch()) {}
  Handle(T& object) : Handle(&object) {}

  template <class Derived>
  requires std::convertible_to<Derived*, T*> Handle(const Handle<Derived>& other) : Handle(other.get()) {}

  [[nodiscard]] T* get() const { return m_watch.alive() ? m_object : nullptr; }
  explicit operator bool() const { return m_watch.alive(); }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!m_watch.alive()) ThrowEmptyHandle(typeid(T));
    return *m_object;
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

 private:
  T* m_object = nullptr;
  Watch m_watch;
};

}  // namespace qf
