#include "base/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <variant>

#include "base/format.h"
#include "base/text.h"

namespace qf {
namespace {

class OpenFile {
 public:
  OpenFile(const Path& path, int flags)
      : m_descriptor(::open(path.c_str(), flags | O_CLOEXEC, 0644)), m_error(isOpen() ? 0 : errno) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (isOpen()) ::close(m_descriptor);
  }

  [[nodiscard]] bool isOpen() const { return m_descriptor >= 0; }
  [[nodiscard]] int descriptor() const { return m_descriptor; }
  /// Why it could not be opened, kept from whatever the caller does next.
  [[nodiscard]] int error() const { return m_error; }

 private:
  int m_descriptor;
  int m_error;
};

void WriteAll(const OpenFile& file, const Path& path, std::string_view bytes, Flush flush) {
  for (std::string_view rest = bytes; !rest.empty();) {
    const ssize_t count = TEMP_FAILURE_RETRY(::write(file.descriptor(), rest.data(), rest.size()));
    if (count < 0) throw FileError("write", path, errno);
    rest.remove_prefix(count);
  }
  if (flush != Flush::No && ::fdatasync(file.descriptor()) != 0) throw FileError("flush", path, errno);
}

/// Moves aside, as "<name>.damaged", what stands in the place of a file and is none (a folder, a pipe, a device), and
/// answers whether it did. A link is left to the caller.
bool MoveAsideWhatIsNoFile(const Path& path) {
  std::error_code error;
  const auto type = std::filesystem::symlink_status(path, error).type();
  using enum std::filesystem::file_type;
  if (type == not_found || type == none || type == regular || type == symlink) return false;
  Path aside = path;
  aside += ".damaged";
  std::filesystem::remove_all(aside, error);
  return ::rename(path.c_str(), aside.c_str()) == 0;
}

bool IsPlainFile(const OpenFile& file) {
  struct stat status {};
  return ::fstat(file.descriptor(), &status) == 0 && S_ISREG(status.st_mode);
}

/// `named` is the file that an error speaks of, which a staged copy stands in for.
void Write(const Path& path, std::string_view bytes, Flush flush, int flags, const Path& named) {
  // Opened without waiting, so that a pipe in its place cannot hold the game up.
  const int mode = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | flags;
  std::optional<OpenFile> file(std::in_place, path, mode);
  if ((!file->isOpen() || !IsPlainFile(*file)) && MoveAsideWhatIsNoFile(path)) file.emplace(path, mode);
  if (!file->isOpen()) throw FileError("write", named, file->error());
  if (!IsPlainFile(*file)) throw FileError("write", named, EINVAL);
  WriteAll(*file, named, bytes, flush);
}

/// Zero, or the error by which the rename failed.
int RenameOver(const Path& from, const Path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return 0;
  const int error = errno;
  if (!MoveAsideWhatIsNoFile(to)) return error;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

/// The file's bytes, none when it is missing, or the error by which it cannot be read.
std::variant<std::optional<std::string>, int> TryRead(const Path& path, Links links) {
  // Opened without waiting, so that a pipe in its place cannot hold the game up.
  const OpenFile file(path, O_RDONLY | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0));
  if (!file.isOpen()) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return errno;
  }
  struct stat status {};
  if (::fstat(file.descriptor(), &status) != 0) return errno;
  if (!S_ISREG(status.st_mode)) return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
  std::string bytes;
  char buffer[16384];
  while (const ssize_t count = TEMP_FAILURE_RETRY(::read(file.descriptor(), buffer, sizeof buffer))) {
    if (count < 0) return errno;
    bytes.append(buffer, count);
  }
  return bytes;
}

}  // namespace

FileError::FileError(std::string_view action, const Path& path, int errorNumber)
    : Error(Format("Cannot {0} {1}: {2}", action, path.string(), std::generic_category().message(errorNumber))) {}

bool IsSafePathComponent(std::string_view name) {
  const auto unsafe = [](unsigned char c) { return c < 0x20 || c == 0x7f || c == '/' || c == '\\'; };
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." && std::ranges::none_of(name, unsafe);
}

bool IsSafeRelativePath(std::string_view path) { return std::ranges::all_of(Split(path, '/'), IsSafePathComponent); }

void SetAsideAsDamaged(const Path& file) noexcept {
  std::error_code ignored;
  std::filesystem::rename(file, file.string() + ".damaged", ignored);
}

void MoveAsideWhatIsNoFolder(const Path& root, const Path& path) {
  const Path relative = path.lexically_normal().lexically_relative(root.lexically_normal());
  if (relative.empty() || *relative.begin() == "..") throw FileError("use", path, EINVAL);
  Path step = root;
  for (const Path& part : relative) {
    if (part == ".") continue;
    step /= part;
    std::error_code error;
    const auto type = std::filesystem::symlink_status(step, error).type();
    if (type == std::filesystem::file_type::not_found) return;
    // What cannot be looked at is left for the caller's own use of it to fail.
    if (type == std::filesystem::file_type::directory || type == std::filesystem::file_type::none) continue;
    Path aside = step;
    aside += type == std::filesystem::file_type::symlink ? ".link" : ".damaged";
    std::filesystem::remove_all(aside, error);
    if (::rename(step.c_str(), aside.c_str()) != 0) throw FileError("move aside", step, errno);
    // Nothing can be below what was moved.
    return;
  }
}

void MakeFoldersBelow(const Path& root, const Path& folder) {
  MoveAsideWhatIsNoFolder(root, folder);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw FileError("create", folder, error.value());
}

std::optional<std::string> ReadFile(const Path& path, Links links) {
  auto read = TryRead(path, links);
  if (const int* error = std::get_if<int>(&read)) throw FileError("read", path, *error);
  return std::move(std::get<0>(read));
}

std::optional<std::string> ReadOwnFile(const Path& path, Links links) {
  auto read = TryRead(path, links);
  const int* error = std::get_if<int>(&read);
  if (!error) return std::move(std::get<0>(read));
  // Out of descriptors or memory, the system is at fault and the file is kept.
  if (*error == EMFILE || *error == ENFILE || *error == ENOMEM) throw FileError("read", path, *error);
  SetAsideAsDamaged(path);
  return std::nullopt;
}

MappedFile::MappedFile(MappedFile&& other) noexcept : m_bytes(std::exchange(other.m_bytes, {})) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  std::swap(m_bytes, other.m_bytes);
  return *this;
}

MappedFile::~MappedFile() {
  if (!m_bytes.empty()) ::munmap(const_cast<char*>(m_bytes.data()), m_bytes.size());
}

std::optional<MappedFile> MapFile(const Path& path) {
  const OpenFile file(path, O_RDONLY);
  if (!file.isOpen()) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw FileError("read", path, errno);
  }
  struct stat status {};
  if (::fstat(file.descriptor(), &status) != 0) throw FileError("read", path, errno);
  if (!S_ISREG(status.st_mode)) throw FileError("read", path, EISDIR);
  MappedFile mapped;
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size == 0) return mapped;
  void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.descriptor(), 0);
  if (bytes == MAP_FAILED) throw FileError("read", path, errno);
  mapped.m_bytes = {static_cast<const char*>(bytes), size};
  return mapped;
}

void WriteFile(const Path& path, std::string_view bytes, Flush flush) { Write(path, bytes, flush, O_TRUNC, path); }

void AppendToFile(const Path& path, std::string_view bytes) {
  // A link is removed, which leaves whatever it names alone.
  if (std::error_code error; std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileError("replace", path, errno);
  }
  Write(path, bytes, Flush::No, O_APPEND, path);
}

void WriteFileAtomically(const Path& path, std::string_view bytes, Flush flush) {
  const Path folder = path.has_parent_path() ? path.parent_path() : Path(".");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw FileError("create", folder, error.value());

  // One name for each file: what a kill leaves behind is taken over by the next write.
  const Path staged = folder / Format(".{0}.partial", std::hash<std::string>{}(path.filename().string()));
  try {
    // Made afresh, so that nothing put in its place beforehand, a link least of all, is written through. The error
    // is the unlink's: a disk that has turned read-only refuses it first.
    if (::unlink(staged.c_str()) != 0 && errno != ENOENT) {
      const int refusal = errno;
      if (!MoveAsideWhatIsNoFile(staged)) throw FileError("replace", path, refusal);
    }
    Write(staged, bytes, flush, O_EXCL, path);
    if (const int refusal = RenameOver(staged, path)) throw FileError("replace", path, refusal);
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
