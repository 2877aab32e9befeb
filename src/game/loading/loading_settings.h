#pragma once

#include <string>
#include <vector>

#include "base/fields.h"

namespace qf::game {

enum class VariableType { Int, Float, Boolean, String };

constexpr auto EnumNames(VariableType) {
  using enum VariableType;
  return std::to_array<EnumName<VariableType>>(
      {{"Int", Int}, {"Float", Float}, {"Boolean", Boolean}, {"String", String}});
}

/// Only the value that matches the type counts.
struct KeyValueVariable {
  std::string Key;
  VariableType Type = VariableType::String;
  int IntValue = 0;
  float FloatValue = 0;
  bool BoolValue = false;
  std::string StringValue;

  void Describe(Fields& f);
};

/// What the loading steps are configured with, and what each leaves for those after it.
/// A text may name another argument between two percent signs.
class LoadingArguments {
 public:
  /// Of two with one key and type, the first holds.
  explicit LoadingArguments(const std::vector<KeyValueVariable>& variables);

  [[nodiscard]] bool HasInt(std::string_view key) const { return m_ints.contains(key); }
  [[nodiscard]] bool HasFloat(std::string_view key) const { return m_floats.contains(key); }
  [[nodiscard]] bool HasBool(std::string_view key) const { return m_bools.contains(key); }
  [[nodiscard]] bool HasString(std::string_view key) const { return m_strings.contains(key); }

  // These throw for a key that is missing.
  [[nodiscard]] int GetInt(std::string_view key) const;
  [[nodiscard]] float GetFloat(std::string_view key) const;
  [[nodiscard]] bool GetBool(std::string_view key) const;
  [[nodiscard]] std::string GetString(std::string_view key) const;

  void SetBool(std::string_view key, bool value) { m_bools[key] = value; }
  void SetString(std::string_view key, std::string value) { m_strings[key] = std::move(value); }

  /// The argument of any type, as text.
  [[nodiscard]] std::string Get(std::string_view key, std::string fallback) const;
  /// Resolves the references in every text, for good. One to an unknown key stays for a later time.
  void Refresh();
  [[nodiscard]] std::string FormatStringValue(std::string_view text) const;

 private:
  OrderedMap<std::string, int> m_ints;
  OrderedMap<std::string, float> m_floats;
  OrderedMap<std::string, bool> m_bools;
  OrderedMap<std::string, std::string> m_strings;
};

/// The resource that lists the steps of each group, and their arguments.
struct LoadingSettings {
  static constexpr std::string_view kResourceName = "LoadingSettings";

  struct LoadOperation {
    bool IsActive = true;
    std::string Type;

    void Describe(Fields& f);
  };

  struct LoadOperationGroup {
    std::string GroupName;
    std::vector<LoadOperation> LoadOrder;

    void Describe(Fields& f);
  };

  std::vector<KeyValueVariable> m_args;
  std::vector<LoadOperationGroup> m_loadGroups;

  void Describe(Fields& f);

  /// The active steps' class names. Throws when there is no such group.
  [[nodiscard]] std::vector<std::string> GetLoadOrder(std::string_view groupName) const;
  /// The addresses among them are authored below "%server%".
  [[nodiscard]] LoadingArguments MountArgs(const std::string& serverUrl) const;
};

}  // namespace qf::game
