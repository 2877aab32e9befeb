#pragma once

#include <memory>
#include <vector>

namespace qf::cranwork {

/// The objects that are a `T`, in their order.
template <class T, class Base>
[[nodiscard]] std::vector<std::shared_ptr<T>> OnlyThose(const std::vector<std::shared_ptr<Base>>& objects) {
  std::vector<std::shared_ptr<T>> kept;
  for (const auto& object : objects) {
    if (auto typed = std::dynamic_pointer_cast<T>(object)) kept.push_back(std::move(typed));
  }
  return kept;
}

}  // namespace qf::cranwork
