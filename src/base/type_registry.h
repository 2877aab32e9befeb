#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "base/error.h"
#include "base/type_name.h"

namespace qf {

/// The closed list of classes that data may name. Nothing registers itself: the composition root fills it.
template <class Base>
class TypeRegistry {
 public:
  /// Registers each class under its own name.
  template <class... Types>
  void Add() {
    (AddAs<Types>(TypeName<Types>()), ...);
  }

  /// A class may have several names; it is written under the first.
  template <class T>
  void AddAs(const std::string& name) {
    const Factory factory = []() -> std::unique_ptr<Base> { return std::make_unique<T>(); };
    if (m_factories.try_emplace(name, factory).first->second != factory) throw Error("Two types are named " + name);
    m_names.try_emplace(typeid(T), name);
  }

  [[nodiscard]] bool Has(std::string_view name) const { return m_factories.contains(name); }

  /// A new object, or none for a name that is not registered.
  [[nodiscard]] std::unique_ptr<Base> Create(std::string_view name) const {
    const auto found = m_factories.find(name);
    return found == m_factories.end() ? nullptr : found->second();
  }

  [[nodiscard]] const std::string& NameOf(const std::type_info& type) const {
    const auto found = m_names.find(type);
    if (found == m_names.end()) throw Error("The type " + TypeName(type) + " is not registered");
    return found->second;
  }

 private:
  using Factory = std::unique_ptr<Base> (*)();

  std::map<std::string, Factory, std::less<>> m_factories;
  std::map<std::type_index, std::string> m_names;
};

}  // namespace qf
