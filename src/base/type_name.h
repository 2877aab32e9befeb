#pragma once

#include <string>
#include <typeinfo>

namespace qf {

/// A class's name without its namespaces: "GenericScreen".
[[nodiscard]] std::string TypeName(const std::type_info& type);

template <class T>
[[nodiscard]] std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace qf
