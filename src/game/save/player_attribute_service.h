#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/inject/injected.h"
#include "veltrane/http/call.h"

namespace qf::veltrane {
class VeltraneSDK;
}

namespace qf::game {

class AnalyticsExtensions;

/// Keeps a timer trunk's cooldown on the back end, where the device's clock cannot shorten it: an attribute named
/// after the trunk that lives as long as the cooldown. It stores one whenever a trunk is opened.
class PlayerAttributeService final : public Injectable {
 public:
  explicit PlayerAttributeService(Container& container);

  void SaveTimerTrunkAttribute(const std::string& timerTrunkId, std::int64_t secondsToLive);
  /// Answers whether the cooldown is running. After a failure there is no answer, and the player is told.
  void HasTimerTrunkAttribute(const Lifetime& owner, const std::string& timerTrunkId,
                              std::function<void(bool)> onSuccess);
  /// The callbacks outlive every scene.
  void DeleteTimerTrunkAttribute(const std::string& timerTrunkId, std::function<void()> onSuccess,
                                 veltrane::FailureCallback onFailure);

 private:
  Injected<veltrane::VeltraneSDK> m_sdk{this};
  Injected<AnalyticsExtensions> m_analytics{this};
  Lifetime m_lifetime;
};

}  // namespace qf::game
