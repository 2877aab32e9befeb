/*
 * Carries a player's stage and currencies between the running game and a spreadsheet. Saving
 * writes them as tab-separated text to the clipboard; loading fetches a named sheet as CSV and
 * applies it to the saved data. The two directions share one column order and one way of counting
 * levels, so a change to SnapshotText needs the matching change in ApplySheetSnapshot and
 * SetCurrencyFromSheet. After a successful import the data is serialized and the main game is
 * loaded again.
 */
#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/serializer.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/application.h"
#include "engine/debug/debug_panel.h"
#include "engine/net/http_client.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"
#include "game/model/active_content.h"
#include "game/services/game_settings.h"
#include "game/ui/loading/loading_screen.h"

namespace qf::game {
namespace {

struct CustomSnapshotOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  [[nodiscard]] std::string SnapshotText() const;
  void LoadSheetSnapshot();
  /// Reads the sheet's lines; false, with nothing changed, when its stage is one the data lacks.
  bool ApplySheetSnapshot(std::string_view csv);
  // Expects the level as the sheet counts it, where 1 is a card obtained but not upgraded.
  void SetCurrencyFromSheet(const std::string& id, int level, double amount);

  std::string sheetSnapshot = "s006";
};

using Row = OptionRow<CustomSnapshotOptions>;
constexpr Row kRows[] = {
    {.name = "SheetSnapshot", .kind = DebugKind::Text, .text = &CustomSnapshotOptions::sheetSnapshot, .lowered = true},
    {"LoadSheetSnapshot", [](CustomSnapshotOptions& g) { g.LoadSheetSnapshot(); }},
    {"SaveToClipboard",
     [](CustomSnapshotOptions& g) {
       const std::string snapshot = g.SnapshotText();
       g.game.app().debugPanel().CopyToClipboard(snapshot);
       LogInfo("Snapshot saved to clipboard! Open Snapshot [dev] sheet and paste it on a new tab!\n{0}", snapshot);
     }},
};

// Writes three columns a line: name, level, amount. The stage comes first and counts from 1, so
// stage index 5 gives stage, 6, 0.
std::string CustomSnapshotOptions::SnapshotText() const {
  Container& scene = game.scene();
  const auto& content = scene.Resolve<cranwork::Content>();
  std::string text = Format("stage\t{0}\t0\n", content.currentStageIndex() + 1);
  for (const auto& currency : scene.Resolve<cranwork::CurrencyManager>().GetAllCurrencies()) {
    // Level 0 stands for a currency without levels or a card not yet obtained. An obtained card is
    // written one higher than its own level(), so level() 0 becomes 1 and the two cases stay
    // apart.
    int level = 0;
    if (const auto* card = dynamic_cast<const cranwork::UpgradeableCurrency*>(currency.get()); card && card->obtained())
      level = card->level() + 1;
    text += Format("{0}\t{1}\t{2}\n", currency->instanceId(), level, currency->Get());
  }
  return text;
}

void CustomSnapshotOptions::LoadSheetSnapshot() {
  if (!game.HasGame()) return;
  // The sheet's name goes into the address: a plain name, or nothing is asked.
  if (!IsPlainName(sheetSnapshot))
    throw Error("[DebugOptions.LoadSheetSnapshot] The sheet name may hold letters, digits, '_' and '-' only");
  const auto& settings = game.app().container().Resolve<GameSettings>();
  // Trailing slashes are dropped from this copy because the path appended below begins with one.
  std::string url = settings.serverUrl;
  while (url.ends_with('/')) url.pop_back();
  url += Format("/spreadsheets/d/{0}/gviz/tq?tqx=out:csv&sheet={1}", settings.debugSnapshotSheetId, sheetSnapshot);
  // The callback uses this after LoadSheetSnapshot has returned, so the group must still exist
  // when the answer arrives. The request is sent under game.requests().
  game.app().http().Send({.url = url}, game.requests(), [this](const HttpCall& call) {
    if (call.result() != HttpResult::Answered || call.status() >= 400)
      return LogError("[DebugOptions.LoadSheetSnapshot] The sheet did not come: {0}", call.status());
    LogError("{0}", call.body());
    // The game may have gone while the request was under way, so it is asked for again. A refused
    // sheet also stops here, before anything is serialized or reloaded.
    if (!game.HasGame() || !ApplySheetSnapshot(call.body())) return;
    Container& scene = game.scene();
    // Order matters: the imported records are serialized before the scene changes, and
    // contentToLoad is set before the loading screen starts.
    scene.Resolve<cranwork::ISerializer>().SerializeDirty();
    scene.Resolve<ActiveContent>().contentToLoad = std::string(DebugOptions::kMainGame);
    scene.Resolve<LoadingScreen>().ShowScreenAndLoadScene(LoadingScreenStates::Initial, "CranworkInit");
    game.HidePanel();
  });
}

bool CustomSnapshotOptions::ApplySheetSnapshot(std::string_view csv) {
  std::vector<std::vector<std::string>> lines;
  for (std::string line : Split(csv, '\n')) {
    // The CSV quotes its fields, so a line "stage","6","0" is split into stage, 6 and 0.
    std::erase(line, '"');
    lines.push_back(Split(line, ','));
  }
  // The header, then the stage, then the currencies.
  if (lines.size() < 2 || lines[1].size() < 2) {
    LogError("[DebugOptions.LoadSheetSnapshot] The sheet has no stage line");
    return false;
  }
  Container& scene = game.scene();
  const auto number = ParseNumber<int>(Trim(lines[1][1]));
  // An unreadable number becomes 0 just to form an id; the test below refuses it, along with 0,
  // negatives and stages absent from the data. Nothing has been written up to that point.
  const std::string stageId = DebugOptions::StageId(number.value_or(0));
  if (!number || *number < 1 || !scene.Resolve<cranwork::IStaticDataManager>().HasData<cranwork::StageData>(stageId)) {
    LogError("[DebugOptions.LoadSheetSnapshot] Stage {0} doesn't exist; nothing was imported", lines[1][1]);
    return false;
  }
  scene.Resolve<cranwork::Content>().contentSavedData().SetCurrentStageId(stageId);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const auto& columns = lines[i];
    // Skips lines too short to hold a currency, such as the empty one after a final line break.
    if (columns.size() < 3) continue;
    // Amounts as the clipboard's text writes them, exponents included.
    const auto level = ParseNumber<int>(Trim(columns[1])).value_or(0);
    double amount = 0;
    if (!DebugOptions::TryParseAmount(columns[2], amount)) amount = 0;
    SetCurrencyFromSheet(std::string(Trim(columns[0])), level, amount);
  }
  return true;
}

void CustomSnapshotOptions::SetCurrencyFromSheet(const std::string& id, int level, double amount) {
  auto& currencies = game.scene().Resolve<cranwork::CurrencyManager>();
  const auto currency = currencies.GetCurrency(id);
  if (auto* card = dynamic_cast<cranwork::UpgradeableCurrency*>(currency.get())) {
    auto& record = card->upgradeableSavedData();
    // Reset comes first so that upgrades count from the start. Sheet level 4 gives three Upgrade
    // calls, reversing the + 1 of SnapshotText, and a card with level 0 and amount 0 stays reset.
    record.Reset();
    if (level > 0 || amount > 0) {
      card->Set(amount);
      for (int i = 1; i < level; ++i) record.Upgrade();
    }
    record.Save();
    return;
  }
  // A currency without levels is written only for an amount above 0; zero, or an unreadable amount
  // that arrives as 0, leaves its balance alone.
  if (amount > 0) currencies.SetCurrencyAmount(id, amount);
}

}  // namespace

const OptionGroupKind& CustomSnapshotGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Custom Snapshot");
  return kKind;
}

}  // namespace qf::game
