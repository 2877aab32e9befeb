/*
 * Gives each object its own GUID-named folder under the system's temporary directory.
 */
#include "support/temp_folder.h"

#include "base/random.h"

namespace qf {

TempFolder::TempFolder() : m_path(std::filesystem::temp_directory_path() / ("quillfens-" + Random().NewGuid())) {
  std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
  // Passed so that a failed removal does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

}  // namespace qf
