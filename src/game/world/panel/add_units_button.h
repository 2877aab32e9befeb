#pragma once

#include "cranwork/runtime/event.h"
#include "game/world/generator_panel.h"

namespace qf {
class Animator;
class Slider;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Economy;
class IncrementGeneratorUnitPlayerEvent;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class FeedbackManager;
class FloatingTextService;
class I18N;
class MultiColorButton;
class MultiColorImage;
class PlayerPlayerSettingsManager;
class UIGeneratorPanelMultiplierAnimation;

/// Buys more units of a generator. It stands beside its `MultiColorButton`, and beckons while the purchase would be
/// made.
class UIGeneratorPanelAddUnitsButton final : public Component {
 public:
  void Describe(Fields& f) override;

  void Init(GeneratorPtr generator);
  /// Does nothing before `Init`.
  void UpdateInformations();

  [[nodiscard]] MultiColorButton& button() const;
  /// What a tap would buy: one unit or, with "max" on, all that can be paid for up to the next target.
  [[nodiscard]] int GetIncrementUnitCount() const;

 private:
  void OnEnabled() override { UpdateInformations(); }
  /// Greys the button while the purchase would be refused, and has it explain why.
  void ShowRefusal(cranwork::Refused refused);
  Routine Beckon();
  void AddUnits();
  void Explain(cranwork::Refusal refusal);
  void ShowRewards(const cranwork::IncrementGeneratorUnitPlayerEvent& event);

  Handle<Node> m_progressContainer;
  /// How far towards the next target the purchase would lead.
  Handle<Slider> m_incrementSlider;
  Handle<Text> m_addUnitsCostText;
  Handle<Text> m_addUnitsCountText;
  Handle<Node> m_bottomContainerTransform;
  Handle<MultiColorImage> m_multiColorImage;
  Handle<Animator> m_animator;
  /// The animator's state, and trigger, that beckons.
  std::string m_enabledAnimationClip;
  float m_enabledClipSleepTime = 0;
  /// Rewards wait until it has played.
  Handle<UIGeneratorPanelMultiplierAnimation> m_multiplierAnimation;

  GeneratorPtr m_generator;
  RoutineHandle m_beckoning;
  Injected<cranwork::Economy> m_economy{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<PlayerPlayerSettingsManager> m_playerSettings{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<I18N> m_i18n{this};
  Injected<FloatingTextService> m_floatingTextService{this};
  Injected<FeedbackManager> m_feedbackManager{this};
};

}  // namespace qf::game
