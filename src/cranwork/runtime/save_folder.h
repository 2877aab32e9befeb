#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/ordered_map.h"

namespace qf::cranwork {

/// How many copies of one thing are kept aside, the newest; older ones are removed.
inline constexpr int kKeptAsideCopies = 5;

/// Where the next copy of `name` goes among the numbered folders "<aside>/1", "<aside>/2"...: one above the newest
/// that holds it. For an empty name each numbered folder is a copy.
[[nodiscard]] Path NextKeptAside(const Path& aside, std::string_view name = {});
/// The numbered folders of `aside` that hold `name` (each, for an empty name), the newest first.
[[nodiscard]] std::vector<Path> KeptAside(const Path& aside, std::string_view name = {});
/// Leaves the newest `keep` copies of `name` there, and no numbered folder that is empty. Throws `FileError`.
void PruneKeptAside(const Path& aside, std::string_view name = {}, int keep = kKeptAsideCopies);

/// The operations by which a save folder changes the disk. Each throws `FileError`. Tests put faults in here.
class SaveDisk {
 public:
  explicit SaveDisk(Flush flush = Flush::Yes) : _flush(flush) {}
  virtual ~SaveDisk() = default;

  virtual void Write(const Path& file, std::string_view bytes);
  /// A missing file is no error.
  virtual void Remove(const Path& file);
  /// Makes the target's folder.
  virtual void Move(const Path& file, const Path& target);
  virtual void SyncFolder(const Path& folder);

 private:
  Flush _flush;
};

/// Makes the disk of each save folder that is opened. The application binds one only to put faults in.
struct SaveDisks {
  std::function<std::unique_ptr<SaveDisk>()> make;
};

/// A folder in which a set of files is replaced whole or not at all.
///
/// The set is first written to "<folder>.journal", beside the folder; once that is complete, the write has
/// happened. The files follow and the journal is removed. Opening the folder finishes a write that was cut short,
/// so whatever reads or changes the save files opens it first. Beside a long-lived object, open one only for a
/// single job.
class SaveFolder {
 public:
  /// File name to content; none removes the file.
  using Files = OrderedMap<std::string, std::optional<std::string>>;

  /// Makes the folder when it is missing. Throws `FileError` when it cannot, or cannot read the journal.
  SaveFolder(Path folder, std::unique_ptr<SaveDisk> disk);
  SaveFolder(Path folder, Flush flush) : SaveFolder(std::move(folder), std::make_unique<SaveDisk>(flush)) {}

  [[nodiscard]] const Path& path() const { return _folder; }

  // These throw `FileError`, also for a name that is not one safe path component.

  /// A link is refused, as a file that cannot be read.
  [[nodiscard]] std::optional<std::string> Read(const std::string& name) const;
  /// Regular files only: no link.
  [[nodiscard]] std::set<std::string> Names() const;
  /// After a failure the folder reads as it did before, or as it would have after. Each file is replaced, and a
  /// link in its place is kept aside first.
  void Write(Files files);
  /// Moves a file into "<folder>.unreadable", beside the newest few that were put there before.
  void KeepAside(const std::string& name);

 private:
  [[nodiscard]] Path PathOf(const std::string& name) const;
  [[nodiscard]] Path Beside(std::string_view suffix) const;
  void ReadJournal();
  void FinishWrite();

  Path _folder;
  std::unique_ptr<SaveDisk> _disk;
  /// What the journal holds and the folder may not yet.
  Files _unfinished;
};

}  // namespace qf::cranwork
