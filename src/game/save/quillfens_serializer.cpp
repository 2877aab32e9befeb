/*
 * Puts the server time into each write pass, reports the pass to its subscribers, and drops
 * changes to records whose prefix has been ended by StopWriting().
 */
#include "game/save/quillfens_serializer.h"

#include <algorithm>

#include "base/format.h"
#include "game/save/record_copies.h"
#include "game/save/save_files.h"
#include "game/services/server_clock.h"

namespace qf::game {

void QuillfensJsonSerializer::MarkDirty(const std::string& savedId, cranwork::ISavedData& record) {
  if (!HasEnded(savedId)) JsonSerializer::MarkDirty(savedId, record);
}

void QuillfensJsonSerializer::SerializeDirty() {
  if (isClosed()) return;
  Written written = WritePass({{kLatestSaveId, ToText(m_clock.CurrentServerTime())}});
  // Subscribers treat each text as a record to sync, so the stamp is taken out before they see it.
  written.texts.erase(kLatestSaveId);
  m_passWritten.Emit(written);
}

bool QuillfensJsonSerializer::HasEnded(const std::string& savedId) const {
  return std::ranges::any_of(m_endedPrefixes, [&](const auto& prefix) { return savedId.starts_with(prefix); });
}

// An ended record reports no copies, since restoring one would bring back what was deleted.
std::vector<std::string> QuillfensJsonSerializer::CopiesOf(const std::string& savedId) const {
  return HasEnded(savedId) ? std::vector<std::string>{} : m_copies.CopiesOf(savedId);
}

std::vector<std::string> QuillfensJsonSerializer::KeptCopiesOf(const std::string& savedId) const {
  return HasEnded(savedId) ? std::vector<std::string>{} : m_copies.KeptCopiesOf(savedId);
}

}  // namespace qf::game
