/*
 * Shows a single toggle that needs no get or set of its own, as its row only names the device key
 * it works on.
 */
#include "game/debug/groups/groups.h"

namespace qf::game {
namespace {

struct AdvertiseOptions final : OptionGroup {
  using OptionGroup::OptionGroup;
};

using Row = OptionRow<AdvertiseOptions>;
constexpr Row kRows[] = {
    {.name = "IsForceAdsFail", .kind = DebugKind::Toggle, .deviceKey = "debug_force_ads_to_fail"},
};

}  // namespace

const OptionGroupKind& AdvertiseGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Advertise");
  return kKind;
}

}  // namespace qf::game
