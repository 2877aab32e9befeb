/*
 * Reads, unpacks and writes ZIP archives through libzip. Opening an archive lists its entries and
 * bounds their total stated size; ReadAt then holds each entry to its stated size, so the bound
 * also covers what is really inflated. ExtractZip checks all names first, unpacks into a staging
 * folder beside the target and moves the result over at the end. WriteZip builds an archive in
 * memory.
 */
#include "engine/assets/zip_archive.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <set>

#include "base/format.h"
#include "base/subscription.h"
#include "base/text.h"

namespace qf {
namespace {

namespace fs = std::filesystem;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

/// The archive takes a share of the source.
zip_t* OpenSource(const Source& source, int flags) {
  zip_error_t error;
  zip_error_init(&error);
  const Subscription freeError([&] { zip_error_fini(&error); });
  zip_t* archive = zip_open_from_source(source.get(), flags, &error);
  if (!archive) throw ZipError(Format("Cannot open the archive: {0}", zip_error_strerror(&error)));
  // A successful open hands the caller's reference to the archive. The extra one balances the free
  // in `source`; after a failed open nothing was handed over, so none is added.
  zip_source_keep(source.get());
  return archive;
}

bool IsLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  zip_file_get_external_attributes(archive, index, 0, &system, &attributes);
  // Unix keeps the file mode in the upper 16 bits: 0xA1FF0000 shifted is 0120777, a link.
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

struct PlannedFile {
  std::size_t index;
  std::string path;
};

// Goes through all entries before anything is written, so one bad name stops the whole extraction.
// Folders are checked but not planned, so empty ones are not created.
std::vector<PlannedFile> PlanExtraction(const ZipArchive& archive, const ExtractOptions& options) {
  std::vector<PlannedFile> plan;
  for (std::size_t index = 0; index < archive.entries().size(); ++index) {
    const ZipEntry& entry = archive.entries()[index];
    std::string path = options.lowerCase ? ToLower(entry.name) : entry.name;
    // The name of a folder ends with '/', which is cut off before the path is checked.
    if (entry.isFolder) path.pop_back();
    if (entry.isLink || !IsSafeRelativePath(path)) {
      throw ZipError(Format("The archive has an unsafe entry: {0}", entry.name));
    }
    if (!entry.isFolder) plan.push_back({index, options.flatten ? Path(path).filename().string() : path});
  }
  return plan;
}

void MakeFolder(const Path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw FileError("create", folder, error.value());
}

void Move(const Path& from, const Path& to) {
  MakeFolder(to.parent_path());
  // A rename replaces an existing file in one step but works only within one file system, hence
  // the staging folder beside the target.
  if (::rename(from.c_str(), to.c_str()) != 0) throw FileError("replace", to, errno);
}

Path MakeStagingFolder(const Path& parent) {
  MakeFolder(parent);
  std::string name = parent / ".unpacking-XXXXXX";
  if (!::mkdtemp(name.data())) throw FileError("create", name, errno);
  return name;
}

/// Archives hold local times, so this is written as the same date in every time zone.
std::time_t FixedFileTime() {
  // Years count from 1900 and months from 0, so this is noon on 1 January 2000; -1 leaves daylight
  // saving to the library.
  std::tm date{.tm_hour = 12, .tm_mday = 1, .tm_mon = 0, .tm_year = 100, .tm_isdst = -1};
  return std::mktime(&date);
}

}  // namespace

ZipArchive ZipArchive::Open(const Path& file) {
  const Source source(zip_source_file_create(file.c_str(), 0, -1, nullptr), zip_source_free);
  if (!source) throw ZipError(Format("Cannot open the archive {0}", file.string()));
  return ZipArchive({OpenSource(source, ZIP_RDONLY), zip_discard});
}

ZipArchive ZipArchive::FromBytes(std::string bytes) {
  // The library would take no bytes for an archive without entries.
  if (bytes.empty()) throw ZipError("Cannot open the archive: it is empty");
  // The library reads from this buffer without copying it, so the archive's deleter holds a share
  // that keeps the bytes alive until the archive is closed.
  const auto kept = std::make_shared<const std::string>(std::move(bytes));
  const Source source(zip_source_buffer_create(kept->data(), kept->size(), 0, nullptr), zip_source_free);
  return ZipArchive({OpenSource(source, ZIP_RDONLY), [kept](zip_t* archive) { zip_discard(archive); }});
}

ZipArchive::ZipArchive(std::shared_ptr<zip> archive) : m_archive(std::move(archive)) {
  std::uint64_t room = kMaxUnpackedBytes;
  for (zip_int64_t index = 0, count = zip_get_num_entries(m_archive.get(), 0); index < count; ++index) {
    zip_stat_t stat;
    if (zip_stat_index(m_archive.get(), index, 0, &stat) != 0) throw ZipError(zip_strerror(m_archive.get()));
    // The comparison comes before the subtraction because `room` is unsigned and would wrap round
    // to a huge number.
    if (stat.size > room) throw ZipTooLargeError("The archive is too large");
    room -= stat.size;

    const std::string name = stat.name;
    // Of two entries with the same name, the later one answers by name, but both stay in
    // m_entries. Its positions equal the archive's own indices, which ReadAt relies on.
    m_indexByName[name] = m_entries.size();
    m_entries.push_back({name, stat.size, name.ends_with('/'), IsLink(m_archive.get(), index)});
  }
}

std::optional<std::string> ZipArchive::Read(std::string_view name) const {
  const auto found = m_indexByName.find(name);
  if (found == m_indexByName.end()) return std::nullopt;
  return ReadAt(found->second);
}

std::string ZipArchive::ReadAt(std::size_t index) const {
  const ZipEntry& entry = m_entries.at(index);
  const auto damaged = [&](const char* cause) {
    return ZipError(Format("Cannot read {0} from the archive: {1}", entry.name, cause));
  };
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_archive.get(), index, 0), zip_fclose);
  if (!file) throw damaged(zip_strerror(m_archive.get()));

  // The stated size, which the archive's bound holds, is all that is taken: an entry that inflates to more is refused
  // at the first byte beyond. The checksum is compared only by a read that meets the end.
  std::string bytes(entry.size, '\0');
  const zip_int64_t count = zip_fread(file.get(), bytes.data(), bytes.size());
  char extra = 0;
  const zip_int64_t beyond = zip_fread(file.get(), &extra, 1);
  if (count < 0 || beyond < 0) throw damaged(zip_file_strerror(file.get()));
  if (count != std::ssize(bytes) || beyond != 0) throw damaged("its size is wrong");
  return bytes;
}

void ZipArchive::Verify() const {
  // The bytes are dropped; what counts is that ReadAt throws for a damaged entry.
  for (std::size_t index = 0; index < m_entries.size(); ++index) std::ignore = ReadAt(index);
}

bool ExtractZip(const ZipArchive& archive, const Path& folder, const ExtractOptions& options) {
  const std::vector<PlannedFile> plan = PlanExtraction(archive, options);
  // "a/b/" has an empty file name, and its parent path is "a/b". Without this step the staging
  // folder would land inside the target.
  const Path target = fs::absolute(folder.has_filename() ? folder : folder.parent_path());
  const Path staging = MakeStagingFolder(target.parent_path());
  std::error_code ignored;
  const Subscription removeStaging([&] { fs::remove_all(staging, ignored); });

  std::set<std::string> staged;
  for (float done = 0; const auto& [index, path] : plan) {
    // Flattening or lower-casing can give two entries the same path, so that counts as taken as
    // well as a file in the target. With `overwrite`, the later entry wins.
    const bool taken = !staged.insert(path).second || fs::exists(target / path, ignored);
    if (taken && !options.overwrite) throw FileError("create", target / path, EEXIST);
    MakeFolder((staging / path).parent_path());
    WriteFile(staging / path, archive.ReadAt(index));
    // Stopping here leaves the target as it was, because files are moved only after the loop.
    if (options.onProgress && !options.onProgress(++done / static_cast<float>(plan.size()))) return false;
  }

  // An existing target keeps its other files and receives the new ones singly; a new one appears
  // whole with a single rename.
  if (fs::exists(target, ignored)) {
    for (const std::string& path : staged) Move(staging / path, target / path);
  } else {
    Move(staging, target);
  }
  return true;
}

std::string WriteZip(const std::map<std::string, std::string>& files) {
  // The library writes nothing at all for no files; an empty archive is its end record alone.
  if (files.empty()) return "PK\5\6" + std::string(18, '\0');

  const Source output(zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(OpenSource(output, ZIP_TRUNCATE), zip_discard);
  const auto failure = [&] { return ZipError(Format("Cannot write the archive: {0}", zip_strerror(archive.get()))); };

  for (const auto& [name, bytes] : files) {
    // The bytes are not copied, so `files` must stay unchanged until zip_close has read them.
    Source source(zip_source_buffer(archive.get(), bytes.data(), bytes.size(), 0), zip_source_free);
    const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0) throw failure();
    // Once added, the source belongs to the archive and must not be freed here; if adding failed
    // it is still ours.
    std::ignore = source.release();
    const bool compressedAlready = name.ends_with(".png") || name.ends_with(".ogg");
    zip_set_file_compression(archive.get(), index, compressedAlready ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    zip_file_set_mtime(archive.get(), index, FixedFileTime(), 0);
  }
  if (zip_close(archive.get()) != 0) throw failure();
  // A successful close has freed the archive. A failed one has not, so its error can still be read
  // and it is discarded as usual.
  std::ignore = archive.release();

  zip_stat_t stat;
  // The output outlives the archive thanks to the reference that OpenSource added.
  zip_source_stat(output.get(), &stat);
  std::string bytes(stat.size, '\0');
  zip_source_open(output.get());
  zip_source_read(output.get(), bytes.data(), bytes.size());
  zip_source_close(output.get());
  return bytes;
}

}  // namespace qf
