/*
 * Drops characters outside the allowed list before typed text reaches `TextInput`.
 */
#include "engine/ui/filtered_text_input.h"

#include "base/utf8.h"

namespace qf {

void FilteredTextInput::Describe(Fields& f) {
  TextInput::Describe(f);
  f("allowed", m_allowed);
}

bool FilteredTextInput::Allows(char32_t character) const {
  if (m_allowed.empty()) return true;
  std::vector<char32_t> listed;
  for (std::size_t offset = 0; offset < m_allowed.size();) listed.push_back(NextCodePoint(m_allowed, offset));
  for (std::size_t i = 0; i < listed.size(); ++i) {
    // A '-' between two characters makes a range; one at either end stands for itself.
    if (i + 2 < listed.size() && listed[i + 1] == U'-') {
      if (character >= listed[i] && character <= listed[i + 2]) return true;
      // Skips the dash and the range's end. For "a-z0-9_-" the loop visits indices 0, 3, 6 and 7,
      // so the last dash matches only itself.
      i += 2;
    } else if (listed[i] == character) {
      return true;
    }
  }
  return false;
}

std::string FilteredTextInput::Filter(std::string_view utf8) const {
  std::string kept;
  for (std::size_t offset = 0; offset < utf8.size();) {
    const std::size_t start = offset;
    // `NextCodePoint` moves `offset` past the character, so the slice copies its bytes unchanged,
    // however many there are.
    if (Allows(NextCodePoint(utf8, offset))) kept.append(utf8.substr(start, offset - start));
  }
  return kept;
}

void FilteredTextInput::OnText(std::string_view utf8) {
  const std::string kept = Filter(utf8);
  // Input that loses every character is not passed on.
  if (!kept.empty()) TextInput::OnText(kept);
}

}  // namespace qf
