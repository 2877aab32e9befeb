#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "engine/scene/component.h"

namespace qf {
class Button;
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Content;
class ILoaderService;
class TimedBoost;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class FloatingTextService;
class I18N;
class IAdvertiseManager;
class SettingsManager;

/// The HUD's button that offers a timed boost for an advert, and counts a running boost down.
class BoostButtonView final : public Component {
 public:
  static constexpr const char* BOOST_AD_STAGE_KEY = "doubler_video_ad_stage";
  static constexpr const char* BOOST_BUTTON_BLOCKED_FLOATING_TEXT_FORMAT_KEY = "floating_text.locked_hud.boost_ad";
  // The tints of the background and of the icon while it is locked.
  static constexpr Color GRAY{0.62745f, 0, 1, 1};
  static constexpr Color DESATURATE{0.66667f, 0.66667f, 1, 1};

  void Describe(Fields& f) override;

  [[nodiscard]] Button& BoostAdButton() const;
  /// Whether the player has reached the stage that unlocks it.
  [[nodiscard]] bool IsBoostButtonActive() const { return m_isBoostButtonActive; }

 private:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  void FindBoosts();
  void OnClick();
  [[nodiscard]] int firstStage() const;

  std::string m_defaultBoostId;
  std::string m_vipBoostId;
  bool m_desaturateTvOffIcon = true;
  Handle<Image> m_boostButtonIcon;
  Handle<Image> m_boostButtonContainer;
  Handle<Image> m_adsNotificationImage;
  Handle<Text> m_adsRemainingTime;
  /// A click plays the second, or else the first.
  std::vector<std::string> m_soundEvent;

  bool m_isBoostButtonActive = false;
  std::shared_ptr<cranwork::TimedBoost> m_defaultTimedBoost;
  std::shared_ptr<cranwork::TimedBoost> m_vipTimedBoost;
  Millis m_previousBoostTimeRemaining = 0;
  Injected<cranwork::Content> m_content{this};
  Injected<cranwork::ILoaderService> m_loaderService{this};
  Injected<IAdvertiseManager> m_advertiseManager{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<FloatingTextService> m_floatingText{this};
  Injected<I18N> m_i18N{this};
  Injected<AssetService> m_assetService{this};
};

}  // namespace qf::game
