/*
 * Finds the template path for a screen class, from the listed entries first and otherwise from the
 * class name in snake case.
 */
#include "game/ui/screens/screen_database.h"

#include <algorithm>

#include "base/text.h"

namespace qf::game {
namespace {

std::string SnakeCase(std::string_view name) {
  // The end of the name counts as a capital, which keeps a closing run whole: "ShopUI" gives
  // "shop_ui", not "shop_u_i".
  const auto isCapital = [name](std::size_t i) { return i >= name.size() || (name[i] >= 'A' && name[i] <= 'Z'); };
  std::string words;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i > 0 && isCapital(i) && !(isCapital(i - 1) && isCapital(i + 1))) words += '_';
    words += name[i];
  }
  return ToLower(words);
}

}  // namespace

void UIScreenDatabaseEntry::Describe(Fields& f) {
  f("m_screenPath", m_screenPath);
  f("m_screenType", m_screenType);
  f("m_instantiateOnGameStart", m_instantiateOnGameStart);
}

std::string UIScreenDatabase::GetScreenPath(std::string_view screenType) const {
  const auto entry = std::ranges::find(m_entries, screenType, &UIScreenDatabaseEntry::m_screenType);
  return entry != m_entries.end() ? entry->m_screenPath : "screens/" + SnakeCase(screenType);
}

std::vector<std::string> UIScreenDatabase::GetScreensInstantiatedOnStart() const {
  std::vector<std::string> paths;
  for (const UIScreenDatabaseEntry& entry : m_entries) {
    if (entry.m_instantiateOnGameStart) paths.push_back(entry.m_screenPath);
  }
  return paths;
}

}  // namespace qf::game
