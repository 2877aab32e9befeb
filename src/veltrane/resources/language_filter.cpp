/*
 * Downloads two lists from a spreadsheet and judges players' texts by them. `UpdateList` fetches
 * the replace tab, whose handler fetches the word tab, whose handler ends in `Finish`; a failure
 * at either step goes straight to `Finish`. `m_downloadingData` stays true for that whole chain,
 * and callers who arrive meanwhile only queue their callback. `IsWordBanned` needs entries in both
 * lists and runs the text through `CleanWord` before it looks anything up.
 */
#include "veltrane/resources/language_filter.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "engine/net/http_client.h"
#include "veltrane/http/route.h"

namespace qf::veltrane {
namespace {

/// Each replacement can multiply a text, so the count alone does not bound its size.
constexpr std::size_t kMaxCleanedBytes = 1 << 16;
// 16 MiB, the limit for the answer to one tab's request.
constexpr std::int64_t kMaxListBytes = 16 << 20;

char32_t LowerCaseOf(char32_t c) {
  const auto within = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
  // In these blocks a small letter lies at a fixed distance from its capital: À, U+00C0, becomes
  // à, U+00E0. The multiplication sign lies among the Latin capitals but has no small form.
  if ((within(U'À', U'Þ') && c != U'×') || within(U'Α', U'Ω') || within(U'А', U'Я')) return c + 32;
  if (within(U'Ѐ', U'Џ')) return c + 80;
  // Here capitals and small letters alternate and the capital is even: U+0100 becomes U+0101, and
  // U+0101 stays.
  if (within(U'Ā', U'į') || within(U'Ĳ', U'ķ') || within(U'Ŋ', U'ŷ')) return c | 1;
  // Here the capital is the odd one: U+0139 becomes U+013A, and U+013A stays.
  if (within(U'Ĺ', U'ň') || within(U'Ź', U'ž')) return c + (c & 1);
  return c;
}

/// Nicknames are not all ASCII. The Latin, Greek and Cyrillic capitals are the two-byte characters that matter.
std::string LowerCase(std::string_view text) {
  std::string lower = ToLower(text);
  for (std::size_t i = 0; i + 1 < lower.size(); ++i) {
    if ((lower[i] & 0xE0) != 0xC0 || (lower[i + 1] & 0xC0) != 0x80) continue;
    const char32_t c = LowerCaseOf(static_cast<char32_t>((lower[i] & 0x1F) << 6 | (lower[i + 1] & 0x3F)));
    // Results stay below U+0800, so they fit the same two bytes and the length never changes. É is
    // C3 89, that is 0xC9; it becomes 0xE9 and is written as C3 A9.
    lower[i] = static_cast<char>(0xC0 | c >> 6);
    lower[i + 1] = static_cast<char>(0x80 | (c & 0x3F));
  }
  return lower;
}

/// The export's lines after its header, without their outer quotes. Empty ones are left out.
std::vector<std::string> Rows(std::string_view csv) {
  const std::vector<std::string> lines = Split(ReplaceAll(csv, "\r\n", "\n"), '\n');
  std::vector<std::string> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // A line of two characters is just a pair of quotes. The quotes between cells remain: "0","o"
    // comes out as 0","o.
    if (lines[i].size() > 2) rows.push_back(lines[i].substr(1, lines[i].size() - 2));
  }
  return rows;
}

std::string StatusOf(const HttpCall& call) { return call.answered() ? ToText(call.status()) : ""; }

}  // namespace

void LanguageFilterController::Initialize(const Lifetime& owner, WordListSource source, OnUpdated onUpdated) {
  m_source = std::move(source);
  UpdateList(owner, std::move(onUpdated));
}

void LanguageFilterController::UpdateList(const Lifetime& owner, OnUpdated onUpdated) {
  if (!m_source || IsBlank(m_source->sheetId) || IsBlank(m_source->wordTab) || IsBlank(m_source->replaceTab)) {
    LogError("[LanguageFilterController].[UpdateList] Attempted to Update List before calling Initialize.");
    return CallOnce(onUpdated, false);
  }
  // Queued before the flag is tested, so a caller who joins a running download is told of its end
  // too.
  if (onUpdated) m_onRequestComplete.emplace_back(owner.Guard(std::move(onUpdated)));
  if (std::exchange(m_downloadingData, true)) return;
  Fetch(m_source->replaceTab, &LanguageFilterController::OnReplaceListRequestFinished);
}

void LanguageFilterController::Fetch(const std::string& tab, OnTab onFinished) {
  const Route route{Verb::Get, "/spreadsheets/d/{0}/gviz/tq?tqx=out:csv&sheet={1}", m_source->sheetId, tab};
  // The request hangs on the controller's own lifetime, not on that of the caller who started it,
  // because others may be waiting for the same download.
  m_client.Send({.url = m_spreadsheetUrl + route.endPoint, .maxAnswerBytes = kMaxListBytes}, m_lifetime,
                std::bind_front(onFinished, this));
}

void LanguageFilterController::OnReplaceListRequestFinished(const HttpCall& call) {
  if (call.status() != 200) {
    LogError(
        "[LanguageFilterController].[OnReplaceListRequestFinished] Error downloading replace list. "
        "Response:{0}\nData:{1}",
        StatusOf(call), call.body());
    return Finish(false);
  }

  // Starts afresh, so rules deleted from the sheet disappear. The built-in rules turn other white
  // space and quotes into the plain space at which `IsWordBanned` splits.
  m_stringReplaces = {{"\t", " "}, {"\n", " "}, {"\v", " "}, {"\f", " "}, {"\r", " "}, {"\"", " "}};
  for (const std::string& row : Rows(call.body())) {
    // A row cannot hold a line break, since `Rows` split at them, so it can serve as the mark
    // between cells: 0","o gives "0" and "o".
    const std::vector<std::string> cells = Split(ReplaceAll(row, "\",\"", "\n"), '\n');
    if (cells.size() < 2) continue;
    const std::string from = LowerCase(Trim(cells[0]));
    const std::string to = LowerCase(Trim(cells[1]));
    // A rule that replaces a text by itself would never finish, and an empty search text is no
    // rule. An empty replacement becomes a space, which `IsWordBanned` drops when it joins the
    // words.
    if (!from.empty() && from != to) m_stringReplaces.emplace_back(from, to.empty() ? " " : to);
  }
  Fetch(m_source->wordTab, &LanguageFilterController::OnBadWordsRequestFinished);
}

void LanguageFilterController::OnBadWordsRequestFinished(const HttpCall& call) {
  if (call.status() != 200) {
    LogError(
        "[LanguageFilterController].[OnBadWordsRequestFinished] Error downloading bad words. "
        "Response:{0}\nData:{1}",
        StatusOf(call), call.body());
    return Finish(false);
  }

  const std::vector<std::string> words = Rows(call.body());
  m_badWords = {words.begin(), words.end()};
  Finish(true);
}

void LanguageFilterController::Finish(bool success) {
  m_downloadingData = false;
  // The flag is cleared and the queue emptied before any callback runs, so a callback may call
  // `UpdateList` again: it starts a new download and does not disturb this loop.
  for (const OnUpdated& callback : std::exchange(m_onRequestComplete, {})) RunContained([&] { callback(success); });
}

std::string LanguageFilterController::CleanWord(std::string_view text) const {
  std::string word = LowerCase(text);
  int replacements = 0;
  // Repeats until a whole pass changes nothing, as a later rule can produce what an earlier one
  // looks for. With "0" to "o" listed before "()" to "0", the text "()" becomes "0" in the first
  // pass and "o" in the second.
  for (bool changed = true; std::exchange(changed, false);) {
    for (const auto& [from, to] : m_stringReplaces) {
      while (Contains(word, from)) {
        word = ReplaceAll(word, from, to);
        changed = true;
        // One count covers all places replaced in a step. A rule from "a" to "aa" doubles a lone
        // "a" each time and stops at the 17th step, with 131072 bytes, long before the count runs
        // out.
        if (++replacements > MAX_ITERATIONS || word.size() > kMaxCleanedBytes) {
          LogError(
              "[LanguageFilterController].[CleanWord] Failed trying to clean word, too many iterations for word "
              ":{0}. Check the Replace tab on the spreadsheet!",
              word.substr(0, 200));
          return {};
        }
      }
    }
  }
  return word;
}

bool LanguageFilterController::IsWordBanned(std::string_view text) const {
  if (!CanCheckWord()) {
    LogError("[LanguageFilterController].[IsWordBanned] Bad words list was not initialized properly. Call Initialize.");
    return false;
  }
  const auto isBad = [this](const std::string& word) { return m_badWords.contains(word); };
  const std::string cleaned = CleanWord(text);
  const std::string joined = ReplaceAll(cleaned, " ", "");
  // An empty result counts as banned, which covers blank texts and those `CleanWord` gave up on.
  // Joining catches spaced-out words, "b a d" as "bad". The joined text is cleaned again because
  // joining can complete a rule: with "vv" to "w", "v v" changes only once the space is gone.
  return joined.empty() || std::ranges::any_of(Split(cleaned, ' '), isBad) || isBad(joined) || isBad(CleanWord(joined));
}

}  // namespace qf::veltrane
