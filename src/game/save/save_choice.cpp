/*
 * Carries the player's choice between two saves to the back end, and keeps it in the preferences
 * so that it outlives a restart. Make() records the choice and holds the syncs, then sends one of
 * three requests, depending on where the conflict came from and which save is kept. Forget()
 * undoes both the record and the hold.
 */
#include "game/save/save_choice.h"

#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "game/save/player_persistence_manager.h"
#include "veltrane/resources/social_medias.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

constexpr std::string_view kKeepKey = "save_choice.keep";
constexpr std::string_view kAfterSignInKey = "save_choice.after_sign_in";
constexpr std::string_view kCloudPlayerKey = "save_choice.cloud_player";

/// An answer came, and the back end undoes all of a request that it refuses or fails.
bool WasAnswered(const veltrane::VeltraneError& error) {
  // With any other code the outcome is unknown, so Make() keeps the record and the hold.
  return error.code == veltrane::VeltraneErrorCode::VALIDATION_ERROR ||
         error.code == veltrane::VeltraneErrorCode::CRITICAL_ERROR;
}

}  // namespace

SaveChoice::SaveChoice(Container& container) : Injectable(container) {
  // A choice left over from an earlier run must block syncs from the first moment, before anything
  // can overwrite the save it decided on.
  if (recorded()) m_syncHold = m_playerPersistenceManager->HoldSyncs();
}

void SaveChoice::Make(const SaveConflict& conflict, bool keepCloud, std::function<void()> onSuccess,
                      OnFailure onFailure) {
  // Only a conflict met at sign-in carries a social identity, and only that one is settled by
  // migrating the device.
  const bool afterSignIn = !conflict.userId.empty();
  Record(
      {.keepCloud = keepCloud, .afterSignIn = afterSignIn, .cloudPlayerId = conflict.cloudSavedGame.player.playerId});

  const std::function<void()> succeeded = m_lifetime.Guard([this, keepCloud, onSuccess] {
    // A kept cloud save is finished by the start that restores it.
    if (!keepCloud) Forget();
    onSuccess();
  });
  const veltrane::FailureCallback failed = m_lifetime.Guard([this, onFailure](const veltrane::VeltraneError& error) {
    const bool answered = WasAnswered(error);
    // Forgetting comes before the callback, so that the player can make a new choice from a clean
    // slate.
    if (answered) Forget();
    onFailure(answered);
  });
  if (afterSignIn) {
    m_sdk->devices()
        .MigrateDevice(m_lifetime, app().device().id(), conflict.userId, conflict.socialPlatform, keepCloud,
                       conflict.userProof)
        .OnSuccess(succeeded)
        .OnFailure(failed);
  } else if (keepCloud) {
    m_playerPersistenceManager->ClaimCloudSave(succeeded, failed);
  } else {
    m_playerPersistenceManager->ReplaceCloudSave(succeeded, failed);
  }
}

std::optional<SaveChoice::Recorded> SaveChoice::recorded() const {
  const Preferences& preferences = app().preferences();
  // The keep key alone tells whether a choice exists; Record() sets it with the other two, and
  // Forget() deletes all three.
  if (!preferences.HasKey(kKeepKey)) return std::nullopt;
  return Recorded{.keepCloud = preferences.GetString(kKeepKey) == "cloud",
                  .afterSignIn = preferences.GetString(kAfterSignInKey) == "true",
                  .cloudPlayerId = preferences.GetString(kCloudPlayerKey)};
}

void SaveChoice::Record(const Recorded& choice) {
  // The constructor may already have taken the hold, and one is enough.
  if (!m_syncHold) m_syncHold = m_playerPersistenceManager->HoldSyncs();
  Preferences& preferences = app().preferences();
  preferences.SetString(kAfterSignInKey, choice.afterSignIn ? "true" : "false");
  preferences.SetString(kCloudPlayerKey, choice.cloudPlayerId);
  preferences.SetString(kKeepKey, choice.keepCloud ? "cloud" : "device");
  preferences.Save();
}

void SaveChoice::Forget() {
  Preferences& preferences = app().preferences();
  for (const auto key : {kKeepKey, kAfterSignInKey, kCloudPlayerKey}) preferences.DeleteKey(key);
  preferences.Save();
  m_syncHold.Reset();
}

}  // namespace qf::game
