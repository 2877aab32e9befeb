/*
 * Starts a debug boss fight with a chosen enemy and player, and can force a running one to finish.
 * The two names live in the group's own fields, while the duration and its override are written to
 * the device's settings. Both buttons reach BossFightService through the scene's container, so
 * they work only while "Game" is up.
 */
#include <algorithm>

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "game/boss_fight/boss_fight_screen.h"
#include "game/boss_fight/boss_fight_service.h"
#include "game/debug/groups/groups.h"

namespace qf::game {
namespace {

/// The bosses that the game's fights have, and art for: a fight against any other shows Velvina in its place.
std::vector<std::string> Enemies() { return {"Velvina", "Grimble", "Slink", "Rooke"}; }
// The choice for the player's side; the setter accepts only these exact names.
std::vector<std::string> Players() { return {"Tobin", "Corwin", "Mirela"}; }

struct BossFightOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void EndlessBossFight() {
    // The lists hold names as shown, and the fight gets them in lower case: "Velvina" goes in as
    // "velvina". Outside "Game" scene() throws here, so the panel stays open.
    game.scene().Resolve<BossFightService>().StartFight({ToLower(enemyId), ToLower(playerId), {}}, /*isDebug=*/true);
    game.HidePanel();
  }
  void ForceFinishFight() {
    auto& fights = game.scene().Resolve<BossFightService>();
    // ForceFinish is called only while a fight's screen is shown; otherwise the press ends with a
    // log entry.
    if (!fights.shownScreen()) return LogError("BossFightScreen is not open");
    fights.ForceFinish();
  }

  // Must be one of Enemies(), as the setter ensures for later values. It is not stored, so a new
  // group starts from this name again.
  std::string enemyId = "Velvina";
  std::string playerId = "Tobin";
};

using Row = OptionRow<BossFightOptions>;
constexpr Row kRows[] = {
    {.name = "EnemyId",
     .kind = DebugKind::Choice,
     .get = [](BossFightOptions& g) { return g.enemyId; },
     .set =
         [](BossFightOptions& g, std::string_view typed) {
           const auto names = Enemies();
           // The comparison is exact, so "velvina" is refused, and the earlier choice stays.
           if (std::ranges::find(names, typed) == names.end()) throw Error("no such enemy");
           g.enemyId = typed;
         },
     .choices = Enemies},
    {.name = "PlayerId",
     .kind = DebugKind::Choice,
     .get = [](BossFightOptions& g) { return g.playerId; },
     .set =
         [](BossFightOptions& g, std::string_view typed) {
           const auto names = Players();
           if (std::ranges::find(names, typed) == names.end()) throw Error("no such player");
           g.playerId = typed;
         },
     .choices = Players},
    {.name = "OverrideBossFightDuration",
     .kind = DebugKind::Toggle,
     .get = [](BossFightOptions& g) { return FromBool(g.game.device().GetOverrideBossFightDuration()); },
     .set = [](BossFightOptions& g, std::string_view on) { g.game.device().SetOverrideBossFightDuration(ToBool(on)); }},
    {.name = "BossFightDuration",
     .kind = DebugKind::Number,
     .get = [](BossFightOptions& g) { return Format("{0}", g.game.device().GetOverridedBossFightDuration()); },
     .set =
         [](BossFightOptions& g, std::string_view typed) {
           g.game.device().SetOverridedBossFightDuration(ParsedFloat(typed, false, "not a number of seconds"));
         }},
    {"EndlessBossFight", [](BossFightOptions& g) { g.EndlessBossFight(); }},
    {"ForceFinishFight", [](BossFightOptions& g) { g.ForceFinishFight(); }},
};

}  // namespace

const OptionGroupKind& BossFightGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Boss Fight");
  return kKind;
}

}  // namespace qf::game
