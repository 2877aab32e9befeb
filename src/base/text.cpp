/*
 * Trims, splits, joins, replaces and compares text byte by byte. That is sound for UTF-8, since
 * the bytes of a multibyte character are all 0x80 or above and never match an ASCII blank or
 * letter. `Trim` returns a view into its argument, which must outlive it; word splitting and
 * `ParseBool` build on it.
 */
#include "base/text.h"

#include <algorithm>

namespace qf {
namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Mapped(std::string_view text, char (*map)(char)) {
  std::string mapped(text);
  std::ranges::transform(mapped, mapped.begin(), map);
  return mapped;
}

}  // namespace

std::string ToLower(std::string_view text) { return Mapped(text, Lower); }
std::string ToUpper(std::string_view text) { return Mapped(text, Upper); }
bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, Lower, Lower); }

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return "";
  return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // An empty `from` would match at 0 for ever, so it replaces nothing.
  for (std::size_t at = 0; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
    result.append(text.substr(0, at)).append(to);
    // Going on behind the match leaves replacements unsearched: "aaa" with "aa" turned into "a"
    // gives "aa".
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (std::size_t at = 0; (at = text.find(separator)) != std::string_view::npos; text.remove_prefix(at + 1)) {
    pieces.emplace_back(text.substr(0, at));
  }
  pieces.emplace_back(text);
  return pieces;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  while (!(text = Trim(text)).empty()) {
    // `emplace_back` returns the stored word, whose size is what must go. The last word has no
    // blank after it, and npos then takes the whole rest.
    text.remove_prefix(words.emplace_back(text.substr(0, text.find_first_of(kBlanks))).size());
  }
  return words;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
  std::string joined;
  // The first piece is known by its address, not its content, so {"", "a"} joined with "," gives
  // ",a".
  for (const std::string& piece : pieces) joined.append(&piece == pieces.data() ? "" : separator).append(piece);
  return joined;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (EqualsIgnoreCase(Trim(text), "true")) return true;
  if (EqualsIgnoreCase(Trim(text), "false")) return false;
  return std::nullopt;
}

}  // namespace qf
