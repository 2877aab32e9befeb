/*
 * Adds and removes currencies, grants time skips and starts a timed boost from the buttons of a
 * debug group. The rows of kRows edit the text fields of CurrencyOptions, and a press hands those
 * texts unparsed to the game object. One Amount serves the idle, soft and hard currency buttons
 * alike, while time skips have an id and an amount of their own.
 */
#include "cranwork/economy/currency.h"

#include "base/log.h"
#include "cranwork/economy/boost.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/static_data_manager.h"
#include "game/debug/groups/groups.h"
#include "game/services/currency_service.h"

namespace qf::game {
namespace {

std::vector<std::string> TimeSkips() { return {"time_skip_1", "time_skip_2", "time_skip_3"}; }

struct CurrencyOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  // Resolved anew at each press, so the id is that of the scene's idle currency at that moment.
  [[nodiscard]] std::string Idle() const {
    return game.scene().Resolve<CurrencyService>().IdleCurrency()->instanceId();
  }
  void AddTimedBoost();

  std::string amount = "1e6";
  std::string timeSkipId = "time_skip_1";
  std::string timeSkipAmount = "10";
};

using Row = OptionRow<CurrencyOptions>;
// The lambdas capture nothing and reach their state through g, so one constexpr table serves
// whichever CurrencyOptions it is given.
constexpr Row kRows[] = {
    {.name = "Amount", .kind = DebugKind::Text, .text = &CurrencyOptions::amount},
    {"AddIdle", [](CurrencyOptions& g) { g.game.AddCurrency(g.Idle(), g.amount); }},
    {"RemoveIdle", [](CurrencyOptions& g) { g.game.RemoveCurrency(g.Idle(), g.amount); }},
    {"AddTapes",
     [](CurrencyOptions& g) { g.game.AddCurrency(std::string(CurrencyService::kSoftCurrencyId), g.amount); }},
    {"RemoveTapes",
     [](CurrencyOptions& g) { g.game.RemoveCurrency(std::string(CurrencyService::kSoftCurrencyId), g.amount); }},
    {"AddDiamonds",
     [](CurrencyOptions& g) { g.game.AddCurrency(std::string(CurrencyService::kHardCurrencyId), g.amount); }},
    {"RemoveDiamonds",
     [](CurrencyOptions& g) { g.game.RemoveCurrency(std::string(CurrencyService::kHardCurrencyId), g.amount); }},
    {"AddTimedBoost", [](CurrencyOptions& g) { g.AddTimedBoost(); }},
    {.name = "TimeSkipIdSelector",
     .kind = DebugKind::Choice,
     .text = &CurrencyOptions::timeSkipId,
     .choices = TimeSkips},
    {.name = "TimeSkipAmount", .kind = DebugKind::Text, .text = &CurrencyOptions::timeSkipAmount},
    {"AddTimeSkipCurrency",
     [](CurrencyOptions& g) { g.game.AddCurrency(g.game.CheckCurrencyId(g.timeSkipId), g.timeSkipAmount); }},
};

void CurrencyOptions::AddTimedBoost() {
  Container& scene = game.scene();
  // Only the first boost in the data is used: with three defined, the other two cannot be started
  // from here.
  const auto boosts = scene.Resolve<cranwork::IStaticDataManager>().GetAllData<cranwork::TimedBoostData>();
  if (boosts.empty()) return LogError("Timed boost couldn't be found");
  // A boost that fails to load ends the press without a message; only empty data is logged.
  if (const auto boost =
          scene.Resolve<cranwork::ILoaderService>().LoadEntity<cranwork::TimedBoost, cranwork::TimedBoostData>(
              boosts.front()->id()))
    boost->Activate();
}

}  // namespace

const OptionGroupKind& CurrencyGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Currency");
  return kKind;
}

}  // namespace qf::game
