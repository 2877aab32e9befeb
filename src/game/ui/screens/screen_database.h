#pragma once

#include <string>
#include <vector>

#include "base/fields.h"

namespace qf::game {

struct UIScreenDatabaseEntry {
  /// A template's short name.
  std::string m_screenPath;
  std::string m_screenType;
  bool m_instantiateOnGameStart = false;

  void Describe(Fields& f);
};

/// Where the screens' templates lie. A screen needs an entry only to lie elsewhere or to be made at the start.
class UIScreenDatabase {
 public:
  void Describe(Fields& f) { f("m_entries", m_entries); }

  /// Without an entry, "UIStoreScreen" is "screens/ui_store_screen".
  [[nodiscard]] std::string GetScreenPath(std::string_view screenType) const;
  [[nodiscard]] std::vector<std::string> GetScreensInstantiatedOnStart() const;

 private:
  std::vector<UIScreenDatabaseEntry> m_entries;
};

}  // namespace qf::game
