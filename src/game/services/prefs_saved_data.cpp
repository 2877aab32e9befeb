/*
 * Keeps key and text pairs in a vector that is searched from the front for each lookup. Setting,
 * deleting and resetting change the vector first and then call `Save`, so callers need not save
 * themselves. Both `Describe` methods name the fields of the record.
 */
#include "game/services/prefs_saved_data.h"

#include <algorithm>

#include "base/log.h"

namespace qf::game {

std::optional<std::string> PrefsSavedData::Get(std::string_view key) const {
  const auto entry = std::ranges::find(m_entries, key, &Entry::key);
  return entry != m_entries.end() ? entry->value : std::nullopt;
}

void PrefsSavedData::Set(std::string_view key, std::string_view value) {
  if (const auto entry = std::ranges::find(m_entries, key, &Entry::key); entry != m_entries.end()) {
    entry->value = value;
  } else {
    m_entries.push_back({std::string(key), std::string(value)});
  }
  Save();
}

bool PrefsSavedData::Delete(std::string_view key) {
  const auto entry = std::ranges::find(m_entries, key, &Entry::key);
  if (entry == m_entries.end()) {
    LogError("[PrefsSavedData].[Delete] Could not find {0} on Prefs Saved Data.", key);
    // Nothing has changed for an absent key, so this path does not save.
    return false;
  }
  m_entries.erase(entry);
  Save();
  return true;
}

void PrefsSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("Entries", m_entries);
}

bool PrefsSavedData::Deserialize() {
  const bool wasRead = BaseSavedData::Deserialize();
  // Has to follow the base call, or times read from the file would stay. It runs after a failed
  // read too.
  ClearTimes();
  return wasRead;
}

void PrefsSavedData::Reset() {
  m_entries.clear();
  Save();
}

void PrefsSavedData::Entry::Describe(Fields& f) {
  f("Key", key);
  f("Value", value);
}

}  // namespace qf::game
