/*
 * Turns what the back end reports about a competing save into the few values shown to the player.
 * A refused sign-in is parsed by ReadSaveConflict(), checked by OfSignIn() for the one error that
 * means a conflict, and summed up by From().
 */
#include "game/save/saved_game_data.h"

#include <algorithm>

#include "base/log.h"
#include "base/numeric.h"

namespace qf::game {

SavedGameData SavedGameData::From(veltrane::Player player, const AttributeLookup& attribute) {
  // An attribute that is not reported falls back to the value of a fresh game: stage 1 and no
  // currency.
  const auto valueOf = [&](std::string_view name, double fallback) {
    const auto item = attribute(name);
    return item ? item->value : fallback;
  };
  return {.player = std::move(player),
          .currentStage = ClampCast<int>(valueOf("current_stage", 1)),
          .hardCurrencyAmount = valueOf("hard_currency", 0),
          .softCurrencyAmount = valueOf("main_game_soft_currency", 0)};
}

SavedGameData SavedGameData::From(const veltrane::ConnectMediaDuplicatedSocialIdError& conflict) {
  // A refusal without a player still yields a summary, built on a default player.
  return From(conflict.player.value_or(veltrane::Player{}), [&](std::string_view name) {
    const auto found = std::ranges::find(conflict.attributes, name, &veltrane::AttributeItem::name);
    return found != conflict.attributes.end() ? std::optional(*found) : std::nullopt;
  });
}

std::optional<veltrane::ConnectMediaDuplicatedSocialIdError> ReadSaveConflict(std::string_view message) {
  try {
    return veltrane::ConnectMediaDuplicatedSocialIdError::Parse(message);
  } catch (const JsonError& error) {
    LogWarning("Unable to generate JSON for ConnectMediaDuplicatedSocialIdError. {0}", error.what());
    return std::nullopt;
  }
}

std::optional<SaveConflict> SaveConflict::OfSignIn(std::string_view message, std::string userId, std::string userProof,
                                                   veltrane::SocialMediaPlatform platform) {
  const auto refusal = ReadSaveConflict(message);
  // An unreadable message and a refusal for another reason both give none, so a caller cannot tell
  // them apart by the result.
  if (!refusal || refusal->errorCode != veltrane::ErrorCode::DUPLICATE_SOCIAL_ID) return std::nullopt;
  return SaveConflict{SavedGameData::From(*refusal), std::move(userId), std::move(userProof), platform};
}

}  // namespace qf::game
