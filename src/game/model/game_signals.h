#pragma once

// Signals that several features share.
namespace qf::game {

/// A card has been upgraded from one of the upgrade screens.
struct UpgradeElementEvent {};

/// The running live event's time is over.
struct OnEndEventSignal {};

}  // namespace qf::game
