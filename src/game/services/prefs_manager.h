#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/services/text_values.h"

namespace qf::cranwork {
class DependencyContainer;
class ISerializer;
}  // namespace qf::cranwork

namespace qf::game {

class PrefsSavedData;

/// Small facts of the player's progress, as texts by key in the saved record "__prefs__", so that they are synced and
/// restored with the save. It reads the record once, and so belongs to one context, whose container holds it.
///
/// `forceSerialize` writes every changed record of the save at once.
class PrefsManager {
 public:
  /// The context's serializer and clock must be bound.
  explicit PrefsManager(const cranwork::DependencyContainer& container);

  [[nodiscard]] bool Has(std::string_view key) const { return Get(key).has_value(); }
  [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;
  void Set(std::string_view key, std::string_view text, bool forceSerialize = false);
  /// Logs an error, and answers false, for a key that is not there.
  bool Delete(std::string_view key);

  /// The default is only for a missing key: a text that is not a `T` throws `ParseError`.
  template <PlainValue T>
  [[nodiscard]] T Get(std::string_view key, T fallback) const {
    const auto text = Get(key);
    if (!text) return fallback;
    if constexpr (std::same_as<T, bool>) {
      return FromText<int>(*text) != 0;
    } else {
      return FromText<T>(*text);
    }
  }
  [[nodiscard]] std::string Get(std::string_view key, const char* fallback) const {
    return Get(key).value_or(fallback);
  }

  /// A flag is stored as "1" or "0".
  template <class T>
  requires std::is_arithmetic_v<T>
  void Set(std::string_view key, T value, bool forceSerialize = false) { Set(key, ToText(+value), forceSerialize); }

  /// The deserializer is handed none for a missing key.
  [[nodiscard]] auto Get(std::string_view key, std::invocable<std::optional<std::string>> auto deserializer) const {
    return deserializer(Get(key));
  }

  template <class T>
  void Set(std::string_view key, const T& value, std::invocable<const T&> auto serializer,
           bool forceSerialize = false) {
    Set(key, serializer(value), forceSerialize);
  }

 private:
  std::shared_ptr<PrefsSavedData> _prefsSavedData;
  cranwork::ISerializer& _serializer;
};

}  // namespace qf::game
