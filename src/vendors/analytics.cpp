#include "vendors/analytics.h"

#include "base/log.h"

namespace qf::vendors {

AnalyticsFile::AnalyticsFile(Path file, std::uintmax_t maxBytes) : m_file(std::move(file)), m_maxBytes(maxBytes) {}

void AnalyticsFile::Call(std::string_view call, Json::Object arguments) {
  arguments.emplace(arguments.begin(), "call", call);
  try {
    const std::string line = Json(std::move(arguments)).Dump() + '\n';
    std::error_code missing;
    if (const auto size = std::filesystem::file_size(m_file, missing); missing) {
      std::filesystem::create_directories(m_file.parent_path());
    } else if (size + line.size() > m_maxBytes) {
      std::filesystem::rename(m_file, m_file.string() + ".1");
    }
    AppendToFile(m_file, line);
  } catch (const std::exception& error) {
    LogInfo("An analytics call is lost: {0}", error.what());
  }
}

}  // namespace qf::vendors
