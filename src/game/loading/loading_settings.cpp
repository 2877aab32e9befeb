/*
 * Reads the loading configuration: which steps a group runs, and the typed arguments handed to
 * them. Arguments are sorted into one map per type, and then references between them, written as
 * %key%, are replaced inside the string values. The server address is supplied at run time and
 * joins the configured variables before that replacement, so they can refer to it.
 */
#include "game/loading/loading_settings.h"

#include <algorithm>

#include "base/log.h"

namespace qf::game {
namespace {

template <class T>
T Required(const OrderedMap<std::string, T>& values, std::string_view key) {
  // A missing key is an error here, unlike in Get, which returns its fallback.
  if (const T* value = values.Find(key)) return *value;
  throw Error(Format("The key '{0}' is not in the loading settings.", key));
}

}  // namespace

void KeyValueVariable::Describe(Fields& f) {
  f("Key", Key);
  f("Type", Type);
  f("IntValue", IntValue);
  f("FloatValue", FloatValue);
  f("BoolValue", BoolValue);
  f("StringValue", StringValue);
}

LoadingArguments::LoadingArguments(const std::vector<KeyValueVariable>& variables) {
  for (const KeyValueVariable& variable : variables) {
    // Type alone decides which of the four value fields is read; the others are ignored. The same
    // key may exist once under each type.
    switch (variable.Type) {
      case VariableType::Int: m_ints.TryAdd(variable.Key, variable.IntValue); break;
      case VariableType::Float: m_floats.TryAdd(variable.Key, variable.FloatValue); break;
      case VariableType::Boolean: m_bools.TryAdd(variable.Key, variable.BoolValue); break;
      case VariableType::String: m_strings.TryAdd(variable.Key, variable.StringValue); break;
    }
  }
  Refresh();
}

int LoadingArguments::GetInt(std::string_view key) const { return Required(m_ints, key); }
float LoadingArguments::GetFloat(std::string_view key) const { return Required(m_floats, key); }
bool LoadingArguments::GetBool(std::string_view key) const { return Required(m_bools, key); }
std::string LoadingArguments::GetString(std::string_view key) const { return Required(m_strings, key); }

std::string LoadingArguments::Get(std::string_view key, std::string fallback) const {
  // When a key exists under several types, the string wins, then the bool, the float and the int.
  if (HasString(key)) return GetString(key);
  if (HasBool(key)) return ToText(GetBool(key));
  if (HasFloat(key)) return ToText(GetFloat(key));
  return HasInt(key) ? ToText(GetInt(key)) : fallback;
}

void LoadingArguments::Refresh() {
  std::string lines;
  for (auto& [key, value] : m_strings) {
    // Values are replaced in place during the walk, so a string sees the expanded text of those
    // visited before it and the raw text of those after it.
    value = FormatStringValue(value);
    lines += Format("{0}: {1}\n", key, value);
  }
  LogInfo("Loading Arguments: \r\n{0}", lines);
}

std::string LoadingArguments::FormatStringValue(std::string_view text) const {
  const std::vector<std::string> pieces = Split(text, '%');
  std::string result;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Splitting "%server%/api" gives "", "server" and "/api". Odd pieces lie between two percent
    // signs, and the second condition requires the closing one. An unknown key comes back with its
    // signs, so a later Refresh can still resolve it.
    const bool isReference = i % 2 == 1 && i + 1 < pieces.size();
    result += isReference ? Get(pieces[i], '%' + pieces[i] + '%') : pieces[i];
  }
  return result;
}

void LoadingSettings::LoadOperation::Describe(Fields& f) {
  f("IsActive", IsActive);
  f("Type", Type);
}

void LoadingSettings::LoadOperationGroup::Describe(Fields& f) {
  f("GroupName", GroupName);
  f("LoadOrder", LoadOrder);
}

void LoadingSettings::Describe(Fields& f) {
  f("m_args", m_args);
  f("m_loadGroups", m_loadGroups);
}

std::vector<std::string> LoadingSettings::GetLoadOrder(std::string_view groupName) const {
  const auto group = std::ranges::find(m_loadGroups, groupName, &LoadOperationGroup::GroupName);
  // An unknown group throws, while a group with no active steps returns an empty list, which then
  // runs as an immediate success.
  if (group == m_loadGroups.end()) throw Error(Format("There is no loading group '{0}'", groupName));
  std::vector<std::string> types;
  for (const LoadOperation& operation : group->LoadOrder) {
    if (operation.IsActive) types.push_back(operation.Type);
  }
  return types;
}

LoadingArguments LoadingSettings::MountArgs(const std::string& serverUrl) const {
  std::vector<KeyValueVariable> variables = m_args;
  // Type is not set here, so "server" lands among the strings only as long as String is the
  // default type of a variable.
  variables.insert(variables.begin(), {.Key = "server", .StringValue = serverUrl});
  return LoadingArguments(variables);
}

}  // namespace qf::game
