/*
 * Points the word filter at its lists, with the remote settings overriding the built-in source.
 */
#include "game/loading/word_lists.h"

#include "engine/inject/container.h"
#include "game/services/settings_manager.h"
#include "veltrane/resources/language_filter.h"
#include "veltrane/sdk.h"

namespace qf::game {

void FetchWordLists(Container& container, const Lifetime& owner) {
  const auto& settings = container.Resolve<SettingsManager>();
  veltrane::WordListSource source;
  // These names are references into `source`, bound in the order of its fields. Each field is thus
  // its own fallback, kept when the setting is absent.
  auto& [sheetId, wordsTab, replaceTab] = source;
  sheetId = settings.Get("swear_sheet_id", sheetId);
  wordsTab = settings.Get("swear_words_tab", wordsTab);
  replaceTab = settings.Get("swear_replace_tab", replaceTab);
  container.Resolve<veltrane::VeltraneSDK>().languageFilter().Initialize(owner, std::move(source));
}

}  // namespace qf::game
