#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/lifetime.h"

namespace qf {
class HttpCall;
class HttpClient;
}  // namespace qf

namespace qf::veltrane {

/// The spreadsheet whose two tabs hold the word filter's lists.
struct WordListSource {
  std::string sheetId = "7HvPq2LmX9tRkW4sZb6NcYd8JfGa3Ue-Vo5ByTi1Rn0Q";
  std::string wordTab = "Forbidden";
  std::string replaceTab = "Replace";
};

/// Decides on the device whether a player's text holds a banned word, by two downloaded lists: replacements that undo
/// disguises ("0" for "o"), and the words.
class LanguageFilterController {
 public:
  /// Told whether both lists were read.
  using OnUpdated = std::function<void(bool success)>;

  /// The most replacements made in one text, so that a list that loops cannot hang the game.
  static constexpr int MAX_ITERATIONS = 100;

  LanguageFilterController(HttpClient& client, std::string spreadsheetUrl)
      : m_client(client), m_spreadsheetUrl(std::move(spreadsheetUrl)) {}

  void Initialize(const Lifetime& owner, WordListSource source = {}, OnUpdated onUpdated = {});
  /// Joins the download if one is running. A list that fails to come keeps its last version.
  /// Before `Initialize` it answers false at once.
  void UpdateList(const Lifetime& owner, OnUpdated onUpdated = {});

  [[nodiscard]] bool CanCheckWord() const { return !m_badWords.empty() && !m_stringReplaces.empty(); }
  /// False, with an error in the log, while `CanCheckWord` is not true.
  [[nodiscard]] bool IsWordBanned(std::string_view text) const;
  /// The text in lower case with every replacement made; empty if that takes too many.
  [[nodiscard]] std::string CleanWord(std::string_view text) const;

 private:
  using OnTab = void (LanguageFilterController::*)(const HttpCall&);

  void Fetch(const std::string& tab, OnTab onFinished);
  void OnReplaceListRequestFinished(const HttpCall& call);
  void OnBadWordsRequestFinished(const HttpCall& call);
  void Finish(bool success);

  HttpClient& m_client;
  std::string m_spreadsheetUrl;
  std::optional<WordListSource> m_source;
  std::vector<std::pair<std::string, std::string>> m_stringReplaces;
  std::unordered_set<std::string> m_badWords;
  std::vector<OnUpdated> m_onRequestComplete;
  bool m_downloadingData = false;
  Lifetime m_lifetime;
};

}  // namespace qf::veltrane
