/*
 * Writes the entries to an archive in a temporary folder through libzip and returns the file's
 * bytes.
 */
#include "support/zip_builder.h"

#include <sys/stat.h>
#include <zip.h>

#include "support/temp_folder.h"

namespace qf {

std::string BuildZip(const std::vector<RawZipEntry>& entries) {
  const TempFolder folder;
  const Path file = folder / "built.zip";
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE, nullptr);
  for (const auto& [name, bytes, isLink] : entries) {
    // The 0 leaves the bytes owned by `entries`; libzip reads them at the close, so they must live
    // until then.
    const auto index =
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
    if (index < 0) throw Error(zip_strerror(archive));
    zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    if (isLink) zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777U) << 16);
  }
  zip_close(archive);
  return ReadFile(file).value_or("");
}

}  // namespace qf
