#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/time.h"

// What the loading steps leave for the start of a content.
namespace qf::game {

/// Where the downloads lie, as names in the file cache. It lives in the application's container.
struct DownloadedContent {
  /// The game-data file of each content and each stage, by its id.
  std::map<std::string, std::string, std::less<>> contentPath;
  /// The folder of the story's files.
  std::string plotPointsPath;
};

/// The live events that the back end has on offer. Bound in the application's container.
class ILiveEventSchedule {
 public:
  struct Edition {
    std::string contentId;
    Millis startDate = 0;
    float durationInHours = 0;
    /// Whether it has the current edition number of its content.
    bool isCurrent = false;
  };

  virtual ~ILiveEventSchedule() = default;

  [[nodiscard]] virtual std::vector<Edition> PlayableEditions() const = 0;
  /// Works them out again, from the data that has been downloaded.
  virtual void RefreshPlayableEvents() = 0;
};

}  // namespace qf::game
