/*
 * Runs a repeating offer of soft currency for a rewarded advert. A stored start time plus a
 * cooldown decides when the button appears, on the canvas or in the world; a tap opens a screen
 * whose answer leads to an advert, a subscriber's skip or a refusal. A reward or a refusal ends in
 * GoToNextAd, which hides the button and restarts the cooldown, while a lost connection leaves the
 * offer up. OnStart builds the save key that the later steps read and write, and OnFrame polls
 * only while m_cooldown is set.
 */
#include "game/adverts/bonus_video_ad_manager.h"

#include "base/log.h"
#include "base/numeric.h"
#include "cranwork/economy/currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/adverts/bonus_video_ad_screen.h"
#include "game/model/content_resources.h"
#include "game/model/time_skip.h"
#include "game/services/adverts.h"
#include "game/services/analytics/signals.h"
#include "game/services/asset_service.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_manager.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/buttons.h"
#include "game/world/layout/world_generator.h"

namespace qf::game {
namespace {

constexpr Vec2 kBalloonIconOffset{42, 22};
constexpr Color kBalloonIconColor{1, 0.92156863f, 0.015686275f, 1};

}  // namespace

void BonusVideoAdManager::Describe(Fields& f) {
  f("m_balloonUIButtonTemplate", m_balloonUIButtonTemplate);
  f("m_balloonLayoutGroup", m_balloonLayoutGroup);
  f("m_worldGenerator", m_worldGenerator);
}

// Main game contents each have their own setting, while events share one: the id "town" reads
// "town_bonus_video_ad_cooldown", an event reads "event_bonus_video_ad_cooldown".
int BonusVideoAdManager::GetTimeIntervalInSeconds() const {
  const std::string key = IsMainGame(m_content.get()) ? m_content->contentData().id() + "_" + kCooldownKey
                                                      : std::string("event_") + kCooldownKey;
  // -1 marks a missing setting, so a stored -1 also ends in the default of 60. Zero is returned as
  // it stands and makes the offer due at once.
  const int seconds = m_settingsReader->Get(key, -1);
  if (seconds != -1) return seconds;
  LogWarning("GetTimeIntervalInSeconds Could not found time interval for the content {0}",
             m_content->contentData().id());
  return 60;
}

Millis BonusVideoAdManager::TimeToCountFrom() const {
  try {
    return m_prefsManager->Get<Millis>(m_timeToCountFromKey, 0);
  } catch (const ParseError&) {
    // A damaged start counts as long ago: the offer shows.
    return 0;
  }
}

void BonusVideoAdManager::SetTimeToCountFrom(Millis time, bool withPay) {
  m_prefsManager->Set(m_timeToCountFromKey, time, withPay);
}

void BonusVideoAdManager::OnCreated() {
  const auto* resources = m_contentResources->GetContentResources(m_content->contentData().id());
  // Without resources, or with an empty name in them, the balloon on the canvas is used.
  m_buttonResource = resources ? resources->_bonusAdButtonResource : "";
  m_sceneHierarchy = m_buttonResource.empty() ? SceneHierarchy::Canvas : SceneHierarchy::World;
}

void BonusVideoAdManager::OnStart() {
  m_currentDuration = SaturatingMultiply(Millis{GetTimeIntervalInSeconds()}, 1000);
  // Main game contents share one start time, and an event keeps its own under its id.
  m_timeToCountFromKey = IsMainGame(m_content.get()) ? std::string(kCurrentTimeKey)
                                                     : m_content->contentData().id() + "_" + kCurrentTimeKey;
  // With no start in the save, the count begins now, so a new player waits a full cooldown before
  // the first offer.
  if (!m_prefsManager->Has(m_timeToCountFromKey)) {
    SetTimeToCountFrom(m_timerService->timestamp());
    m_cooldown = true;
    return;
  }
  EvaluateState();
}

void BonusVideoAdManager::OnEnabled() {
  m_whileEnabled += app().signalBus().Subscribe<OnOrvikTimeSkipRemoveSignal>(
      [this](const OnOrvikTimeSkipRemoveSignal& spent) { OnTimeSkipSpent(spent); });
}

void BonusVideoAdManager::OnFrame() {
  if (m_cooldown) EvaluateState();
}

void BonusVideoAdManager::EvaluateState() {
  m_cooldown = true;
  // With a start of 100,000 and a duration of 60,000, the offer is due from 160,000 on. A start
  // later than now gives a negative difference and keeps the cooldown running.
  if (m_timerService->timestamp() - TimeToCountFrom() < m_currentDuration) return;
  m_cooldown = false;
  ShowBonusVideoAdButton(m_sceneHierarchy);
}

void BonusVideoAdManager::ShowBonusVideoAdButton(SceneHierarchy hierarchy) {
  if (!m_settingsReader->Get(kEnabledKey, true)) return;
  // The stage index counts from 0 and the setting from 1, so the default of 3 lets index 2
  // through. Events skip this gate.
  if (IsMainGame(m_content.get()) && m_content->currentStageIndex() + 1 < m_settingsReader->Get(kStageKey, 3)) return;
  switch (hierarchy) {
    case SceneHierarchy::None: return;
    case SceneHierarchy::Canvas:
      // The button is made at the first show and kept; later shows only switch it on again.
      if (!m_bonusVideoAdButton) {
        if (!m_balloonUIButtonTemplate || !m_balloonLayoutGroup) return LogError("[BonusVideoAdManager] No balloon.");
        auto* button = m_balloonUIButtonTemplate->Instantiate(*m_balloonLayoutGroup).FindInChildren<UIGenericButton>();
        if (!button) return LogError("[BonusVideoAdManager] The balloon has no UIGenericButton.");
        m_bonusVideoAdButton = *button;
        m_bonusVideoAdButton->SetIcon(m_assetService->GetUiIcon("play"), kBalloonIconOffset, kBalloonIconColor);
        m_bonusVideoAdButton->SetOnClickCallback(lifetime().Guard([this] { ShowBonusVideoAdScreen(); }));
      }
      m_bonusVideoAdButton->node().SetActive(true);
      return;
    case SceneHierarchy::World:
      if (!m_bonusVideoAdPointer) {
        const TemplateRef character = m_assetService->GetVideoAdsCharacters(m_buttonResource);
        if (!character || !m_worldGenerator) return;
        Node& view = character->Instantiate(m_worldGenerator->node());
        auto* pointer = view.FindInChildren<PointerHandler>(Search::All);
        if (!pointer) return LogError("[BonusVideoAdManager] {0} has nothing to tap.", m_buttonResource);
        m_bonusVideoAdPointer = *pointer;
        m_bonusVideoAdPointer->SetOnClickCallback(lifetime().Guard([this] { ShowBonusVideoAdScreen(); }));
        m_worldGenerator->BottomMap().SetBonusVideoAd(&view);
      }
      // The pointer's parent is switched, not the pointer's own node. HideBonusVideoAdButton
      // switches the same node, so the two must change together.
      if (Node* parent = m_bonusVideoAdPointer->node().parent()) parent->SetActive(true);
      return;
  }
}

void BonusVideoAdManager::HideBonusVideoAdButton(SceneHierarchy hierarchy) {
  if (hierarchy == SceneHierarchy::Canvas && m_bonusVideoAdButton) m_bonusVideoAdButton->node().SetActive(false);
  if (hierarchy == SceneHierarchy::World && m_bonusVideoAdPointer) {
    if (Node* parent = m_bonusVideoAdPointer->node().parent()) parent->SetActive(false);
  }
}

void BonusVideoAdManager::ShowBonusVideoAdScreen() {
  if (!m_advertiseManager) return;
  const int amount = m_advertiseManager->GetAmountByPlacement(*m_content, IAdvertiseManager::kBonusPlacement);
  // Taken once, when the screen opens: a subscription that changes while it is open does not
  // change what the watch button does.
  const bool skips = m_advertiseManager->CanSkipAds();
  m_screens->Open<BonusVideoAdScreen>(
      {.amount = amount,
       .dontWatchCallback = lifetime().Guard([this] { GoToNextAd(); }),
       .watchCallback = lifetime().Guard([this, skips] { skips ? OnSubscriptionSkipAds() : OnWatchAd(); })});
}

void BonusVideoAdManager::OnWatchAd() {
  m_advertiseManager->ShowAd(
      *m_content, IAdvertiseManager::kBonusPlacement, lifetime().Guard([this](int amount) { OnAdSuccess(amount); }),
      lifetime().Guard([this](int errorCode) {
        // The failure callback brings only a code, so the amount that the dialog may still pay is
        // looked up here.
        OnAdFailure(errorCode,
                    m_advertiseManager->GetAmountByPlacement(*m_content, IAdvertiseManager::kBonusPlacement));
      }));
}

void BonusVideoAdManager::OnSubscriptionSkipAds() {
  m_advertiseManager->SubscriptionSkipVideoReward(*m_content, IAdvertiseManager::kBonusPlacement,
                                                  lifetime().Guard([this](int amount) { OnAdSuccess(amount); }));
}

// Reached from a watched advert, a subscriber's skip and the confirm of the failure dialog. The
// grant must come first, so that the write that follows includes it.
void BonusVideoAdManager::OnAdSuccess(int amount) {
  GiveReward(amount);
  // Written at once with the grant: a kill keeps both, and the offer is not made again.
  GoToNextAd(true);
}

// A lost connection neither pays nor restarts the cooldown. After other errors, confirming pays
// the full amount as if the advert had been watched, and cancelling only starts the next cooldown.
void BonusVideoAdManager::OnAdFailure(int errorCode, int amount) {
  if (errorCode == IAdvertiseManager::kNoInternetError) {
    // The offer stays.
    m_screens->Open<GenericScreen>(
        {.title = m_noInternetConnectionTitleKey, .description = m_noInternetConnectionDescKey});
    return;
  }
  // Once: the dialog hides itself after its answer.
  m_screens->Open<GenericScreen>({.title = m_unableToWatchTitleKey,
                                  .description = m_failedToWatchDescKey,
                                  .onConfirm = lifetime().Guard([this, amount] { OnAdSuccess(amount); }),
                                  .onCancel = lifetime().Guard([this] { GoToNextAd(); })});
}

void BonusVideoAdManager::GoToNextAd(bool withPay) {
  HideBonusVideoAdButton(m_sceneHierarchy);
  // Counted from the answer, so the time that an offer stood open does not shorten the next wait.
  SetTimeToCountFrom(m_timerService->timestamp(), withPay);
  m_cooldown = true;
}

void BonusVideoAdManager::GiveReward(int amount) {
  const auto soft = m_currencyService->SoftCurrency();
  // Nothing is paid or reported here, yet OnAdSuccess still starts the next cooldown.
  if (!soft || amount <= 0) return;
  soft->Add(amount);
  const std::string& id = soft->currencyData().id();
  app().signalBus().Fire(
      OnAnalyticsSourceSignal{{id, static_cast<float>(amount), AnalyticsItemType::Advertise,
                               IsMainGame(m_content.get()) ? "bonus_video_ad" : "event_bonus_video_ad"}});
  const Camera* camera = app().renderer().mainCamera();
  // The coins burst from where the world's origin appears on the screen or, without a main camera,
  // from the middle of the screen.
  const Vec2 origin = camera ? camera->WorldToScreen({0, 0}) : app().renderer().screenSize() * 0.5f;
  m_explosions->DoCurrencyExplosion(id, origin, amount);
}

// Moves the stored start back instead of shortening the duration, so the skip is kept in the save.
// Two skips of 3,600 seconds move it by 3,600 * 1000 * 2 = 7,200,000 milliseconds, and the
// saturating products stop at the limit instead of wrapping. While the cooldown runs, the next
// frame's check sees the new start.
void BonusVideoAdManager::OnTimeSkipSpent(const OnOrvikTimeSkipRemoveSignal& spent) {
  const Millis skipped = SaturatingMultiply(SaturatingMultiply(Millis{spent.currency.timeSkipData()._timeToSkip}, 1000),
                                            Millis{spent.amount});
  SetTimeToCountFrom(TimeToCountFrom() - skipped);
}

}  // namespace qf::game
