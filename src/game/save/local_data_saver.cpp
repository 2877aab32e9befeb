/*
 * Keeps strings in the application's preferences, and writes a scheduled saver's dirty objects
 * there through LocalDataSaver.
 */
#include "game/save/local_data_saver.h"

#include "engine/application.h"
#include "engine/device/preferences.h"

namespace qf::game {

void LocalDataSaver::Save(std::string_view key, std::string_view text) {
  app().preferences().SetString(key, text);
  app().preferences().Save();
}

bool LocalDataSaver::Exists(std::string_view key) const { return app().preferences().HasKey(key); }

std::string LocalDataSaver::GetString(std::string_view key, std::string_view fallback) const {
  return app().preferences().GetString(key, fallback);
}

void ScheduledSaver::SaveDirty() {
  // A save skipped under the lock is not made up on unlocking; the objects stay dirty until the
  // next pause, resume or quit.
  if (m_lock) return;
  for (const auto& persistable : m_persistables) {
    if (persistable->isDirty) m_localDataSaver->Save(persistable->Key(), persistable->AsJson());
  }
}

}  // namespace qf::game
