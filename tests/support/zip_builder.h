#pragma once

#include <string>
#include <vector>

namespace qf {

struct RawZipEntry {
  /// Written as it stands: "../x", "/etc/x", "folder/".
  std::string name;
  /// For a link, its target.
  std::string bytes;
  bool isLink = false;
};

/// An archive of exactly these entries in this order, however unsafe. They are stored uncompressed, so a test can
/// damage one by replacing its bytes in the result.
[[nodiscard]] std::string BuildZip(const std::vector<RawZipEntry>& entries);

}  // namespace qf
