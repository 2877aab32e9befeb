/*
 * Reads, lists, replaces and deletes the files of the local save, where each record is one JSON
 * file named after its saved id. Changes are gathered into a map from file name to new text, in
 * which an empty optional means deletion, and are then handed to the folder in a single write. The
 * stamp of the last write pass lies in the same folder but is kept out of the listings.
 */
#include "game/save/save_files.h"

#include <chrono>
#include <filesystem>

#include "base/log.h"
#include "engine/application.h"
#include "engine/application_settings.h"
#include "game/services/local_save.h"

namespace qf::game {
namespace {

constexpr std::string_view kExtension = ".json";

std::string FileName(std::string savedId) { return savedId.append(kExtension); }

}  // namespace

// Content "moon" and edition 1 give "moon_1_". The closing underscore keeps that prefix from also
// matching the records of edition 12, which begin with "moon_12_".
std::string EditionPrefix(std::string_view contentId, int edition) { return Format("{0}_{1}_", contentId, edition); }

SaveFiles::SaveFiles(const Application& app) : m_app(app), m_folder(OpenLocalSaveFolder(app)) {}

std::optional<std::string> SaveFiles::Read(const std::string& savedId) const {
  // A file that cannot be read, such as a link, holds nothing of ours: it must neither stop a start nor a sync.
  try {
    return m_folder.Read(FileName(savedId));
  } catch (const FileError& error) {
    LogError("{0}", error.what());
    return std::nullopt;
  }
}

std::optional<Millis> SaveFiles::WrittenAt(const std::string& savedId) const {
  if (!IsSafePathComponent(FileName(savedId))) return std::nullopt;
  const Path file = m_folder.path() / FileName(savedId);
  std::error_code error;
  // symlink_status does not follow links, so a link is not taken for a regular file, and neither
  // is a missing one.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) return std::nullopt;
  const auto written = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  // The file clock may count from another epoch than 1970, so the time is converted to the system
  // clock first.
  const auto since1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since1970).count();
}

std::vector<std::string> SaveFiles::SavedIds(std::string_view prefix) const {
  std::vector<std::string> ids;
  for (const std::string& name : m_folder.Names()) {
    if (!name.ends_with(kExtension)) continue;
    std::string id = name.substr(0, name.size() - kExtension.size());
    if (id.starts_with(prefix) && id != kLatestSaveId) ids.push_back(std::move(id));
  }
  return ids;
}

std::vector<veltrane::PersistenceItem> SaveFiles::Records() const {
  std::vector<veltrane::PersistenceItem> records;
  for (const std::string& id : SavedIds()) {
    // A file that vanished or became unreadable since the listing is left out.
    if (auto text = Read(id)) records.push_back({id, std::move(*text)});
  }
  return records;
}

void SaveFiles::ReplaceWith(std::span<const veltrane::PersistenceItem> records) {
  // Whoever replaces the save, the one it replaces is kept; a stamp alone is no save.
  if (!SavedIds().empty()) KeepLocalSaveCopy(m_app, m_folder);
  cranwork::SaveFolder::Files files;
  for (const auto& record : records) {
    // The key is checked on its own too, because a key such as ".." turns into the ordinary name
    // "...json" once the extension is added.
    if (!IsSafePathComponent(record.key) || !IsSafePathComponent(FileName(record.key))) {
      LogError("The cloud save's key {0} cannot be a file name", Json(record.key).Dump());
    } else if (!record.deleted) {
      files[FileName(record.key)] = record.value;
    }
  }
  // TryAdd leaves names that are already in the map, so only files without a new record are marked
  // for deletion. With a, b and the stamp on disk and records a and c coming in, a and c are
  // written while b and the old stamp go.
  for (const std::string& name : m_folder.Names()) files.TryAdd(name, std::nullopt);
  m_folder.Write(std::move(files));
}

void SaveFiles::DeleteWithPrefix(std::string_view prefix) {
  cranwork::SaveFolder::Files files;
  for (const std::string& id : SavedIds(prefix)) files.TryAdd(FileName(id), std::nullopt);
  m_folder.Write(std::move(files));
}

}  // namespace qf::game
