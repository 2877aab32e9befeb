/*
 * Shortcuts for tests that follow a save from the running game to the device's files and on to the
 * server. The local and the cloud copy come back as the same kind of map, from record id to text,
 * so a test can compare them directly. A change made in the game is pushed by a forced sync, after
 * which the cloud copy can be read.
 */
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "cranwork/economy/currency_manager.h"
#include "engine/device/device.h"
#include "game/save/player_persistence_manager.h"
#include "game/save/save_files.h"
#include "game/save/save_game_listener.h"
#include "support/test_game.h"

namespace qf::game {

using SavedRecords = std::map<std::string, std::string>;

/// Pearls are never earned by waiting, so their amount tells one save from another.
inline double Pearls(TestGame& game) {
  return game.Resolve<cranwork::CurrencyManager>().GetCurrencyAmount("hard_currency");
}

inline void SetPearls(TestGame& game, double amount) {
  game.Resolve<cranwork::CurrencyManager>().SetCurrencyAmount("hard_currency", amount);
}

// Read from the save files and not from the game's memory, so a change that is not yet written
// does not show.
inline SavedRecords LocalSave(TestGame& game) {
  SavedRecords records;
  for (const auto& record : SaveFiles(game.app()).Records()) records[record.key] = record.value;
  return records;
}

inline SavedRecords CloudSave(TestGame& game) { return game.server().SavedRecords(game.app().device().id()); }

inline double CloudPearls(TestGame& game) {
  // Throws when the cloud holds no such record, so a missing save is not mistaken for zero pearls.
  return Json::Parse(CloudSave(game).at("hard_currency"))["_amount"].AsDouble();
}

// In sorted order, since the map keeps its keys sorted.
inline std::vector<std::string> Ids(const SavedRecords& records) {
  std::vector<std::string> ids;
  for (const auto& [id, text] : records) ids.push_back(id);
  return ids;
}

inline std::vector<std::string> PendingIds(TestGame& game) {
  std::vector<std::string> ids;
  for (const auto& item : game.Resolve<PlayerPersistenceManager>().pendingItems().All()) ids.push_back(item.key);
  return ids;
}

inline void Sync(TestGame& game) {
  game.Resolve<SaveGameListener>().ForceSyncSaveProgress();
  // The clock is stepped, so without this the game would not move on after asking for the sync.
  game.Run("wait 0.1");
}

inline void StartWithPearls(TestGame& game, double amount) {
  game.Start();
  // The amount is set after the start because the currency manager is resolved from the running
  // game.
  SetPearls(game, amount);
  Sync(game);
}

/// Since the server's log was last taken.
inline std::ptrdiff_t CountSyncs(TestGame& game) {
  return std::ranges::count_if(game.server().TakeRequestLog(),
                               [](const std::string& line) { return line.starts_with("PUT /api/sync"); });
}

inline std::string TopScreen(TestGame& game) {
  const Json screens = game.State()["screens"];
  // The last screen in the list counts as the top one; with none open the answer is empty.
  return screens.AsArray().empty() ? "" : screens.AsArray().back().AsString();
}

inline std::vector<std::string> VisibleTexts(TestGame& game) {
  std::vector<std::string> texts;
  const Json answer = game.Run("nodes");
  for (const Json& node : answer["nodes"].AsArray()) {
    // Nodes without a text are passed over, so the list can be shorter than the answer.
    if (node["text"].isString()) texts.push_back(node["text"].AsString());
  }
  return texts;
}

}  // namespace qf::game
