#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/files.h"

namespace qf {
class Container;
}

namespace qf::vendors {
class AnalyticsFile;
}

namespace qf::game {

/// The files of the analytics services, below "analytics" in the data folder. They keep their calls until `Flush`,
/// which runs with each pass of the save.
class AnalyticsFiles {
 public:
  explicit AnalyticsFiles(Path dataFolder) : m_dataFolder(std::move(dataFolder)) {}

  /// Made on first use.
  [[nodiscard]] std::shared_ptr<vendors::AnalyticsFile> File(const std::string& service);
  void Flush();

 private:
  Path m_dataFolder;
  std::map<std::string, std::shared_ptr<vendors::AnalyticsFile>> m_files;
};

/// For the application's container. Each service writes to a file of its own.
void InstallAnalytics(Container& container);

}  // namespace qf::game
