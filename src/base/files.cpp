#include "base/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/format.h"
#include "base/text.h"

namespace qf {
namespace {

class OpenFile {
 public:
  OpenFile(const Path& path, int flags) : m_descriptor(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (isOpen()) ::close(m_descriptor);
  }

  [[nodiscard]] bool isOpen() const { return m_descriptor >= 0; }
  [[nodiscard]] int descriptor() const { return m_descriptor; }

 private:
  int m_descriptor;
};

void WriteFromStart(const Path& path, std::string_view bytes, Flush flush, int flags) {
  const OpenFile file(path, O_WRONLY | O_CREAT | flags);
  if (!file.isOpen()) throw FileError("write", path, errno);
  for (std::string_view rest = bytes; !rest.empty();) {
    const ssize_t count = TEMP_FAILURE_RETRY(::write(file.descriptor(), rest.data(), rest.size()));
    if (count < 0) throw FileError("write", path, errno);
    rest.remove_prefix(count);
  }
  const auto size = static_cast<off_t>(bytes.size());
  if (::lseek(file.descriptor(), 0, SEEK_END) > size && ::ftruncate(file.descriptor(), size) != 0) {
    throw FileError("write", path, errno);
  }
  if (flush == Flush::Yes && ::fdatasync(file.descriptor()) != 0) throw FileError("flush", path, errno);
}

}  // namespace

FileError::FileError(std::string_view action, const Path& path, int errorNumber)
    : Error(Format("Cannot {0} {1}: {2}", action, path.string(), std::generic_category().message(errorNumber))) {}

bool IsSafePathComponent(std::string_view name) {
  const auto unsafe = [](unsigned char c) { return c < 0x20 || c == 0x7f || c == '/' || c == '\\'; };
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." && std::ranges::none_of(name, unsafe);
}

bool IsSafeRelativePath(std::string_view path) { return std::ranges::all_of(Split(path, '/'), IsSafePathComponent); }

std::optional<std::string> ReadFile(const Path& path) {
  const OpenFile file(path, O_RDONLY);
  if (!file.isOpen()) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw FileError("read", path, errno);
  }
  std::string bytes;
  char buffer[16384];
  while (const ssize_t count = TEMP_FAILURE_RETRY(::read(file.descriptor(), buffer, sizeof buffer))) {
    if (count < 0) throw FileError("read", path, errno);
    bytes.append(buffer, count);
  }
  return bytes;
}

void WriteFile(const Path& path, std::string_view bytes, Flush flush) { WriteFromStart(path, bytes, flush, O_TRUNC); }

void OverwriteFile(const Path& path, std::string_view bytes, Flush flush) { WriteFromStart(path, bytes, flush, 0); }

void WriteFileAtomically(const Path& path, std::string_view bytes, Flush flush) {
  const Path folder = path.has_parent_path() ? path.parent_path() : Path(".");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw FileError("create", folder, error.value());

  // One name for each file: what a kill leaves behind is taken over by the next write.
  const Path staged = folder / Format(".{0}.partial", std::hash<std::string>{}(path.filename().string()));
  try {
    WriteFile(staged, bytes, flush);
    if (::rename(staged.c_str(), path.c_str()) != 0) throw FileError("replace", path, errno);
  } catch (const FileError&) {
    std::filesystem::remove(staged, error);
    throw;
  }
  if (flush == Flush::Yes) FlushFolder(folder);
}

void FlushFolder(const Path& folder) {
  const OpenFile file(folder, O_RDONLY | O_DIRECTORY);
  if (!file.isOpen() || ::fsync(file.descriptor()) != 0) throw FileError("flush", folder, errno);
}

Path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

}  // namespace qf
