#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "veltrane/resources/persistence.h"

namespace qf {
class Preferences;
}

namespace qf::game {

/// The changes to the save that the back end has not confirmed: one item for each saved id, in the order of first
/// writing. They are kept in a file of their own beside the preferences, replaced whole at each change, so that a
/// change of a preference does not write them again. Older devices kept them among the preferences: those are read
/// while the file is missing, and dropped once it is written.
class PendingItems {
 public:
  using Item = veltrane::PersistenceItem;

  /// The file's name in the data folder.
  static constexpr const char* kFileName = "pending_changes.json";

  PendingItems(Preferences& preferences, Path file, Flush flush);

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
  [[nodiscard]] std::vector<Item> Load() const;
  [[nodiscard]] std::vector<Item> LoadFromPreferences() const;
  void Store(std::span<const Item> items);
  void DropFromPreferences();

  Preferences& m_preferences;
  Path m_file;
  Flush m_flush;
  std::vector<Item> m_items;
  bool m_failing = false;
};

}  // namespace qf::game
