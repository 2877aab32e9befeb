/*
 * Keeps timer trunk cooldowns as timed player attributes on the back end, each named by its
 * trunk's id. Opening a trunk stores one through the signal bus, while checking and deleting are
 * left to callers. An empty id is turned away before any request is made. Saves and deletions are
 * bound to the service's own lifetime, a check to that of its caller.
 */
#include "game/save/player_attribute_service.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/model/timer_trunk_action.h"
#include "game/save/save_signals.h"
#include "game/services/analytics/analytics_extensions.h"
#include "veltrane/resources/attributes.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

// Logs an empty id under the caller's name and returns false; how to answer then is left to each
// caller.
bool CheckId(std::string_view operation, const std::string& timerTrunkId) {
  if (timerTrunkId.empty()) LogError("{0}: Timed Gacha Id is null or empty.", operation);
  return !timerTrunkId.empty();
}

}  // namespace

PlayerAttributeService::PlayerAttributeService(Container& container) : Injectable(container) {
  // The cooldown becomes the attribute's time to live unchanged: 3600 seconds of cooldown are
  // stored as 3600 seconds to live.
  m_lifetime += app().signalBus().Subscribe<OnTimerTrunkOpenedSignal>(
      [this](const auto& opened) { SaveTimerTrunkAttribute(opened.trunkId, opened.cooldownSeconds); });
}

void PlayerAttributeService::SaveTimerTrunkAttribute(const std::string& timerTrunkId, std::int64_t secondsToLive) {
  if (!CheckId("SaveTimerTrunkAttribute", timerTrunkId)) return;
  m_sdk->playerAttribute()
      .SavePlayerAttribute(m_lifetime, timerTrunkId, secondsToLive)
      .OnFailure([this](const veltrane::VeltraneError& error) {
        LogError("PlayerAttributeService Error: {0}", error.message);
        m_analytics->SendFailure(error.message, "PlayerAttributeService.OnError");
      });
}

void PlayerAttributeService::HasTimerTrunkAttribute(const Lifetime& owner, const std::string& timerTrunkId,
                                                    std::function<void(bool)> onSuccess) {
  // An empty id is answered with false at once, without the failure signal.
  if (!CheckId("HasTimerTrunkAttribute", timerTrunkId)) return CallOnce(onSuccess, false);
  m_sdk->playerAttribute()
      .HasPlayerAttribute(owner, timerTrunkId)
      .OnSuccess([onSuccess = std::move(onSuccess)](const veltrane::api::HasTimedAttribute::Response& response) {
        if (onSuccess) onSuccess(response.hasTimedAttribute);
      })
      .OnFailure([this](const veltrane::VeltraneError& error) {
        m_analytics->SendFailure(error.message, "PlayerAttributeService.WaitAndShowErrorScreen");
        app().signalBus().Fire<OnTimerTrunkCheckFailedSignal>();
      });
}

void PlayerAttributeService::DeleteTimerTrunkAttribute(const std::string& timerTrunkId, std::function<void()> onSuccess,
                                                       veltrane::FailureCallback onFailure) {
  // An empty id counts as deleted: `onSuccess` runs and `onFailure` does not.
  if (!CheckId("DeleteTimerTrunkAttribute", timerTrunkId)) return CallOnce(onSuccess);
  m_sdk->playerAttribute()
      .DeletePlayerAttribute(m_lifetime, timerTrunkId)
      .OnSuccess(std::move(onSuccess))
      .OnFailure(std::move(onFailure));
}

}  // namespace qf::game
