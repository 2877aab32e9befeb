#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "veltrane/resources/persistence.h"

namespace qf {
class Preferences;
}

namespace qf::game {

/// The changes to the save that the back end has not confirmed: one item for each saved id, in the order of first
/// writing. They are kept in the device's preferences alone, and every change reaches the disk at once.
class PendingItems {
 public:
  using Item = veltrane::PersistenceItem;

  explicit PendingItems(Preferences& preferences) : m_preferences(preferences) {}

  [[nodiscard]] std::vector<Item> All() const;
  /// All but those that the back end must not take, which are dropped, each with a log line: a key that cannot be a
  /// file's name would have every sync refused, and a value that is no sound record would spoil the cloud's copy.
  [[nodiscard]] std::vector<Item> TakeSendable();

  void Put(std::span<const Item> changes);
  /// Removes those that still are as they were sent.
  void Confirm(std::span<const Item> sent);
  void RemoveWithPrefix(std::string_view prefix);
  void Clear() { Store({}); }

 private:
  void Store(std::span<const Item> items);

  Preferences& m_preferences;
};

}  // namespace qf::game
