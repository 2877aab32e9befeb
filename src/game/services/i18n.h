#pragma once

#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/format.h"
#include "base/signal.h"
#include "base/text.h"

namespace qf {
class Json;
}

namespace qf::cranwork {
struct CurrencyData;
class Reward;
}  // namespace qf::cranwork

namespace qf::game {

struct ActiveContent;

/// Texts by key: in the device's language, or else in English, or else the key itself. A key's case does not matter,
/// and a space in it is an underscore. During the live event "a.b", the key "k" is first tried as "k.a.b", "k.a",
/// "k.b" and "k.event".
///
///     m_title->SetText(m_i18n->Get("stage.title", stageNumber));
class I18N {
 public:
  /// The English texts as they were when the game was built, among the built-in assets.
  static constexpr std::string_view kBuiltInTexts = "text/english.json";

  /// With `markFallbacks`, an English text that stands in for a missing translation ends in " *".
  explicit I18N(const ActiveContent& activeContent, bool markFallbacks = false)
      : m_activeContent(activeContent), m_markFallbacks(markFallbacks) {}

  /// Replaces both tables, each by an object of key to text, or by nothing for null. Throws `JsonError`, and then
  /// keeps what it had.
  void Deserialize(const Json& systemLanguage, const Json& defaultLanguage);
  /// Whether `Deserialize` takes it as one of its tables.
  [[nodiscard]] static bool IsTable(const Json& texts);
  /// After each `Deserialize`.
  [[nodiscard]] const Signal<>& changed() const { return m_changed; }

  /// The very key, without an event's suffixes.
  [[nodiscard]] bool Has(std::string_view key) const;

  /// With parameters the text is a pattern for `Format`; without, it comes as it stands.
  template <class... Args>
  [[nodiscard]] std::string Get(std::string_view key, const Args&... parameters) const {
    return GetFormatted(key, std::array<FormatArg, sizeof...(Args)>{FormatArg(parameters)...});
  }
  [[nodiscard]] std::string GetFormatted(std::string_view key, std::span<const FormatArg> parameters) const;

  /// The text of the first key that has one, or else `fallbackKey` as it stands.
  template <class... Args>
  [[nodiscard]] std::string GetOrDefault(std::string_view key, std::string_view fallbackKey,
                                         const Args&... parameters) const {
    if (Has(key)) return Get(key, parameters...);
    return Has(fallbackKey) ? Get(fallbackKey, parameters...) : std::string(fallbackKey);
  }

  // These two log an error when there is no text.
  [[nodiscard]] std::string GetCurrencyName(const cranwork::CurrencyData& currency) const;
  [[nodiscard]] std::string GetRewardName(const cranwork::Reward& reward) const;
  /// A trunk is named by its look, such as "gacha_bronze".
  [[nodiscard]] std::string GetTrunkName(std::string_view resource) const;

 private:
  using Table = std::unordered_map<std::string, std::string>;

  [[nodiscard]] std::string KeyForContent(std::string_view key) const;
  [[nodiscard]] const std::string* FindTranslation(const std::string& normalizedKey) const;

  const ActiveContent& m_activeContent;
  bool m_markFallbacks;
  Table m_systemLanguageTranslations;
  Table m_defaultLanguageTranslations;
  /// The keys without a text that were already logged, so that a screen redrawn each frame logs once.
  mutable std::unordered_set<std::string> m_missingKeys;
  Signal<> m_changed;
};

}  // namespace qf::game
