/*
 * Adds debug panel rows that set the piggy bank's level and move diamonds into or out of it. The
 * level and amount buttons read the text typed into the field above them, find the bank through
 * the scene's store manager, change it, and then redraw the store screen if it is up. Typed text
 * that does not parse throws an Error, while a bank that cannot be used is only logged.
 */
#include "game/store/piggy_bank.h"

#include <cmath>

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"
#include "game/store/store_manager.h"
#include "game/store/store_offers.h"
#include "game/store/ui_store_screen.h"
#include "game/ui/screens/screen_manager.h"

namespace qf::game {
namespace {

struct PiggyBankOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  /// `whenAvailable`: only a bank that the player can fill; otherwise one that exists is enough.
  void SetPiggyBankLevel(int level, bool whenAvailable);
  void MovePiggyBankAmount(bool add);
  void RefreshStoreScreen();

  std::string piggyBankLevel = "1";
  std::string piggyBankAmount = "10";
};

using Row = OptionRow<PiggyBankOptions>;
constexpr Row kRows[] = {
    {.name = "PiggyBankLevel", .kind = DebugKind::Integer, .text = &PiggyBankOptions::piggyBankLevel},
    {"SetPiggyBankLevel",
     [](PiggyBankOptions& g) {
       const auto level = ParseNumber<int>(Trim(g.piggyBankLevel));
       if (!level || *level < 1) throw Error("[DebugOptions.SetPiggyBankLevel]: Invalid level");
       g.SetPiggyBankLevel(*level, false);
     }},
    {.name = "PiggyBankAmount", .kind = DebugKind::Text, .text = &PiggyBankOptions::piggyBankAmount},
    {"AddDiamondsInPiggyBank", [](PiggyBankOptions& g) { g.MovePiggyBankAmount(true); }},
    {"RemoveDiamondsInPiggyBank", [](PiggyBankOptions& g) { g.MovePiggyBankAmount(false); }},
    {"ResetPiggyBank", [](PiggyBankOptions& g) { g.SetPiggyBankLevel(1, true); }},
};

void PiggyBankOptions::SetPiggyBankLevel(int level, bool whenAvailable) {
  // The cast gives null both for a store without a bank and for a bank of another type, so the one
  // check below covers both.
  auto* manager = dynamic_cast<PiggyBankManager*>(game.scene().Resolve<IStoreManager>().PiggyBankManager().get());
  if (!manager || (whenAvailable && !manager->IsAvailable())) return LogError("Piggy Bank is not Active");
  // The saved level is written before the manager is told to refresh, and the screen comes last so
  // that it is drawn from the new state.
  manager->piggyBank().piggyBankSavedData().SetLevel(level);
  manager->RefreshCurrentLevel();
  RefreshStoreScreen();
}

void PiggyBankOptions::RefreshStoreScreen() {
  auto* screens = game.scene().TryResolve<ScreenManager>();
  // A scene may have no screen manager, and the store screen is fetched only once it is known to
  // be shown.
  if (screens && screens->IsShown<UIStoreScreen>()) screens->GetScreen<UIStoreScreen>().Refresh();
}

void PiggyBankOptions::MovePiggyBankAmount(bool add) {
  double amount = 0;
  if (!DebugOptions::TryParseAmount(piggyBankAmount, amount))
    throw Error("[DebugOptions.AddCurrency]: Invalid currency amount");
  auto* manager = dynamic_cast<PiggyBankManager*>(game.scene().Resolve<IStoreManager>().PiggyBankManager().get());
  if (!manager || !manager->IsAvailable()) return LogError("Piggy Bank is not Active");
  if (!add) amount = -amount;
  // The bank stays between empty and its level's size.
  const double held = manager->CurrentAmount();
  // The limit is the furthest move in the wanted direction. With 30 held of 100, adding 80 has a
  // limit of 70 and adds 70; removing 80 has a limit of -30 and takes 30.
  const double limit = amount < 0 ? -held : manager->CurrentLevel()->_amount - held;
  manager->AddCurrencyAmount(std::abs(amount) < std::abs(limit) ? amount : limit, {0, 0});
  RefreshStoreScreen();
}

}  // namespace

const OptionGroupKind& PiggyBankGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Piggy Bank");
  return kKind;
}

}  // namespace qf::game
