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
class AnalyticsFile final : public IAnalyticsService {
 public:
  explicit AnalyticsFile(Path file, std::uintmax_t maxBytes = 512 << 10);

  void Call(std::string_view call, Json::Object arguments) override;

 private:
  Path m_file;
  std::uintmax_t m_maxBytes;
};

}  // namespace qf::vendors
