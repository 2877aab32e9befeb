#pragma once

#include <string>

#include "base/time.h"
#include "engine/scene/component.h"

namespace qf {
class Button;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Content;
class CurrencyManager;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class CurrencyService;
class FloatingTextService;
class I18N;
class IOfferwallManager;
class ScreenManager;
class SettingsManager;
class UIExplosionService;

/// The HUD's button that opens the offer wall, with the banner of a running sale. It shows from the stage that
/// "offerwall_stage" names, and at any stage of a live event, while "offerwall_enabled" is on.
class OfferwallButton final : public Component {
 public:
  static constexpr const char* m_offerwallEnabledSetting = "offerwall_enabled";
  static constexpr const char* m_offerwallStageSettings = "offerwall_stage";
  static constexpr const char* SALE_BONUS_KEY = "screen.offerwall.sale_bonus";

  void Describe(Fields& f) override;

 private:
  void OnStart() override;
  void OnFrame() override;
  void OnClick();

  std::string m_soundEvent;
  /// The word over the button, whose place the sale's badge takes while a sale runs.
  Handle<Node> m_title;
  Handle<Node> m_saleContainer;
  /// What widens the button's slot of the dock to the width of the sale's badge while the badge shows.
  Handle<Node> m_saleRoom;
  Handle<Text> m_saleRemainingTime;
  Handle<Text> m_saleMultiplier;
  Handle<Button> m_button;
  int m_offerwallStage = 1;
  Millis m_previousSaleTimeRemaining = -1;
  Millis m_currentSaleTimeRemaining = 0;
  Injected<IOfferwallManager> m_offerwallManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<FloatingTextService> m_floatingText{this};
  Injected<I18N> m_i18n{this};
  Injected<ScreenManager> m_screens{this};
};

/// The HUD's claim of what the offer wall has paid: it shows the pending amount while there is one, asks the wall
/// every "offerwall_request_time" seconds, and pays the pending amount out after a reward dialog.
class OfferwallCurrencyReward final : public Component {
 public:
  static constexpr float m_checkRewardsDefaultDelaySeconds = 60;
  static constexpr const char* m_offerwallRequestTime = "offerwall_request_time";

  void Describe(Fields& f) override;

 private:
  void OnCreated() override;
  Routine CheckPeriodically();
  void ShowAmount(int amount);
  void OnClick();
  void Accept();

  Handle<Text> m_title;
  Handle<Text> m_amount;
  /// What shows and hides with the amount; the component's own node keeps asking meanwhile.
  Handle<Node> m_widget;
  std::string m_clickSound;
  std::string m_currencyId;
  float m_checkCurrencyDelay = m_checkRewardsDefaultDelaySeconds;
  Injected<IOfferwallManager> m_offerwallManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<I18N> m_i18n{this};
  Injected<ScreenManager> m_screens{this};
  Injected<UIExplosionService> m_explosions{this};
};

}  // namespace qf::game
