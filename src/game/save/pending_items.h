#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/json.h"
#include "veltrane/resources/persistence.h"

namespace qf {
class Preferences;
}

namespace qf::game {

/// The changes to the save that the back end has not confirmed: one item for each saved id, in the order of first
/// writing. They are kept in a file of their own beside the preferences, replaced whole at each change, so that a
/// change of a preference does not write them again. Older devices kept them among the preferences: those are read
/// while the file is missing, and dropped once it is written. A damaged item is dropped alone, and a damaged file is
/// set aside; both are told by `unread`.
class PendingItems {
 public:
  using Item = veltrane::PersistenceItem;

  /// The file's name in the data folder.
  static constexpr const char* kFileName = "pending_changes.json";

  /// What the start could not read of them: all when the file was damaged, else the keys of the items that were.
  struct Unread {
    bool all = false;
    std::set<std::string, std::less<>> keys;

    [[nodiscard]] bool Covers(std::string_view key) const { return all || keys.contains(key); }
    [[nodiscard]] bool empty() const { return !all && keys.empty(); }
  };

  PendingItems(Preferences& preferences, Path file, Flush flush);

  [[nodiscard]] std::vector<Item> All() const;
  /// The records whose pending change was lost, for the save to make them pending again with `PutAgain`. It is kept
  /// across starts until then.
  [[nodiscard]] const Unread& unread() const { return m_unread; }
  /// All but those that the back end must not take, which are dropped, each with a log line: a key that cannot be a
  /// file's name would have every sync refused, and a value that is no sound record would spoil the cloud's copy.
  [[nodiscard]] std::vector<Item> TakeSendable();

  void Put(std::span<const Item> changes);
  /// Puts the changes that stand for those that were lost, once they are stored: nothing is unread after.
  void PutAgain(std::span<const Item> changes);
  /// Removes those that still are as they were sent.
  void Confirm(std::span<const Item> sent);
  void RemoveWithPrefix(std::string_view prefix);
  /// Of the unread ones too.
  void Clear();

 private:
  [[nodiscard]] std::vector<Item> Load();
  /// None for an item that is not as `Store` writes it, or whose value is no sound record.
  [[nodiscard]] static std::optional<Item> Read(const Json& stored);
  [[nodiscard]] std::vector<Item> LoadFromPreferences() const;
  void Store(std::span<const Item> items);
  [[nodiscard]] std::vector<Item> With(std::span<const Item> changes) const;
  void RememberUnread();
  void ForgetUnread();
  void DropFromPreferences();

  Preferences& m_preferences;
  Path m_file;
  Flush m_flush;
  Unread m_unread;
  bool m_setAside = false;
  std::vector<Item> m_items;
  bool m_failing = false;
};

}  // namespace qf::game
