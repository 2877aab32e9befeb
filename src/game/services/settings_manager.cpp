/*
 * Holds the untyped half of the settings: `Read` and `Write` pass raw texts from and to the store,
 * and the two default converters turn texts into `Json` and back. The typed templates call these,
 * and hand a text that fails to convert to `ReportUnreadable`.
 */
#include "game/services/settings_manager.h"

#include "base/log.h"
#include "game/services/settings_storage.h"

namespace qf::game {

SettingsManager::SettingsManager(ISettingsDataStorage& dataStorage)
    : m_dataStorage(dataStorage),
      m_readConverter([](std::string_view text) { return Json::Parse(text); }),
      m_writeConverter([](const Json& json) { return json.Dump(); }) {}

bool SettingsManager::Has(std::string_view key) const { return m_dataStorage.Has(key); }

void SettingsManager::SetDefaultReaderConverter(Reader<Json> converter) {
  // An empty function would throw at every later JSON read, so it is refused and the present
  // converter stays.
  if (!converter) return LogError("[SettingsManager].[SetDefaultReaderConverter] Arg [converter] can not be null.");
  m_readConverter = std::move(converter);
}

void SettingsManager::SetDefaultWriterConverter(Writer<Json> converter) {
  if (!converter) return LogError("[SettingsManager].[SetDefaultWriterConverter] [converter] was null.");
  m_writeConverter = std::move(converter);
}

std::optional<std::string> SettingsManager::Read(std::string_view key) const {
  if (key.empty()) {
    LogError("[SettingsManager].[Get] Arg [key] can not be null.");
    return std::nullopt;
  }
  // The store gives an empty text for a missing key, so `Has` decides whether the caller's default
  // applies.
  return Has(key) ? std::optional(m_dataStorage.GetRawData(key)) : std::nullopt;
}

void SettingsManager::ReportUnreadable(std::string_view key, const std::exception& error) const {
  // `second` is true only when the key is new to the set, which keeps a setting that is read often
  // from filling the log.
  if (m_unreadable.emplace(key).second) {
    LogError("[SettingsManager].[Get] The setting [{0}] is read as its default: {1}", key, error.what());
  }
}

void SettingsManager::Write(std::string_view key, std::string text) {
  if (key.empty()) return LogError("[SettingsManager].[Set] Arg [key] can not be null.");
  m_dataStorage.SetRawData(key, std::move(text));
}

}  // namespace qf::game
