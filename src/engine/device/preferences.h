#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "base/files.h"

namespace qf {

/// The device's stored preferences: one int, float or text for each key, kept across runs in one file.
/// Nothing here throws: a damaged file is set aside, and a write that fails is logged and tried again.
class Preferences {
 public:
  explicit Preferences(Path file, Flush flush = Flush::Yes);
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  ~Preferences() { Save(); }

  // A key that is missing, or holds another kind of value, gives the fallback.
  [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  [[nodiscard]] bool HasKey(std::string_view key) const { return m_values.contains(key); }

  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes the file now, if anything has changed.
  void Save();
  /// Leaves the file as it is for the rest of the run: later changes are neither kept nor written.
  void Seal();
  /// Saves at most twice a second, so that a kill loses little. Once a frame, with the clock's real seconds.
  void Poll(double realSeconds);

 private:
  using Value = std::variant<int, float, std::string>;

  void Load();
  void Set(std::string_view key, Value value);
  template <class T>
  [[nodiscard]] T Get(std::string_view key, T fallback) const;

  Path m_file;
  Flush m_flush;
  std::map<std::string, Value, std::less<>> m_values;
  bool m_changed = false;
  bool m_failing = false;
  bool m_sealed = false;
  double m_nextSave = 0;
};

}  // namespace qf
