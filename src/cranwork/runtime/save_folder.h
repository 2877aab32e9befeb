#pragma once

#include <functional>
#include <map>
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

/// File name to content; none removes the file.
using FileSet = OrderedMap<std::string, std::optional<std::string>>;

/// What the save folders of one application were given to write and their disk did not take, by folder. Every folder
/// opened on that path reads it over the disk and writes it under its next set, so that what was played while the disk
/// refused lands with the first write that the disk takes, and a start of another content meanwhile reads the records
/// as they were left. It lasts as long as the application: a kill loses it, as it loses any change that has not reached
/// the disk.
class UnsavedFiles {
 public:
  /// None when the folder owes nothing.
  [[nodiscard]] const FileSet* Of(const Path& folder) const;
  void Set(const Path& folder, FileSet files);
  /// Of every folder at `root` or below it, as when the save is moved or deleted whole.
  void ForgetBelow(const Path& root);

 private:
  std::map<Path, FileSet> _byFolder;
};

/// A folder in which a set of files is replaced whole or not at all.
///
/// The set is first written to "<folder>.journal", beside the folder; once that is complete, the write has
/// happened. The files follow and the journal is removed. Opening the folder finishes a write that was cut short,
/// so whatever reads or changes the save files opens it first. Beside a long-lived object, open one only for a
/// single job.
class SaveFolder {
 public:
  using Files = FileSet;

  /// Makes the folder when it is missing. Throws `FileError` when it cannot, or cannot read the journal. What
  /// `unsaved` holds of the folder reads over the disk; none keeps nothing that the disk refuses.
  SaveFolder(Path folder, std::unique_ptr<SaveDisk> disk, UnsavedFiles* unsaved = nullptr);
  SaveFolder(Path folder, Flush flush, UnsavedFiles* unsaved = nullptr)
      : SaveFolder(std::move(folder), std::make_unique<SaveDisk>(flush), unsaved) {}

  [[nodiscard]] const Path& path() const { return _folder; }

  // These throw `FileError`, also for a name that is not one safe path component.

  /// A link is refused, as a file that cannot be read.
  [[nodiscard]] std::optional<std::string> Read(const std::string& name) const;
  /// Regular files only: no link.
  [[nodiscard]] std::set<std::string> Names() const;
  /// After a failure the folder reads as it did before, or as it would have after; with `UnsavedFiles`, as it would
  /// have after, and the set goes with the next write. Each file is replaced, and a link in its place is kept aside
  /// first.
  void Write(Files files);
  /// Moves a file into "<folder>.unreadable", beside the newest few that were put there before.
  void KeepAside(const std::string& name);

 private:
  [[nodiscard]] Path PathOf(const std::string& name) const;
  [[nodiscard]] Path Beside(std::string_view suffix) const;
  [[nodiscard]] const Files* Unsaved() const;
  void WriteWhole(const Files& files);
  void ReadJournal();
  void FinishWrite();

  Path _folder;
  std::unique_ptr<SaveDisk> _disk;
  UnsavedFiles* _unsaved;
  /// What the journal holds and the folder may not yet.
  Files _unfinished;
};

}  // namespace qf::cranwork
