/*
 * Keeps the preferences in a map and writes them back as one JSON file. Changes only raise a flag;
 * Save, reached from Poll, Seal and the destructor, writes the whole map and lowers the flag once
 * the write has succeeded.
 */
#include "engine/device/preferences.h"

#include <cmath>

#include "base/fields.h"
#include "base/log.h"

namespace qf {
namespace {

// A change reaches the disk within the half second that the save promises.
constexpr double kSecondsBetweenSaves = 0.5;

}  // namespace

Preferences::Preferences(Path file, Flush flush) : m_file(std::move(file)), m_flush(flush) {
  try {
    Load();
  } catch (const Error& error) {
    LogWarning("The preferences cannot be read and are set aside: {0}", error.what());
    // Load may have stored some keys before it threw, so these are dropped too.
    m_values.clear();
    SetAsideAsDamaged(m_file);
  }
}

void Preferences::Load() {
  const auto text = ReadOwnFile(m_file, Links::Refuse);
  if (!text) return;
  for (const Json stored = Json::Parse(*text); const auto& [key, value] : stored.AsObject()) {
    if (value.isInteger()) {
      m_values[key] = FromJson<int>(value);
    } else if (value.isNumber()) {
      m_values[key] = FromJson<float>(value);
    } else {
      m_values[key] = value.AsString();
    }
  }
}

template <class T>
T Preferences::Get(std::string_view key, T fallback) const {
  const auto found = m_values.find(key);
  // Kinds are not converted: after SetInt("k", 3), GetFloat("k", 1.5) gives 1.5.
  const T* value = found == m_values.end() ? nullptr : std::get_if<T>(&found->second);
  return value ? *value : fallback;
}

int Preferences::GetInt(std::string_view key, int fallback) const { return Get(key, fallback); }

float Preferences::GetFloat(std::string_view key, float fallback) const { return Get(key, fallback); }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  return Get(key, std::string(fallback));
}

void Preferences::Set(std::string_view key, Value value) {
  if (m_sealed) return;
  const auto [entry, added] = m_values.try_emplace(std::string(key));
  // A fresh entry already holds int 0, the variant's first alternative. Without `added`, setting a
  // new key to 0 would not count as a change.
  m_changed |= added || entry->second != value;
  entry->second = std::move(value);
}

void Preferences::DeleteKey(std::string_view key) {
  if (!m_sealed) m_changed |= m_values.erase(std::string(key)) > 0;
}

void Preferences::DeleteAll() {
  if (m_sealed) return;
  m_changed |= !m_values.empty();
  m_values.clear();
}

void Preferences::Save() {
  if (!m_changed) return;
  Json::Object stored;
  for (const auto& [key, value] : m_values) {
    // JSON cannot hold these, and one of them must not keep all the others from being saved.
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) continue;
    stored.emplace_back(key, std::visit([](const auto& held) { return Json(held); }, value));
  }
  try {
    WriteFileAtomically(m_file, Json(std::move(stored)).Dump(2), m_flush);
    m_changed = m_failing = false;
  } catch (const FileError& error) {
    // Logs the first failure in a row only; a successful write clears m_failing.
    if (!std::exchange(m_failing, true)) LogError("The preferences cannot be saved: {0}", error.what());
  }
}

void Preferences::Seal() {
  // Save does not look at m_sealed, so if this write fails, later polls still try to store what
  // was set before the seal.
  Save();
  m_sealed = true;
}

void Preferences::Poll(double realSeconds) {
  if (!m_changed || realSeconds < m_nextSave) return;
  // Moved on even when the save fails, so a failing disk is not tried every frame. After a try at
  // 10.0 s the next comes at 10.5 s or later.
  m_nextSave = realSeconds + kSecondsBetweenSaves;
  Save();
}

}  // namespace qf
