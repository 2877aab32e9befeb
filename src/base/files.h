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

/// The file's bytes, or none when it does not exist. Throws `FileError` when it exists and cannot be read.
[[nodiscard]] std::optional<std::string> ReadFile(const Path& path);

/// Whether a write must also survive a power cut. Flushing costs milliseconds; a cache can do without.
enum class Flush { No, Yes };

/// Writes a file in place; a kill can leave it cut short. Throws `FileError`.
void WriteFile(const Path& path, std::string_view bytes, Flush flush = Flush::No);

/// As `WriteFile`, but over the old bytes, so a kill can leave some of both. For a file that is rewritten often:
/// emptying it first makes the file system wait for the disk.
void OverwriteFile(const Path& path, std::string_view bytes, Flush flush = Flush::No);

/// Replaces a file so that a reader, or a start after a kill, finds the old bytes or the new ones.
/// Makes missing folders. Throws `FileError`, leaving the old file.
void WriteFileAtomically(const Path& path, std::string_view bytes, Flush flush = Flush::Yes);

/// Makes the renames and removals in a folder survive a power cut. Throws `FileError`.
void FlushFolder(const Path& folder);

/// The folder of the running program, from which its packed content is found.
[[nodiscard]] Path ProgramFolder();

}  // namespace qf
