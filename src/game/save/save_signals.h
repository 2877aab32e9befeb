#pragma once

#include <functional>

#include "game/save/saved_game_data.h"

// What the player must be told or asked about the save. The account feature answers each with a screen.
namespace qf::game {

/// The back end refuses syncs until the game has been loaded again.
/// Sent by `PlayerPersistenceManager`.
struct OnLocalSaveOutdatedSignal {};

/// The player is to choose between this device's save and another. Any sign-in that meets a conflict may fire it.
/// Sent by `PlayerPersistenceManager`, and the sign-in buttons through `OfferMigration`.
struct OnSaveConflictSignal {
  SaveConflict conflict;
  /// Runs once a choice has been carried out.
  std::function<void()> onResolved;
};

/// The back end could not say whether a timer trunk is still cooling down.
/// Sent by `PlayerAttributeService`.
struct OnTimerTrunkCheckFailedSignal {};

}  // namespace qf::game
