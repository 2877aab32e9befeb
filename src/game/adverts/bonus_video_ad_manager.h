#pragma once

#include <string>

#include "base/time.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace qf::cranwork {
class Content;
class ITimerService;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class ContentResourcesManager;
class CurrencyService;
class IAdvertiseManager;
struct OnOrvikTimeSkipRemoveSignal;
class PointerHandler;
class PrefsManager;
class ScreenManager;
class SettingsManager;
class UIExplosionService;
class UIGenericButton;
class WorldGenerator;

/// The bonus advert of the town: after a cooldown a character in the town (or, for a content that names none, a
/// balloon of the interface) offers acorns for an advert. The cooldown's start is in the save, and an advert's grant
/// is written at once with the next cooldown, so that a kill neither loses it nor offers it again.
class BonusVideoAdManager final : public Component {
 public:
  enum class SceneHierarchy { None, World, Canvas };

  static constexpr const char* kStageKey = "bonus_video_ad_stage";
  static constexpr const char* kEnabledKey = "bonus_video_ad_enabled";
  static constexpr const char* kCurrentTimeKey = "bonus_video_ad_current_time";
  static constexpr const char* kCooldownKey = "bonus_video_ad_cooldown";

  void Describe(Fields& f) override;

  /// Seconds: the content's setting, else 60.
  [[nodiscard]] int GetTimeIntervalInSeconds() const;
  [[nodiscard]] Millis GetTimeIntervalInMilliseconds() const { return Millis{GetTimeIntervalInSeconds()} * 1000; }
  [[nodiscard]] bool IsInCooldown() const { return m_cooldown; }
  [[nodiscard]] Millis TimeToCountFrom() const;

  void ShowBonusVideoAdScreen();
  void ShowBonusVideoAdButton(SceneHierarchy hierarchy);
  void HideBonusVideoAdButton(SceneHierarchy hierarchy);
  void GiveReward(int amount);

 private:
  void OnCreated() override;
  void OnStart() override;
  void OnEnabled() override;
  void OnDisabled() override { m_whileEnabled.End(); }
  void OnFrame() override;

  void SetTimeToCountFrom(Millis time, bool withPay = false);
  void EvaluateState();
  void OnWatchAd();
  void OnSubscriptionSkipAds();
  void OnAdSuccess(int amount);
  void OnAdFailure(int errorCode, int amount);
  void GoToNextAd(bool withPay = false);
  void OnTimeSkipSpent(const OnOrvikTimeSkipRemoveSignal& spent);

  TemplateRef m_balloonUIButtonTemplate;
  Handle<Node> m_balloonLayoutGroup;
  Handle<WorldGenerator> m_worldGenerator;

  Handle<UIGenericButton> m_bonusVideoAdButton;
  Handle<PointerHandler> m_bonusVideoAdPointer;
  std::string m_buttonResource;
  SceneHierarchy m_sceneHierarchy = SceneHierarchy::None;
  std::string m_timeToCountFromKey;
  Millis m_currentDuration = 0;
  bool m_cooldown = false;

  std::string m_unableToWatchTitleKey = "screen.generic.unable_to_watch_ad_title";
  std::string m_failedToWatchDescKey = "screen.generic.failed_to_watch_ad_description";
  std::string m_noInternetConnectionTitleKey = "screen.generic.no_internet_connection_title";
  std::string m_noInternetConnectionDescKey = "screen.generic.no_internet_connection_description";

  Injected<SettingsManager> m_settingsReader{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::ITimerService> m_timerService{this};
  Injected<IAdvertiseManager> m_advertiseManager{this};
  Injected<UIExplosionService> m_explosions{this};
  Injected<ScreenManager> m_screens{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<AssetService> m_assetService{this};
  Injected<ContentResourcesManager> m_contentResources{this};
  Lifetime m_whileEnabled;
};

}  // namespace qf::game
