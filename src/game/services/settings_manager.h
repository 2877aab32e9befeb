#pragma once

#include <any>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "base/fields.h"
#include "game/services/text_values.h"

namespace qf::game {

class ISettingsDataStorage;

/// The remote settings, typed. A setting's default stands at the call that reads it:
///
///     const int minStage = m_settings->Get("piggy_bank_min_stage", 4);
///
/// Numbers, flags and texts are read as they stand, and any other type as JSON through its field table.
class SettingsManager {
 public:
  template <class T>
  using Reader = std::function<T(std::string_view text)>;
  template <class T>
  using Writer = std::function<std::string(const T& value)>;

  explicit SettingsManager(ISettingsDataStorage& dataStorage);

  [[nodiscard]] bool Has(std::string_view key) const;

  /// The default also stands for a text that is not a `T`, which is logged once for its key: a setting is never a
  /// reason for a call to fail.
  template <class T>
  [[nodiscard]] T Get(std::string_view key, T fallback, std::type_identity_t<Reader<T>> converter = {}) const {
    const auto text = Read(key);
    if (!text) return fallback;
    if (!converter) converter = Registered<Reader<T>>();
    try {
      if (converter) return converter(*text);
      if constexpr (PlainValue<T>) {
        return FromText<T>(*text);
      } else {
        return FromJson<T>(m_readConverter(*text));
      }
    } catch (const std::exception& error) {
      ReportUnreadable(key, error);
      return fallback;
    }
  }
  [[nodiscard]] std::string Get(std::string_view key, const char* fallback) const {
    return Get<std::string>(key, fallback);
  }
  /// As `Get`, for a number that must be at least `least`, such as an amount paid or a price: one below it reads
  /// as the default too, logged once, so that a reward never takes and a price never pays.
  template <class T>
  [[nodiscard]] T GetAtLeast(std::string_view key, T fallback, T least) const {
    const T value = Get(key, fallback);
    if (value >= least) return value;
    ReportUnreadable(key, Error(ToText(value) + " is below " + ToText(least)));
    return fallback;
  }

  /// The values of "key_0", "key_1" and so on, up to the first that is missing.
  template <class T>
  [[nodiscard]] std::vector<T> GetList(std::string_view key, int startIndex, char separator,
                                       const Reader<T>& converter = {}) const {
    std::vector<T> values;
    for (int i = startIndex;; ++i) {
      const std::string itemKey = std::string(key) + separator + ToText(i);
      if (!Has(itemKey)) return values;
      values.push_back(Get<T>(itemKey, T{}, converter));
    }
  }

  /// Throws when the store takes no writes, as the remote one does not.
  template <class T>
  void Set(std::string_view key, const T& value, std::type_identity_t<Writer<T>> converter = {}) {
    if (!converter) converter = Registered<Writer<T>>();
    if (converter) return Write(key, converter(value));
    if constexpr (PlainValue<T>) {
      Write(key, ToText(value));
    } else {
      Write(key, m_writeConverter(ToJson(value)));
    }
  }
  void Set(std::string_view key, const char* text) { Set<std::string>(key, text); }

  /// How one type is converted from now on. None puts the usual way back.
  template <class T>
  void SetReaderConverter(Reader<T> converter) {
    m_converters[typeid(Reader<T>)] = std::move(converter);
  }
  template <class T>
  void SetWriterConverter(Writer<T> converter) {
    m_converters[typeid(Writer<T>)] = std::move(converter);
  }

  /// The notation, in place of JSON, of every type that has no converter.
  void SetDefaultReaderConverter(Reader<Json> converter);
  void SetDefaultWriterConverter(Writer<Json> converter);

 private:
  [[nodiscard]] std::optional<std::string> Read(std::string_view key) const;
  void Write(std::string_view key, std::string text);
  void ReportUnreadable(std::string_view key, const std::exception& error) const;

  template <class Converter>
  [[nodiscard]] Converter Registered() const {
    const auto found = m_converters.find(typeid(Converter));
    return found != m_converters.end() ? std::any_cast<Converter>(found->second) : nullptr;
  }

  ISettingsDataStorage& m_dataStorage;
  std::map<std::type_index, std::any> m_converters;
  Reader<Json> m_readConverter;
  Writer<Json> m_writeConverter;
  /// The keys whose texts could not be read, each logged once.
  mutable std::set<std::string, std::less<>> m_unreadable;
};

}  // namespace qf::game
