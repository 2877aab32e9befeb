#include "vendors/analytics.h"

#include <fstream>

#include "base/log.h"

namespace qf::vendors {

AnalyticsFile::AnalyticsFile(Path file, std::uintmax_t maxBytes) : m_file(std::move(file)), m_maxBytes(maxBytes) {}

void AnalyticsFile::Call(std::string_view call, Json::Object arguments) {
  arguments.emplace(arguments.begin(), "call", call);
  try {
    const std::string line = Json(std::move(arguments)).Dump() + '\n';
    if (!std::filesystem::exists(m_file)) {
      std::filesystem::create_directories(m_file.parent_path());
    } else if (std::filesystem::file_size(m_file) + line.size() > m_maxBytes) {
      std::filesystem::rename(m_file, m_file.string() + ".1");
    }
    std::ofstream(m_file, std::ios::app) << line;
  } catch (const std::exception& error) {
    LogInfo("An analytics call is lost: {0}", error.what());
  }
}

}  // namespace qf::vendors
