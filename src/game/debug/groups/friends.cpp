#include <cstdint>

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/application.h"
#include "engine/scene/scenes.h"
#include "game/debug/groups/groups.h"
#include "game/services/start_up_hooks.h"

namespace qf::game {
namespace {

struct FriendsOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  [[nodiscard]] std::string TotalFriends() const {
    if (!game.HasGame()) return "0";
    const auto* friends = game.app().scenes().container().TryResolve<IFriendsCount>();
    return friends ? Format("{0}", friends->TotalFriends()) : std::string("0");
  }
  void AddFriends() {
    auto* friends = game.scene().TryResolve<IFriendsCount>();
    if (!friends) return LogError("Diru Vadu Rizu Saved Data don't initialized!");
    // Whole numbers only: "1e6" is refused here, though the currencies take it. None below 0, which the list's
    // record could not hold: the next start would find it damaged.
    const auto amount = ParseNumber<std::int64_t>(Trim(friendsAmount));
    if (!amount || *amount < 0) throw Error("[DebugOptions.AddFriends]: Invalid friend amount");
    friends->AddFriendsStageAmount(*amount);
  }

  std::string friendsAmount = "1e6";
};

using Row = OptionRow<FriendsOptions>;
constexpr Row kRows[] = {
    {.name = "FriendsAmount", .kind = DebugKind::Text, .text = &FriendsOptions::friendsAmount},
    {.name = "TotalFriends", .kind = DebugKind::ReadOnly, .get = [](FriendsOptions& g) { return g.TotalFriends(); }},
    {"AddFriends", [](FriendsOptions& g) { g.AddFriends(); }},
};

}  // namespace

const OptionGroupKind& FriendsGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Friends");
  return kKind;
}

}  // namespace qf::game
