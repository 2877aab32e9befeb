#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace qf::cranwork {

/// Asks a store of `Base` objects for those that are a `T`, so that no class has to list its bases and interfaces.
template <class Base>
struct TypeFilter {
  /// An object as the type that was asked for, or none.
  using Match = std::shared_ptr<void>;

  template <class T>
  [[nodiscard]] static TypeFilter Of() {
    return {&typeid(T), [](const std::shared_ptr<Base>& object) -> Match {
              return std::dynamic_pointer_cast<std::remove_const_t<T>>(object);
            }};
  }

  const std::type_info* type;
  Match (*match)(const std::shared_ptr<Base>& object);
};

/// What `TypeFilter::Of<T>` matched, as `T` again.
template <class T>
[[nodiscard]] std::vector<std::shared_ptr<T>> MatchesAs(std::vector<std::shared_ptr<void>> matches) {
  std::vector<std::shared_ptr<T>> typed;
  typed.reserve(matches.size());
  for (auto& match : matches) typed.push_back(std::static_pointer_cast<T>(std::move(match)));
  return typed;
}

}  // namespace qf::cranwork
