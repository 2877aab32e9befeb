/*
 * Looks up display texts in two tables, the device's language first and English second.
 * `GetFormatted` first lets `KeyForContent` swap the key for a variant of the live event, then
 * normalises it, searches both tables and fills in the parameters. The names of currencies,
 * rewards and trunks are built into keys and take the same path. `Deserialize` replaces both
 * tables and then tells the listeners, while `m_missingKeys` collects the keys already reported.
 */
#include "game/services/i18n.h"

#include <algorithm>

#include "base/json.h"
#include "base/log.h"
#include "cranwork/progression/reward.h"
#include "game/model/active_content.h"
#include "game/model/currencies.h"
#include "game/services/own_art.h"

namespace qf::game {
namespace {

constexpr const char* EVENT_DEFAULT = "event";
constexpr const char* ICON_GOAL_PREFIX = "icon_goal_";

// "Stage Title" becomes "stage_title". Only the key asked for is changed, so the tables' own keys
// must already have this form to be found.
std::string NormalizedKey(std::string_view key) { return ReplaceAll(ToLower(key), " ", "_"); }

std::unordered_map<std::string, std::string> ReadTable(const Json& texts) {
  std::unordered_map<std::string, std::string> table;
  if (texts.isNull()) return table;
  // A null text is stored as an empty one. In the device's language that counts as missing, but in
  // English it counts as a text and shows as nothing.
  for (const auto& [key, text] : texts.AsObject()) table[key] = text.isNull() ? "" : text.AsString();
  return table;
}

}  // namespace

void I18N::Deserialize(const Json& systemLanguage, const Json& defaultLanguage) {
  // Both tables are read before a member changes, so a throw from either leaves the old pair
  // whole. The signal comes last, since listeners read the new texts at once.
  Table translations = ReadTable(systemLanguage);
  m_defaultLanguageTranslations = ReadTable(defaultLanguage);
  m_systemLanguageTranslations = std::move(translations);
  m_changed.Emit();
}

bool I18N::IsTable(const Json& texts) {
  return texts.isNull() || (texts.isObject() && std::ranges::all_of(texts.AsObject(), [](const Json::Member& text) {
                              return text.second.isNull() || text.second.isString();
                            }));
}

bool I18N::Has(std::string_view key) const {
  const std::string normalized = NormalizedKey(key);
  return FindTranslation(normalized) || m_defaultLanguageTranslations.contains(normalized);
}

std::string I18N::GetFormatted(std::string_view key, std::span<const FormatArg> parameters) const {
  if (key.empty()) {
    LogWarning("[I18NQuillfens.Get] Key parameter is null or empty, it can causes some unexpected behaviour.");
    return "";
  }
  const auto fill = [&](const std::string& text) { return parameters.empty() ? text : FormatList(text, parameters); };

  // The event's variant is chosen before the language. If "k.event" exists only in English, it
  // wins over a translated "k".
  std::string normalized = NormalizedKey(KeyForContent(key));
  if (const std::string* translation = FindTranslation(normalized)) return fill(*translation);
  const auto english = m_defaultLanguageTranslations.find(normalized);
  if (english == m_defaultLanguageTranslations.end()) {
    if (m_missingKeys.insert(normalized).second) LogError("[I18N.Get]: No text for the key '{0}'", normalized);
    return normalized;
  }
  // The mark needs a loaded translation table; with an empty one, English is not marked.
  return fill(english->second) + (m_markFallbacks && !m_systemLanguageTranslations.empty() ? " *" : "");
}

std::string I18N::GetCurrencyName(const cranwork::CurrencyData& currency) const {
  const auto keyOf = [](const std::string& name) { return Format("currency.{0}.name", name); };
  const auto* money = dynamic_cast<const OrvikCurrencyData*>(&currency);
  const auto* card = dynamic_cast<const OrvikUpgradeableCurrencyData*>(&currency);
  const std::string byResource = keyOf(money ? money->_resource : card ? card->_resource : currency.id());

  // Money whose resource contains "event" is named by its resource first. Other currencies go by
  // id first and by resource only when the id has no text.
  if (money && Contains(money->_resource, EVENT_DEFAULT) && Has(byResource)) return Get(byResource);
  if (const std::string byId = keyOf(currency.id()); Has(byId)) return Get(byId);
  if (!Has(byResource)) {
    LogError("[I18N.GetCurrencyName]: No localization was found for the currency '{0}'", currency.id());
    // This is the key that `Get` will work out below. Noting it beforehand keeps `GetFormatted`
    // from logging a second error for it.
    m_missingKeys.insert(NormalizedKey(KeyForContent(byResource)));
  }
  return Get(byResource);
}

std::string I18N::GetRewardName(const cranwork::Reward& reward) const {
  const cranwork::RewardData& data = reward.rewardData();
  const auto* drawn = dynamic_cast<const IRewardDataWithIcon*>(&data);
  // A resource "icon_goal_gems" gives the key "reward.gems"; a reward without an icon goes by its
  // id.
  const std::string key = "reward." + (drawn ? ReplaceAll(drawn->resource(), ICON_GOAL_PREFIX, "") : data.id());
  if (!Has(key)) {
    LogError("[I18N]:[GetRewardName]: No localization was found for the reward '{0}'", data.id());
    m_missingKeys.insert(NormalizedKey(KeyForContent(key)));
  }
  return Get(key);
}

// "gacha_bronze" gives the key "gacha.gacha_bronze.name".
std::string I18N::GetTrunkName(std::string_view resource) const { return Get(Format("gacha.{0}.name", resource)); }

std::string I18N::KeyForContent(std::string_view key) const {
  if (const auto eventId = m_activeContent.CurrentEventContentId()) {
    auto parts = Split(*eventId, '.');
    // Exactly two parts are needed below. An id "a" is filled up to "a" and "event"; "a.b.c" loses
    // its "c" here, but is still tried whole first.
    parts.resize(2, EVENT_DEFAULT);
    for (const std::string& suffix : {*eventId, parts[0], parts[1], std::string(EVENT_DEFAULT)}) {
      if (std::string candidate = Format("{0}.{1}", key, suffix); Has(candidate)) return candidate;
    }
  }
  return std::string(key);
}

// The key must already be normalised. The pointer leads into the table, so it holds only until
// `Deserialize` replaces it.
const std::string* I18N::FindTranslation(const std::string& normalizedKey) const {
  const auto found = m_systemLanguageTranslations.find(normalizedKey);
  return found != m_systemLanguageTranslations.end() && !found->second.empty() ? &found->second : nullptr;
}

}  // namespace qf::game
