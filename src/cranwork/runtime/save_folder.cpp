/*
 * Writes a set of files so that it can be completed after an interruption. The set goes into one
 * journal first, is then copied file by file into the folder, and the journal is removed last; the
 * constructor picks up a journal that was left behind and repeats the copying. Until a set has
 * landed, reads and listings are answered from memory, where the unsaved set lies over the
 * unfinished one and that over the disk. Files that must not be overwritten are moved to numbered
 * folders beside the save folder, and old ones are pruned.
 */
#include "cranwork/runtime/save_folder.h"

#include <algorithm>
#include <cerrno>
#include <ranges>

#include "base/fields.h"
#include "base/format.h"
#include "base/text.h"

namespace qf::cranwork {
namespace {

constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::string_view kUnreadableSuffix = ".unreadable";

void CreateFolder(const Path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw FileError("create", folder, error.value());
}

// A path ending in a separator has no file name, so its parent is taken: "saves/" becomes "saves".
// Otherwise a suffix added to it would name something inside the folder instead of beside it.
Path AbsoluteWithoutTrailingSeparator(const Path& folder) {
  const Path normal = std::filesystem::absolute(folder).lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

/// The numbered folders in `aside` that hold `name` (all, for an empty name), the oldest first.
std::vector<int> KeptNumbers(const Path& aside, std::string_view name) {
  std::vector<int> numbers;
  std::error_code error;
  // A folder that does not exist sets the error and gives no entries, which means that nothing was
  // kept yet.
  for (const auto& entry : std::filesystem::directory_iterator(aside, error)) {
    const auto number = ParseNumber<int>(entry.path().filename().string());
    // The number must turn back into the same text, so a folder called 007 is not taken for 7.
    if (!number || *number <= 0 || ToText(*number) != entry.path().filename().string()) continue;
    std::error_code ignored;
    if (name.empty() || std::filesystem::exists(std::filesystem::symlink_status(entry.path() / name, ignored))) {
      numbers.push_back(*number);
    }
  }
  // Sorted as numbers, so that 10 comes after 9.
  std::ranges::sort(numbers);
  return numbers;
}

void RemoveAll(const Path& path) {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  if (error) throw FileError("remove", path, error.value());
}

}  // namespace

Path NextKeptAside(const Path& aside, std::string_view name) {
  const auto numbers = KeptNumbers(aside, name);
  // Counted for each name by itself: after copies in 1 and 2 the next goes to 3, while another
  // file may still start at 1 and share that folder.
  return aside / ToText(numbers.empty() ? 1 : numbers.back() + 1);
}

std::vector<Path> KeptAside(const Path& aside, std::string_view name) {
  std::vector<Path> folders;
  for (const int number : std::views::reverse(KeptNumbers(aside, name))) folders.push_back(aside / ToText(number));
  return folders;
}

void PruneKeptAside(const Path& aside, std::string_view name, int keep) {
  const auto numbers = KeptNumbers(aside, name);
  // With five copies and three to keep, the indices 0 and 1 go, which are the oldest. A negative
  // count keeps none.
  for (std::size_t i = 0; i + std::max(keep, 0) < numbers.size(); ++i) {
    const Path copy = aside / ToText(numbers[i]);
    RemoveAll(name.empty() ? copy : copy / name);
    std::error_code ignored;
    // Other files may have copies under the same number, so the folder goes only once it is empty.
    if (!name.empty() && std::filesystem::is_empty(copy, ignored)) RemoveAll(copy);
  }
}

void SaveDisk::Write(const Path& file, std::string_view bytes) {
  // The folder is flushed once for the whole set.
  WriteFileAtomically(file, bytes, _flush == Flush::Yes ? Flush::FileOnly : Flush::No);
}

void SaveDisk::Remove(const Path& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
  if (error) throw FileError("remove", file, error.value());
}

void SaveDisk::Move(const Path& file, const Path& target) {
  CreateFolder(target.parent_path());
  std::error_code error;
  std::filesystem::rename(file, target, error);
  if (error) throw FileError("move", file, error.value());
}

void SaveDisk::SyncFolder(const Path& folder) {
  if (_flush == Flush::Yes) FlushFolder(folder);
}

const FileSet* UnsavedFiles::Of(const Path& folder) const {
  const auto found = _byFolder.find(folder);
  return found == _byFolder.end() ? nullptr : &found->second;
}

void UnsavedFiles::Set(const Path& folder, FileSet files) {
  // An empty set is not stored, so that Of answers null when nothing is waiting.
  if (files.empty()) {
    _byFolder.erase(folder);
  } else {
    _byFolder[folder] = std::move(files);
  }
}

void UnsavedFiles::ForgetBelow(const Path& root) {
  const Path base = AbsoluteWithoutTrailingSeparator(root);
  std::erase_if(_byFolder, [&](const auto& entry) {
    const auto relative = entry.first.lexically_relative(base);
    // The root itself gives "." and is forgotten too; a sibling gives a path that starts with ".."
    // and stays.
    return !relative.empty() && *relative.begin() != "..";
  });
}

SaveFolder::SaveFolder(Path folder, std::unique_ptr<SaveDisk> disk, UnsavedFiles* unsaved)
    : _folder(AbsoluteWithoutTrailingSeparator(folder)), _disk(std::move(disk)), _unsaved(unsaved) {
  CreateFolder(_folder);
  ReadJournal();
  // On a disk that is still full the game starts all the same: reads are answered from the journal.
  RunContained([this] { FinishWrite(); });
}

std::optional<std::string> SaveFolder::Read(const std::string& name) const {
  if (const Files* unsaved = Unsaved()) {
    // An entry without bytes is a deletion and is returned as such, so that the older file on disk
    // does not show through.
    if (const auto* bytes = unsaved->Find(name)) return *bytes;
  }
  if (const auto* bytes = _unfinished.Find(name)) return *bytes;
  return ReadFile(PathOf(name), Links::Refuse);
}

std::set<std::string> SaveFolder::Names() const {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(_folder, error)) {
    const std::string name = entry.path().filename();
    if (std::filesystem::is_regular_file(entry.symlink_status()) && IsSafePathComponent(name)) names.insert(name);
  }
  if (error) throw FileError("list", _folder, error.value());
  const auto overlay = [&](const Files& files) {
    for (const auto& [name, bytes] : files) {
      if (bytes) {
        names.insert(name);
      } else {
        names.erase(name);
      }
    }
  };
  // The unsaved set is newer and is laid on last, so that its additions and deletions win.
  overlay(_unfinished);
  if (const Files* unsaved = Unsaved()) overlay(*unsaved);
  return names;
}

void SaveFolder::Write(Files files) {
  if (files.empty()) return;
  // Checks all the names before anything is written, so that a bad one throws with nothing
  // changed.
  for (const auto& [name, bytes] : files) std::ignore = PathOf(name);
  if (!_unsaved) {
    WriteWhole(files);
    return;
  }
  // What the disk refused before goes under this set, which is newer.
  if (const Files* unsaved = Unsaved()) {
    Files all = *unsaved;
    for (auto& [name, bytes] : files) all[name] = std::move(bytes);
    files = std::move(all);
  }
  try {
    WriteWhole(files);
  } catch (const FileError&) {
    // The merged set is kept for reads and goes out again with the next write; the caller still
    // learns of the failure.
    _unsaved->Set(_folder, std::move(files));
    throw;
  }
  _unsaved->Set(_folder, {});
}

const SaveFolder::Files* SaveFolder::Unsaved() const { return _unsaved ? _unsaved->Of(_folder) : nullptr; }

void SaveFolder::WriteWhole(const Files& files) {
  // An earlier set must reach its files before its journal is removed below, or the rest of it
  // would be lost.
  FinishWrite();

  // Written over what a failed pass left, a journal that is cut short could look whole.
  const Path journal = Beside(kJournalSuffix);
  _disk->Remove(journal);
  _disk->Write(journal, ToJson(files).Dump());
  // The journal lies in the parent folder, whose entry for it has to be flushed before the first
  // file is touched.
  _disk->SyncFolder(_folder.parent_path());
  // From here on the set counts as written: if the copying fails, reads see it and the next write
  // finishes it first.
  _unfinished = files;
  FinishWrite();
}

void SaveFolder::KeepAside(const std::string& name) {
  const Path file = PathOf(name);
  std::error_code ignored;
  // The link itself is looked at, so that one with no target is still moved aside.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ignored))) return;

  // The copies of one file go into numbered folders, since its name may already be as long as a name can be.
  const Path aside = Beside(kUnreadableSuffix);
  const Path copy = NextKeptAside(aside, name);
  MakeFoldersBelow(_folder.parent_path(), copy);
  _disk->Move(file, copy / name);
  RunContained([&] { PruneKeptAside(aside, name); });
}

Path SaveFolder::PathOf(const std::string& name) const {
  if (!IsSafePathComponent(name)) throw FileError("use the name of", name, EINVAL);
  return _folder / name;
}

Path SaveFolder::Beside(std::string_view suffix) const { return Path(_folder) += suffix; }

void SaveFolder::ReadJournal() {
  // A journal that was cut short does not parse. No file was touched then, and the next write replaces it.
  const auto journal = Json::TryParse(ReadOwnFile(Beside(kJournalSuffix), Links::Refuse).value_or(""));
  const auto sound = [](const Json::Member& file) {
    return IsSafePathComponent(file.first) && (file.second.isString() || file.second.isNull());
  };
  // One unsound member rejects the whole journal, since half a set must not be applied.
  if (journal && journal->isObject() && std::ranges::all_of(journal->AsObject(), sound)) {
    _unfinished = FromJson<Files>(*journal);
  }
}

// Can be repeated from the start after a failure: files are written whole again, and removing one
// that is already gone is no error.
void SaveFolder::FinishWrite() {
  if (_unfinished.empty()) return;
  for (const auto& [name, bytes] : _unfinished) {
    // A link or a folder among the records is no record of ours: it goes aside like a damaged file, and is never
    // followed.
    std::error_code ignored;
    const auto type = std::filesystem::symlink_status(PathOf(name), ignored).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) KeepAside(name);
    if (bytes) {
      _disk->Write(PathOf(name), *bytes);
    } else {
      _disk->Remove(PathOf(name));
    }
  }
  // The folder is flushed before the journal goes, so that a power loss between the two still
  // leaves the journal to repeat from. The set in memory is cleared last, so it survives if either
  // step throws.
  _disk->SyncFolder(_folder);
  _disk->Remove(Beside(kJournalSuffix));
  _unfinished.clear();
}

}  // namespace qf::cranwork
