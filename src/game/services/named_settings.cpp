/*
 * Reads remote settings under fixed or composed keys, each with an answer ready for when there is
 * no manager. `Read` handles the null manager for the plain getters. The subscription getters
 * build on one another: the reward's key needs the current subscription, which falls back to the
 * one on offer.
 */
#include "game/services/named_settings.h"

#include "game/services/settings_manager.h"

namespace qf::game {
namespace {

template <class T>
T Read(const SettingsManager* settings, std::string_view key, T fallback) {
  return settings ? settings->Get(key, fallback) : fallback;
}

}  // namespace

std::string GetExperimentVariant(const SettingsManager* settings) {
  // `std::string` is named because the fallback would otherwise make `T` a `const char*`.
  return Read<std::string>(settings, FIREBASE_CONTENT_AB_GROUP_KEY, FIREBASE_CONTENT_AB_GROUP_DEFAULT_VALUE);
}

int GetMinStageToShowEvent(const SettingsManager* settings) { return Read(settings, "min_stage_to_show_event", 5); }

int GetMinStageToShowGachaReroll(const SettingsManager* settings) {
  return Read(settings, "min_stage_to_show_gacha_reroll", 8);
}

int GetSubscriptionDiscountAmount(const SettingsManager* settings) {
  return Read(settings, "store_subscription_discount", 0);
}

std::string GetCurrentOfferSubscriptionId(const SettingsManager* settings) {
  return Read<std::string>(settings, "subscription_product_id", "hc_subscription_1999");
}

std::string GetCurrentSubscriptionId(const SettingsManager* settings, const std::optional<std::string>& heldProductId) {
  // A held product counts only together with settings.
  return settings && heldProductId ? *heldProductId : GetCurrentOfferSubscriptionId(settings);
}

std::string GetFirstTimeRewardId(const SettingsManager* settings, const std::optional<std::string>& heldProductId) {
  // With nothing held and the default offer, the key is "first_time_hc_subscription_1999_reward".
  const std::string key = Format("first_time_{0}_reward", GetCurrentSubscriptionId(settings, heldProductId));
  return Read<std::string>(settings, key, "");
}

bool IsSubscriptionCanSkipAds(const SettingsManager* settings, std::string_view productId) {
  return !settings || settings->Get(Format("subscription_{0}_ad_skips", productId), false);
}

}  // namespace qf::game
