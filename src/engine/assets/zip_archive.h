#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"

struct zip;

namespace qf {

class ZipError : public Error {
 public:
  using Error::Error;
};

/// An archive that would unpack to more than its bound: whole, it is refused all the same.
class ZipTooLargeError : public ZipError {
 public:
  using ZipError::ZipError;
};

struct ZipEntry {
  /// As the archive has it, and so not to be trusted as a path.
  std::string name;
  std::uint64_t size = 0;
  bool isFolder = false;
  bool isLink = false;
};

/// A zip archive open for reading, by one thread at a time. Whatever is wrong with it is thrown as a `ZipError`.
class ZipArchive {
 public:
  /// An archive that would unpack to more, and so any entry of it, is refused when it opens: four times the largest
  /// bundle that the game ships.
  static constexpr std::uint64_t kMaxUnpackedBytes = 64 << 20;

  [[nodiscard]] static ZipArchive Open(const Path& file);
  [[nodiscard]] static ZipArchive FromBytes(std::string bytes);

  /// In the archive's order.
  [[nodiscard]] const std::vector<ZipEntry>& entries() const { return m_entries; }
  [[nodiscard]] bool Has(std::string_view name) const { return m_indexByName.contains(name); }

  /// The bytes of an entry, checked against its size and checksum. None when there is no such entry. No more than
  /// its stated size is ever inflated.
  [[nodiscard]] std::optional<std::string> Read(std::string_view name) const;
  [[nodiscard]] std::string ReadAt(std::size_t index) const;

  /// Reads every entry, and so throws unless the whole archive is sound.
  void Verify() const;

 private:
  explicit ZipArchive(std::shared_ptr<zip> archive);

  std::shared_ptr<zip> m_archive;
  std::vector<ZipEntry> m_entries;
  std::map<std::string, std::size_t, std::less<>> m_indexByName;
};

struct ExtractOptions {
  /// Drops the folder part of each name.
  bool flatten = false;
  bool lowerCase = false;
  /// Without it, a file that exists already is an error.
  bool overwrite = true;
  /// Given the fraction done after each file. Answering false cancels.
  std::function<bool(float)> onProgress;
};

/// Unpacks into `folder`, beside the files already there, and answers false when cancelled. An archive with an
/// absolute, ".." or link entry is refused whole. Files are gathered aside first, so a damaged archive, a cancellation
/// or a kill leaves no half-filled new `folder`. Throws `ZipError` or `FileError`.
[[nodiscard]] bool ExtractZip(const ZipArchive& archive, const Path& folder, const ExtractOptions& options = {});

/// An archive of the files, given as name to bytes. The same files always give the same bytes.
[[nodiscard]] std::string WriteZip(const std::map<std::string, std::string>& files);

}  // namespace qf
