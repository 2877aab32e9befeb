/*
 * Turns save records into named numbers. Derive looks up a rule by each record's key, and Apply
 * parses the JSON, follows the rule's path with Select, narrows the text by its pattern and reads
 * a number from it. PutAttribute merges the results by name. The order of m_configs matters:
 * GetAttributeConfig searches from the front, Derive from the back.
 */
#include "game/save/attribute_rules.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "base/log.h"
#include "base/text.h"

namespace qf::game {
namespace {

using veltrane::AttributeConfig;
using veltrane::AttributeItem;

/// Follows a path of members and indices: "$._slots[0].id", where "$" and the first dot may be left out.
const Json* Select(const Json& root, std::string_view path) {
  if (path.starts_with('$')) path.remove_prefix(1);
  const Json* value = &root;
  // "_slots[0].id" becomes "_slots.[0].id" and so the steps "_slots", "[0]" and "id". The empty
  // step before a leading dot is skipped below.
  for (const std::string& step : Split(ReplaceAll(path, "[", ".["), '.')) {
    if (step.starts_with('[') && step.ends_with(']')) {
      const auto index = ParseNumber<std::size_t>(step.substr(1, step.size() - 2));
      value = index && value->isArray() && *index < value->AsArray().size() ? &value->AsArray()[*index] : nullptr;
    } else if (!step.empty()) {
      value = value->Find(step);
    }
    if (!value) return nullptr;
  }
  return value;
}

/// Empty without a match, and for a malformed pattern.
std::string FirstMatch(const std::string& text, const std::string& pattern) {
  try {
    std::smatch match;
    // The whole match counts, not a capture group: "(\d+)%" on "42%" gives "42%".
    return std::regex_search(text, match, std::regex(pattern)) ? match.str() : "";
  } catch (const std::regex_error&) {
    return "";
  }
}

}  // namespace

void AttributeRules::Add(AttributeConfig config) {
  // Only a rule with the same name and the same record key is replaced. The new one goes to the
  // end, where Derive looks first.
  std::erase_if(m_configs, [&](const AttributeConfig& other) {
    return other.name == config.name && other.persistenceKeyName == config.persistenceKeyName;
  });
  m_configs.push_back(std::move(config));
}

const AttributeConfig* AttributeRules::GetAttributeConfig(std::string_view name) const {
  const auto found = std::ranges::find(m_configs, name, &AttributeConfig::name);
  // Points into m_configs, so a later Add or Replace can leave it dangling.
  return found != m_configs.end() ? &*found : nullptr;
}

std::optional<AttributeItem> AttributeRules::Apply(const AttributeConfig& config, std::string_view recordJson) const {
  const auto record = Json::TryParse(recordJson);
  const Json* token = record ? Select(*record, config.jsonPathExpression) : nullptr;
  if (!token || !(token->isString() || token->isNumber())) return std::nullopt;

  std::string text = token->isString() ? token->AsString() : token->Dump();
  if (!config.regex.empty()) text = FirstMatch(text, config.regex);
  const auto value = ParseNumber<double>(text);
  // Infinity and NaN count as no number, as JSON cannot express them.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return AttributeItem{.playerId = m_deviceId, .name = config.name, .value = *value};
}

std::vector<AttributeItem> AttributeRules::Derive(std::span<const veltrane::PersistenceItem> records) const {
  std::vector<AttributeItem> attributes;
  for (const auto& record : records) {
    // One record yields at most one attribute, even if several rules name its key. Records that
    // are deleted or have no rule are passed over without a log.
    const auto config =
        std::ranges::find(m_configs.rbegin(), m_configs.rend(), record.key, &AttributeConfig::persistenceKeyName);
    if (config == m_configs.rend() || record.deleted) continue;
    if (auto attribute = Apply(*config, record.value)) {
      PutAttribute(attributes, std::move(*attribute));
    } else {
      LogError("Error when trying to get the {0} attribute value in {1} persistence!", config->name, record.key);
    }
  }
  return attributes;
}

void PutAttribute(std::vector<AttributeItem>& attributes, AttributeItem attribute) {
  if (const auto found = std::ranges::find(attributes, attribute.name, &AttributeItem::name);
      found != attributes.end()) {
    *found = std::move(attribute);
  } else {
    attributes.push_back(std::move(attribute));
  }
}

}  // namespace qf::game
