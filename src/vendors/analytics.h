#pragma once

#include <string>

#include "base/files.h"
#include "base/json.h"

namespace qf::vendors {

/// One outside analytics service. Each takes a handful of calls, such as "logEvent", with named arguments.
class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  /// Never throws: analytics must not disturb the game.
  virtual void Call(std::string_view call, Json::Object arguments) = 0;
};

/// Stands in for a service by appending each call to a file as a line of JSON. A full file becomes "<name>.1",
/// replacing the one before.
///
/// As a service batches its calls, the lines are kept until `Flush`, which appends them in one write; the game flushes
/// with each pass of its save, so that a kill loses no more of them than of the save. Lines that would fill the file
/// are flushed at once, and whatever is kept is flushed when the file object goes.
class AnalyticsFile final : public IAnalyticsService {
 public:
  explicit AnalyticsFile(Path file, std::uintmax_t maxBytes = 512 << 10);
  AnalyticsFile(const AnalyticsFile&) = delete;
  AnalyticsFile& operator=(const AnalyticsFile&) = delete;
  ~AnalyticsFile() override { Flush(); }

  void Call(std::string_view call, Json::Object arguments) override;
  /// Never throws: lines that cannot be written are logged as lost.
  void Flush();

 private:
  void Append(std::string_view lines);

  Path m_file;
  std::uintmax_t m_maxBytes;
  /// Whole lines, not yet written.
  std::string m_kept;
};

}  // namespace qf::vendors
