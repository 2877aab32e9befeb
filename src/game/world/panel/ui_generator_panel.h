#pragma once

#include "cranwork/runtime/event.h"
#include "game/world/generator_panel.h"

namespace qf {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace qf

namespace qf::game {

class AnalyticsExtensions;
class AssetService;
class AudioManager;
class FloatingTextService;
class I18N;
class MultiColorButton;
class MultiColorImage;
class UIGeneratorPanelAddUnitsButton;
class UIGeneratorPanelIcon;
class UIGeneratorPanelMultiplierAnimation;
class UIGeneratorPanelUnitsSlider;

inline constexpr const char* NOT_ENOUGH_IDLE_CURRENCY_KEY = "floating_text.not_enough_idle_currency";

/// The controls of one building: the template "world/generator_controls". It has the unlock button itself, and starts
/// the other parts. All of them ask the generator, and redraw from the events that come back.
class UIGeneratorPanel final : public Component {
 public:
  void Describe(Fields& f) override;

  /// None for a generator that the stage does not have.
  [[nodiscard]] const GeneratorPtr& Generator() const { return m_generator; }

  // For tutorials.
  [[nodiscard]] MultiColorButton& BuyMultiColorButton() const;
  [[nodiscard]] Button& CollectButton() const;
  [[nodiscard]] Button& AddUnitsButton() const;
  [[nodiscard]] Node& UnlockActivityTransform() const { return *m_unlockActivityTransform; }
  /// The strip of controls that shows: the unlock button, or the bar below a bought building; none before either.
  [[nodiscard]] const Node* ShownStrip() const;

 private:
  void OnCreated() override;
  void OnStart() override;
  void OnDisabled() override;
  void ShowIcons();
  void Subscribe();
  void ShowUnlockArea(bool show);
  void UpdateBuyButton();
  void Unlock();
  /// Why the buy button is grey: the locked sound, and the price while glow is short.
  void ExplainLocked(cranwork::Refusal refusal);

  // Two for the payout's currency, and two for the price's.
  Handle<Image> m_buyUnitsIcon;
  Handle<Image> m_currencyAnimationIcon;
  Handle<Image> m_currencyBuyGeneratorIcon;
  Handle<Image> m_currencyGeneratorIcon;
  Handle<Image> m_generatorIcon;
  Handle<MultiColorButton> m_buyMultiColorButton;
  Handle<MultiColorImage> m_multiColorImage;
  Handle<Node> m_unlockContainerTransform;
  Handle<CanvasGroup> m_unlockCanvasGroup;
  Handle<Node> m_unlockActivityTransform;
  Handle<Text> m_buyCostText;
  Handle<Node> m_availableContainer;
  Handle<Node> m_notInStageContainer;
  Handle<CanvasGroup> m_bottomContainerCanvasGroup;
  Handle<UIGeneratorPanelAddUnitsButton> m_uiGeneratorPanelAddUnitsButton;
  Handle<UIGeneratorPanelUnitsSlider> m_uiGeneratorPanelUnitsSlider;
  Handle<UIGeneratorPanelIcon> m_uiGeneratorPanelIcon;
  Handle<UIGeneratorPanelMultiplierAnimation> m_uiGeneratorPanelMultiplierAnimation;
  std::string m_payoutSound;
  std::string m_buySound;

  GeneratorPtr m_generator;
  CardPtr m_upgradeableCurrency;
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<I18N> m_i18n{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<cranwork::Content> m_content{this};
  Injected<AnalyticsExtensions> m_analytics{this};
};

}  // namespace qf::game
