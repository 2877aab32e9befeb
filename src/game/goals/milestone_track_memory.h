#pragma once

#include <string>

#include "engine/inject/injected.h"

namespace qf::cranwork {
class Content;
}

namespace qf::game {

class DevicePrefsUtility;
class PrefsManager;

/// What the milestone track of the event being played last showed, so that the milestones completed while it was
/// not shown are played from there: the active milestone, kept on the device, and its progress, kept in the save.
class MilestoneTrackMemory final : public Injectable {
 public:
  static constexpr std::string_view LAST_MILESTONE_PROGRESS_KEY_FORMAT = "last_tracked_milestone_progress_{0}";

  using Injectable::Injectable;

  [[nodiscard]] std::string ContentId() const;
  /// `fallback` when none was shown yet.
  [[nodiscard]] int LastActiveIndex(int fallback) const;
  void SetLastActiveIndex(int index);
  /// 0, written down, when none was shown yet.
  [[nodiscard]] double LastProgress() const;
  void SetLastProgress(double progress);

 private:
  [[nodiscard]] std::string ProgressKey() const;

  Injected<cranwork::Content> m_content{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<DevicePrefsUtility> m_devicePrefs{this};
};

}  // namespace qf::game
