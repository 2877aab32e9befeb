/*
 * Converts between UTF-8 bytes and code points one character at a time, moving on at least one
 * byte per decode even when the input is malformed.
 */
#include "base/utf8.h"

#include <bit>

namespace qf {

char32_t NextCodePoint(std::string_view text, std::size_t& offset) {
  constexpr char32_t kMalformed = 0xFFFD;
  constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

  const auto first = static_cast<unsigned char>(text[offset++]);
  const int length = std::countl_one(first);
  if (length == 0) return first;
  if (length == 1 || length > 4) return kMalformed;

  // For the lead byte 0xE2 the length is 3, so the mask 0x0F leaves 2.
  char32_t code = first & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // The byte that breaks the sequence is not consumed, so the next call starts on it.
    if (offset == text.size() || (text[offset] & 0xC0) != 0x80) return kMalformed;
    code = code << 6 | (text[offset++] & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // The bytes C0 80 give 0, below the 0x80 that two bytes must reach, so they are refused.
  return code < kLeastOfLength[length] || code > 0x10FFFF || surrogate ? kMalformed : code;
}

std::string ToUtf8(char32_t code) {
  if (code < 0x80) return {static_cast<char>(code)};
  std::string bytes(code < 0x800 ? 2 : code < 0x10000 ? 3 : 4, '\0');
  for (std::size_t i = bytes.size() - 1; i > 0; --i, code >>= 6) bytes[i] = static_cast<char>(0x80 | (code & 0x3F));
  bytes[0] = static_cast<char>(0xFF00 >> bytes.size() | code);
  return bytes;
}

}  // namespace qf
