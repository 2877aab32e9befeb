/*
 * Gathers analytics calls in memory as lines of JSON and appends them to a file of limited size.
 * Call queues a line, Flush decides where the file must be rotated, and Append writes each piece;
 * failures on the way are logged.
 */
#include "vendors/analytics.h"

#include <algorithm>

#include "base/log.h"

namespace qf::vendors {

AnalyticsFile::AnalyticsFile(Path file, std::uintmax_t maxBytes) : m_file(std::move(file)), m_maxBytes(maxBytes) {}

void AnalyticsFile::Call(std::string_view call, Json::Object arguments) {
  arguments.emplace(arguments.begin(), "call", call);
  try {
    const std::string line = Json(std::move(arguments)).Dump() + '\n';
    // Flushing before the new line is added keeps the buffer within the limit, unless that one
    // line is longer than the limit itself.
    if (m_kept.size() + line.size() > m_maxBytes) Flush();
    m_kept += line;
  } catch (const std::exception& error) {
    LogInfo("An analytics call is lost: {0}", error.what());
  }
}

void AnalyticsFile::Flush() {
  // A full file is rotated between two lines, so the kept lines go in as many pieces as the rotations need.
  const std::string kept = std::exchange(m_kept, {});
  std::error_code missing;
  std::uintmax_t size = std::filesystem::file_size(m_file, missing);
  if (missing) size = 0;
  std::size_t start = 0;
  for (std::size_t end = 0; end < kept.size();) {
    // Call ends each kept line with a newline, so the search finds one.
    const std::size_t next = kept.find('\n', end) + 1;
    // With a limit of 100, a file of 80 bytes and lines of 15 and 10, the first fits at 95 but the
    // second would reach 105: the first is appended, the file renamed, and the second begins a new
    // file. The second test stops an oversized line from rotating an empty file.
    if (size + (next - start) > m_maxBytes && size + (end - start) > 0) {
      Append(std::string_view(kept).substr(start, end - start));
      size = 0;
      start = end;
      try {
        if (std::filesystem::exists(m_file)) std::filesystem::rename(m_file, m_file.string() + ".1");
      } catch (const std::exception& error) {
        LogInfo("An analytics file cannot be rotated: {0}", error.what());
      }
    }
    end = next;
  }
  Append(std::string_view(kept).substr(start));
}

void AnalyticsFile::Append(std::string_view lines) {
  if (lines.empty()) return;
  try {
    std::filesystem::create_directories(m_file.parent_path());
    AppendToFile(m_file, lines);
  } catch (const std::exception& error) {
    LogInfo("{0} analytics calls are lost: {1}", std::ranges::count(lines, '\n'), error.what());
  }
}

}  // namespace qf::vendors
