#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/time.h"
#include "cranwork/runtime/save_folder.h"
#include "veltrane/resources/persistence.h"

namespace qf {
class Application;
}

namespace qf::game {

/// Not a record: the server time of the last write pass, as bare digits. It never leaves the device.
inline constexpr const char* kLatestSaveId = "latestSave";

/// What the saved ids of one edition of a live event begin with.
[[nodiscard]] std::string EditionPrefix(std::string_view contentId, int edition);

/// The local save by saved id, opened for one job. Everything throws `FileError`, and a change lands whole or not at
/// all.
class SaveFiles {
 public:
  explicit SaveFiles(const Application& app);

  [[nodiscard]] std::optional<std::string> Read(const std::string& savedId) const;
  /// When the record's file was last written, by the device's own clock; none without a file, or for a link.
  [[nodiscard]] std::optional<Millis> WrittenAt(const std::string& savedId) const;
  /// Sorted.
  [[nodiscard]] std::vector<std::string> SavedIds(std::string_view prefix = {}) const;
  [[nodiscard]] std::vector<veltrane::PersistenceItem> Records() const;

  /// Leaves these records and nothing else, once the records it replaces are kept aside. One whose key cannot be a
  /// file's name is logged and left out.
  void ReplaceWith(std::span<const veltrane::PersistenceItem> records);
  void DeleteWithPrefix(std::string_view prefix);

 private:
  const Application& m_app;
  cranwork::SaveFolder m_folder;
};

}  // namespace qf::game
