#pragma once

#include <optional>
#include <string>
#include <string_view>

// The remote settings that several features read. Each also answers without a `SettingsManager`.
namespace qf::game {

class SettingsManager;

inline constexpr const char* FIREBASE_CONTENT_AB_GROUP_KEY = "content_ab_group";
inline constexpr const char* FIREBASE_CONTENT_AB_GROUP_DEFAULT_VALUE = "default";

[[nodiscard]] std::string GetExperimentVariant(const SettingsManager* settings);
[[nodiscard]] int GetMinStageToShowEvent(const SettingsManager* settings);
[[nodiscard]] int GetMinStageToShowGachaReroll(const SettingsManager* settings);
[[nodiscard]] int GetSubscriptionDiscountAmount(const SettingsManager* settings);

/// The subscription that is on offer.
[[nodiscard]] std::string GetCurrentOfferSubscriptionId(const SettingsManager* settings);
/// The one that the player holds, as the purchase service reports it, or else the one on offer.
[[nodiscard]] std::string GetCurrentSubscriptionId(const SettingsManager* settings,
                                                   const std::optional<std::string>& heldProductId);
/// What a first purchase of the current subscription grants; empty for nothing.
[[nodiscard]] std::string GetFirstTimeRewardId(const SettingsManager* settings,
                                               const std::optional<std::string>& heldProductId);
/// By a subscription's id or its base product's. False by default, but true without settings.
[[nodiscard]] bool IsSubscriptionCanSkipAds(const SettingsManager* settings, std::string_view productId);

}  // namespace qf::game
