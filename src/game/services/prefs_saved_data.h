#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cranwork/runtime/saved_data.h"

namespace qf::game {

/// The record behind `PrefsManager`: texts by key, in the order in which the keys were first set.
class PrefsSavedData final : public cranwork::BaseSavedData {
 public:
  static constexpr const char* kSavedId = "__prefs__";

  explicit PrefsSavedData(const cranwork::DependencyContainer& container) : BaseSavedData(kSavedId, container) {}

  [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;
  void Set(std::string_view key, std::string_view value);
  using BaseSavedData::Delete;
  bool Delete(std::string_view key);

  void Describe(Fields& f) override;
  /// Takes only the entries from the file, not its times.
  bool Deserialize() override;
  void Reset() override;

 private:
  struct Entry {
    std::string key;
    std::optional<std::string> value;

    void Describe(Fields& f);
  };

  std::vector<Entry> m_entries;
};

}  // namespace qf::game
