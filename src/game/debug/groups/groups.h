#pragma once

#include "game/debug/option_group.h"

namespace qf::game {

// The groups of the panel, each with its table in a file of its own. `DebugOptions` lists them in the panel's order.

const OptionGroupKind& GameDataGroup();
const OptionGroupKind& SnapshotGroup();
const OptionGroupKind& CustomSnapshotGroup();
const OptionGroupKind& EventsGroup();
const OptionGroupKind& StageGroup();
const OptionGroupKind& CurrencyGroup();
const OptionGroupKind& StoreGroup();
const OptionGroupKind& PiggyBankGroup();
const OptionGroupKind& PlotPointGroup();
const OptionGroupKind& MementosGroup();
const OptionGroupKind& CardsGroup();
const OptionGroupKind& ContentBucketGroup();
const OptionGroupKind& ABGroupGroup();
const OptionGroupKind& APIInfoGroup();
const OptionGroupKind& TimeTravelGroup();
const OptionGroupKind& BossFightGroup();
const OptionGroupKind& PushGroup();
const OptionGroupKind& CameraDragGroup();
const OptionGroupKind& FriendsGroup();
const OptionGroupKind& FloatingRewardGroup();
const OptionGroupKind& FeedbackSpeedGroup();
const OptionGroupKind& LeaderboardsGroup();
const OptionGroupKind& LoggingGroup();
const OptionGroupKind& AdvertiseGroup();
const OptionGroupKind& ReviewGroup();

}  // namespace qf::game
