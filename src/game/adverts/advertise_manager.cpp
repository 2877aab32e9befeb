/*
 * Shows rewarded adverts through the network's service and pays out for them. One request is held
 * at a time: its content, placement and callbacks are kept in members, and m_requestOpen says
 * whether it still awaits an outcome. The first reward or failure closes it, and later ones pay or
 * report nothing. A subscriber can be paid without an advert through the skip path. The advert and
 * attribution services are optional, and Init must run before adverts can be shown, as it hands
 * the network its callbacks.
 */
#include "game/adverts/advertise_manager.h"

#include <algorithm>

#include "base/log.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/signal_bus.h"
#include "game/services/audio_manager.h"
#include "game/services/device_prefs.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/services/named_settings.h"
#include "game/services/settings_manager.h"
#include "game/world/vip_collector.h"

namespace qf::game {

void AdvertiseManager::Init() {
  // Only the first call has an effect, so the callbacks are not registered twice.
  if (std::exchange(m_initialized, true)) return;
  // A negative stored count is treated as zero.
  m_amountAdsViewed = std::max(app().preferences().GetInt(kAmountAdsViewedKey, 0), 0);
  m_adAmountForCustomAdsEvent = m_settingsReader->Get(kCustomAdEventAdAmountKey, 10);

  const std::string& deviceId = app().device().id();
  if (m_attribution) m_attribution->SetCustomUserId(deviceId);
  if (!m_adverts) return LogWarning("[AdvertiseManager] There is no advert network.");
  m_adverts->Init(
      m_settingsReader->Get(kAdvertsAppKey, std::string()), deviceId,
      {.initialized = m_lifetime.Guard([this] { OnSDKInitialized(); }),
       .impression = m_lifetime.Guard([this](double revenue) { OnImpressionSucceeded(revenue); }),
       .opened = m_lifetime.Guard([this] { OnRewardVideoOpened(); }),
       .closed = m_lifetime.Guard([this] { OnRewardVideoClosed(); }),
       .rewarded =
           m_lifetime.Guard([this](const vendors::AdvertPlacement& placement) { OnRewardVideoRewarded(placement); }),
       .showFailed = m_lifetime.Guard([this](const vendors::AdvertError& error) { OnRewardVideoFailed(error); })});
}

void AdvertiseManager::Dispose() {
  // Ended first, so that the network's guarded callbacks stop before the sound is put right. The
  // sound is unmuted only if this class muted it, as when an advert is still open.
  m_lifetime.End();
  if (std::exchange(m_muted, false)) m_audioManager->UnmuteApplicationSound();
}

bool AdvertiseManager::CanSkipAds() const {
  if (!m_subscription) return false;
  const std::string id = GetCurrentSubscriptionId(m_settingsReader.get(), m_subscription->HeldProductId());
  // The setting is named after the game's id of the subscription, not the shop's.
  return m_subscription->IsSubscribed(id).value_or(false) &&
         IsSubscriptionCanSkipAds(m_settingsReader.get(), m_subscription->BaseProductId(id));
}

bool AdvertiseManager::ForcedToFail() const { return m_devicePrefs->GetBool(kForceAdsToFailKey); }

bool AdvertiseManager::IsAdReady() const {
  return !ForcedToFail() && m_adverts && m_adverts->IsRewardedVideoAvailable();
}

float AdvertiseManager::GetLoadAdsTimeout() const { return m_settingsReader->Get(kLoadAdsWaitingTimeKey, 10.0f); }

void AdvertiseManager::ShowAd(const cranwork::Content& content, const std::string& placementId, OnSuccess onAdSuccess,
                              OnFailure onAdFailed) {
  // Kept as a pointer and read again when the reward arrives, so the content must outlive the
  // request.
  m_content = &content;
  m_placementId = placementId;
  m_onAdSuccess = std::move(onAdSuccess);
  m_onAdFailed = std::move(onAdFailed);
  // Must be set before either path below, because OnRewardVideoFailed tells the caller nothing
  // unless a request is open. A new call replaces the callbacks of an earlier one.
  m_requestOpen = true;
  if (ForcedToFail() || !m_adverts) return OnRewardVideoFailed({kForcedError, m_i18n->Get(kNoAdsKey)});
  m_adverts->ShowRewardedVideo(placementId);
}

void AdvertiseManager::SubscriptionSkipVideoReward(const cranwork::Content& content, const std::string& placementId,
                                                   OnSuccess onAdSuccess) {
  m_content = &content;
  m_placementId = placementId;
  m_onAdSuccess = std::move(onAdSuccess);
  // Paid here, so an advert still on its way pays nothing.
  m_requestOpen = false;
  // The reward is the same amount that a watched advert would pay, but the count of viewed adverts
  // does not go up.
  if (m_onAdSuccess) m_onAdSuccess(CurrentAmount());
  if (placementId.empty()) {
    return LogError("[AdvertiseManager].[SubscriptionSkipVideoReward]:{0} is empty or null.", placementId);
  }
  // Without a network, the placement's info is built from its name alone.
  app().signalBus().Fire(RewardVideoSkipSignal{
      placementId, m_adverts ? m_adverts->GetPlacementInfo(placementId) : vendors::AdvertPlacement{placementId},
      HasWatchedSpecificAdAmount()});
}

int AdvertiseManager::GetAmountByPlacement(const cranwork::Content& content, const std::string& placementId) const {
  // The most specific setting wins. For content "farm" and placement "shop" it is
  // "farm_shop_reward_amount", then, outside the main game, "event_shop_reward_amount", and at
  // last 1. As -1 stands for a missing setting, a configured 0 is a valid amount.
  const int own = m_settingsReader->Get(content.contentData().id() + "_" + placementId + "_reward_amount", -1);
  if (own != -1) return own;
  if (!IsMainGame(&content)) {
    const int events = m_settingsReader->Get("event_" + placementId + "_reward_amount", -1);
    if (events != -1) return events;
  }
  LogWarning("{0} Could not found amount for the placement {1}", "{GetAmountByPlacement}", placementId);
  return 1;
}

int AdvertiseManager::CurrentAmount() const { return m_content ? GetAmountByPlacement(*m_content, m_placementId) : 1; }

void AdvertiseManager::OnSDKInitialized() { LogInfo("[AdvertiseManager] {OnSDKInitialized} Advertise initialized"); }

void AdvertiseManager::OnImpressionSucceeded(double revenue) {
  if (m_attribution) m_attribution->AdRevenue("IronSource", "USD", revenue);
  LogInfo("[AdvertiseManager] {OnImpressionSucceeded} Sending Singular Ads data");
}

void AdvertiseManager::OnRewardVideoOpened() {
  // The flag pairs each mute with one unmute, even if the network reports an opening or a closing
  // twice.
  if (!std::exchange(m_muted, true)) m_audioManager->MuteApplicationSound();
  app().signalBus().Fire(RewardVideoOpenedSignal{m_placementId});
}

void AdvertiseManager::OnRewardVideoClosed() {
  LogInfo("[RewardedVideoAdClosedEvent] reward video closed");
  // The request is left open here, so a reward reported after the closing is still paid.
  if (std::exchange(m_muted, false)) m_audioManager->UnmuteApplicationSound();
}

void AdvertiseManager::OnRewardVideoRewarded(const vendors::AdvertPlacement& placement) {
  // Closed before the callback runs, so a second report cannot pay again, and a callback that asks
  // for another advert keeps its new request open.
  if (!std::exchange(m_requestOpen, false)) {
    return LogWarning("[AdvertiseManager] A reward for {0} came when none was due; it pays nothing.", placement.name);
  }
  if (m_onAdSuccess) m_onAdSuccess(CurrentAmount());
  app().preferences().SetInt(kAmountAdsViewedKey, ++m_amountAdsViewed);
  app().signalBus().Fire(RewardVideoSuccessSignal{m_placementId, placement, HasWatchedSpecificAdAmount()});
}

void AdvertiseManager::OnRewardVideoFailed(const vendors::AdvertError& error) {
  // The network's trouble, not ours.
  LogWarning("{0}: Ad Failed, Reason = {1}; error code = {2}", "[AdvertiseManager.OnRewardVideoFailed]",
             error.description, error.code);
  // A failure that comes after the reward, or after a skip, is only logged.
  if (!std::exchange(m_requestOpen, false)) return;
  if (m_onAdFailed) m_onAdFailed(error.code);
  app().signalBus().Fire(RewardVideoFailedSignal{m_placementId, error});
}

}  // namespace qf::game
