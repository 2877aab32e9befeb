#include "server/api/nicknames.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>

#include "base/log.h"
#include "base/text.h"
#include "base/utf8.h"
#include "server/api/call.h"

namespace qf::server {
namespace {

constexpr std::size_t kMaxNicknameBytes = 128;
constexpr int kMaxNicknameCharacters = 24;

struct Range {
  char32_t first;
  char32_t last;
};

/// Characters that the system's tables count as printable, yet show nothing or change the text around them.
constexpr auto kHidden = std::to_array<Range>({
    {0x00A0, 0x00A0},     // no-break space
    {0x00AD, 0x00AD},     // soft hyphen
    {0x034F, 0x034F},     // combining grapheme joiner
    {0x0600, 0x0605},     // Arabic signs spanning numbers
    {0x061C, 0x061C},     // Arabic letter mark
    {0x06DD, 0x06DD},     // end of ayah
    {0x070F, 0x070F},     // Syriac abbreviation mark
    {0x0890, 0x0891},     // Arabic pound and piastre marks above
    {0x08E2, 0x08E2},     // disputed end of ayah
    {0x115F, 0x1160},     // Hangul choseong and jungseong fillers
    {0x1680, 0x1680},     // ogham space
    {0x17B4, 0x17B5},     // Khmer inherent vowels
    {0x180E, 0x180E},     // Mongolian vowel separator
    {0x2000, 0x200F},     // spaces, zero-width characters and direction marks
    {0x2028, 0x202F},     // separators, embeddings and overrides, narrow no-break space
    {0x205F, 0x206F},     // medium space, invisible operators, isolates
    {0x2800, 0x2800},     // blank braille pattern
    {0x3000, 0x3000},     // ideographic space
    {0x3164, 0x3164},     // Hangul filler
    {0xD800, 0xDFFF},     // surrogates
    {0xE000, 0xF8FF},     // private use
    {0xFDD0, 0xFDEF},     // noncharacters
    {0xFEFF, 0xFEFF},     // zero-width no-break space
    {0xFFA0, 0xFFA0},     // halfwidth Hangul filler
    {0xFFF0, 0xFFFD},     // interlinear annotation, object replacement, replacement character
    {0x110BD, 0x110BD},   // Kaithi number sign
    {0x110CD, 0x110CD},   // Kaithi number sign above
    {0x13430, 0x1343F},   // Egyptian hieroglyph format controls
    {0x1BCA0, 0x1BCA3},   // shorthand format controls
    {0x1D173, 0x1D17A},   // musical symbol formatting
    {0xE0000, 0xE00FF},   // tags
    {0xE01F0, 0xE0FFF},   // unassigned but invisible by rule; the variation selectors before them are allowed
    {0xF0000, 0x10FFFF},  // private use
});

bool IsHidden(char32_t code) {
  // The last two of every plane are noncharacters.
  if ((code & 0xfffe) == 0xfffe) return true;
  const auto range = std::ranges::upper_bound(kHidden, code, {}, &Range::first);
  return range != kHidden.begin() && code <= std::prev(range)->last;
}

/// The system's tables of Unicode characters; ASCII alone where they cannot be had.
class CharacterTables {
 public:
  CharacterTables() : m_locale(::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
    if (!m_locale) LogWarning("No Unicode character tables: nicknames are held to ASCII");
  }
  ~CharacterTables() {
    if (m_locale) ::freelocale(m_locale);
  }
  CharacterTables(const CharacterTables&) = delete;
  CharacterTables& operator=(const CharacterTables&) = delete;

  /// Assigned, and neither a control nor a separator of lines.
  [[nodiscard]] bool IsPrintable(char32_t code) const {
    if (code < 0x80 || !m_locale) return code >= 0x20 && code < 0x7f;
    return ::iswprint_l(static_cast<wint_t>(code), m_locale) != 0;
  }
  [[nodiscard]] bool IsLetterOrDigit(char32_t code) const {
    if (code < 0x80 || !m_locale) return IsAsciiAlphanumeric(code);
    return ::iswalnum_l(static_cast<wint_t>(code), m_locale) != 0;
  }

 private:
  static bool IsAsciiAlphanumeric(char32_t code) {
    return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  }

  locale_t m_locale;
};

const CharacterTables& Tables() {
  static const CharacterTables tables;
  return tables;
}

}  // namespace

std::string PlainNickname(std::string_view sent) {
  const std::string_view name = Trim(sent);
  if (name.empty()) throw Refusal("m_nickname is null or empty");
  if (name.size() > kMaxNicknameBytes) throw Refusal("m_nickname is too long");
  const CharacterTables& tables = Tables();
  int characters = 0;
  bool visible = false;
  for (std::size_t offset = 0; offset < name.size(); ++characters) {
    const std::size_t start = offset;
    const char32_t code = NextCodePoint(name, offset);
    // A malformed byte decodes as U+FFFD, which is refused as a real one is.
    const bool plain = code != '<' && code != '>' && !IsHidden(code) && tables.IsPrintable(code);
    if (!plain || ToUtf8(code) != name.substr(start, offset - start)) throw Refusal("m_nickname is not a plain name");
    visible = visible || tables.IsLetterOrDigit(code);
  }
  if (characters > kMaxNicknameCharacters) throw Refusal("m_nickname is too long");
  if (!visible) throw Refusal("m_nickname shows no letter or digit");
  return std::string(name);
}

}  // namespace qf::server
