#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"

namespace qf {

using Path = std::filesystem::path;

class FileError : public Error {
 public:
  /// Says "Cannot <action> <path>: <the system's reason>".
  FileError(std::string_view action, const Path& path, int errorNumber);
};

/// Whether a name from outside (a server, an archive, downloaded data) can only ever mean one entry of the folder
/// that it is joined to: not empty, "." or "..", at most 255 bytes, and without separators or control characters.
[[nodiscard]] bool IsSafePathComponent(std::string_view name);

/// Whether a text is safe components joined by '/', and so stays below the folder that it is joined to.
[[nodiscard]] bool IsSafeRelativePath(std::string_view path);

/// Moves aside whatever stands in place of a folder from `root` (itself not included) down to `path` (included) and is
/// no folder: a link as "<name>.link", so that nothing below `root` is reached through one, and a file or anything
/// else as "<name>.damaged", so that the folder can be made again. `path` must lie below `root`. Throws `FileError`.
void MoveAsideWhatIsNoFolder(const Path& root, const Path& path);
/// Moves a file that cannot be read aside, as "<name>.damaged", so that it is kept for a look and no longer read.
/// Never throws: a file that cannot be moved stays where it is.
void SetAsideAsDamaged(const Path& file) noexcept;
/// Makes `folder` and the folders between `root` and it, once what stands in their place is moved aside.
/// Throws `FileError`.
void MakeFoldersBelow(const Path& root, const Path& folder);

/// Whether a file that is a symbolic link is read through it. What the game keeps in its data folder is refused:
/// a link there could make it read, and send on, a file of somebody else's.
enum class Links { Follow, Refuse };

/// The file's bytes, or none when it does not exist. Throws `FileError` when it exists and cannot be read, when it is
/// no plain file (a folder, a pipe, a device), and for a link that is refused.
[[nodiscard]] std::optional<std::string> ReadFile(const Path& path, Links links = Links::Follow);

/// As `ReadFile`, for a file of the data folder that the game makes again when it is missing: whatever stands in its
/// place and cannot be read as a file (a folder, a device, a file without the right to read it, a refused link) is
/// set aside as damaged, and reads as none. Throws `FileError` only when the system is short of descriptors or memory.
[[nodiscard]] std::optional<std::string> ReadOwnFile(const Path& path, Links links = Links::Follow);

/// A file's bytes mapped for reading, whose pages go back to the system when it ends. Only for a file that nothing
/// shortens meanwhile, such as the game's own packed content: reading past a cut end stops the program.
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  ~MappedFile();

  [[nodiscard]] std::string_view bytes() const { return m_bytes; }

 private:
  friend std::optional<MappedFile> MapFile(const Path& path);

  std::string_view m_bytes;
};

/// As `ReadFile`, mapped: none when the file does not exist. Its bytes are read in at once, on the calling thread.
[[nodiscard]] std::optional<MappedFile> MapFile(const Path& path);

/// Whether a write must also survive a power cut. Flushing costs milliseconds; a cache can do without.
/// `FileOnly` flushes the bytes and leaves the folder's entries to a `FlushFolder` that follows.
enum class Flush { No, FileOnly, Yes };

// The writers below set aside a folder that stands in the file's place, as "<name>.damaged", and write the file.

/// Writes a file in place; a kill can leave it cut short. A link in its place is refused, never followed.
/// Throws `FileError`.
void WriteFile(const Path& path, std::string_view bytes, Flush flush = Flush::No);

/// Adds to the end of a file, making it when it is missing. A link in its place is taken away, never followed.
/// Throws `FileError`.
void AppendToFile(const Path& path, std::string_view bytes);

/// Replaces a file so that a reader, or a start after a kill, finds the old bytes or the new ones: a new file,
/// then a rename over the old. A link in its place is replaced, never followed. Every writer of the data folder
/// goes through here. Makes missing folders. Throws `FileError`, leaving the old file.
void WriteFileAtomically(const Path& path, std::string_view bytes, Flush flush = Flush::Yes);

/// Makes the renames and removals in a folder survive a power cut. Throws `FileError`.
void FlushFolder(const Path& folder);

/// The folder of the running program, from which its packed content is found.
[[nodiscard]] Path ProgramFolder();

}  // namespace qf
