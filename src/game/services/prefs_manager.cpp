/*
 * Forwards keyed texts to one saved record and has the serializer write on demand.
 */
#include "game/services/prefs_manager.h"

#include "cranwork/runtime/dependency_container.h"
#include "cranwork/runtime/serializer.h"
#include "game/services/prefs_saved_data.h"

namespace qf::game {

PrefsManager::PrefsManager(const cranwork::DependencyContainer& container)
    : _prefsSavedData(std::make_shared<PrefsSavedData>(container)),
      _serializer(container.Resolve<cranwork::ISerializer>()) {
  // Loaded here, so that `Get` has the record's values from the start.
  _prefsSavedData->Deserialize();
}

std::optional<std::string> PrefsManager::Get(std::string_view key) const { return _prefsSavedData->Get(key); }

void PrefsManager::Set(std::string_view key, std::string_view text, bool forceSerialize) {
  _prefsSavedData->Set(key, text);
  // Comes after the change, so that this value is among those written.
  if (forceSerialize) _serializer.SerializeDirty();
}

bool PrefsManager::Delete(std::string_view key) { return _prefsSavedData->Delete(key); }

}  // namespace qf::game
