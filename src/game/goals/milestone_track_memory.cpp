/*
 * Reads and writes the last shown milestone and its progress. Both are kept per content id, so one
 * event's track does not overwrite another's; the index goes through the device preferences and
 * the progress through the preferences manager.
 */
#include "game/goals/milestone_track_memory.h"

#include "base/format.h"
#include "cranwork/progression/content.h"
#include "game/services/device_prefs.h"
#include "game/services/prefs_manager.h"

namespace qf::game {

std::string MilestoneTrackMemory::ContentId() const { return m_content->contentData().id(); }

std::string MilestoneTrackMemory::ProgressKey() const {
  return Format(LAST_MILESTONE_PROGRESS_KEY_FORMAT, ContentId());
}

int MilestoneTrackMemory::LastActiveIndex(int fallback) const {
  return m_devicePrefs->GetLastActiveMilestoneIndex(ContentId(), fallback);
}

void MilestoneTrackMemory::SetLastActiveIndex(int index) {
  m_devicePrefs->SetLastActiveMilestoneIndex(ContentId(), index);
}

// The first read for an event also writes its 0, so the key exists from then on.
double MilestoneTrackMemory::LastProgress() const {
  if (!m_prefsManager->Has(ProgressKey())) m_prefsManager->Set(ProgressKey(), 0.0);
  return m_prefsManager->Get(ProgressKey(), 0.0);
}

void MilestoneTrackMemory::SetLastProgress(double progress) { m_prefsManager->Set(ProgressKey(), progress); }

}  // namespace qf::game
