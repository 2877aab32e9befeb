#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/world/hero_moment_manager.h"

namespace qf {
class Animator;
class Particles;
}  // namespace qf

namespace qf::cranwork {
struct CharacterData;
class GeneratorEntity;
class IEventManager;
class IStaticDataManager;
struct ModifierData;
}  // namespace qf::cranwork

namespace qf::game {

class CharacterView;
class GeneratorAutomate;
class GeneratorPanel;
class I18NText;
class PardelCamera;
class PrefsManager;
class UIMenuButtons;

/// What a modifier gains by reaching a level: its amount there over the amount before. An index that it does not
/// have is logged and clamped.
[[nodiscard]] double GetModifierMultiplier(const cranwork::ModifierData& modifier, int index);

/// The title over a celebrating building. Its animator calls "PlayShineParticle" and "UpdateAutomate".
class GeneratorCanvasHeroMoment final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetTitle(std::string_view key);
  void Play(std::string_view trigger, float speed);
  void SetButtonToBeShown(GeneratorAutomate* automate);

 private:
  void OnCreated() override;

  Handle<Animator> m_animator;
  Handle<I18NText> m_titleText;
  Handle<Particles> m_backgroundShineParticle;
  Handle<Particles> m_textShineParticle;

  Handle<GeneratorAutomate> m_automate;
};

/// Decides when its building celebrates, and carries out the steps that the building's animation calls for.
/// The animator beside it has a state for each of the three triggers, and the celebration ends when that is left.
class GeneratorHeroMomentAnimationController final : public Component {
 public:
  static constexpr const char* kUnlockTrigger = "play_unlock_generator_hero_moment";
  static constexpr const char* kUpgradeTrigger = "play_upgrade_generator_hero_moment";
  static constexpr const char* kUpgradeCharacterTrigger = "play_upgrade_character_generator_hero_moment";

  void Describe(Fields& f) override;

  /// None when its generator is not in the stage.
  [[nodiscard]] std::shared_ptr<cranwork::GeneratorEntity> Entity() const;
  [[nodiscard]] bool IsActiveInStage() const { return Entity() != nullptr; }

  void CurrencyObtained(const cranwork::UpgradeableCurrency& card);
  /// The manager's call. The animation starts when the camera has arrived.
  void Play(HeroMomentDef moment);
  void HideAutomateButton();
  void UpdateAutomateButton();

 private:
  using Modifiers = std::vector<const cranwork::ModifierData*>;

  void OnCreated() override;
  void BindSteps();

  void OnFirstPurchase();
  void OnCardUpgraded(const cranwork::UpgradeableCurrency& card);
  void ShowHeroMoment(const cranwork::UpgradeableCurrency& card, const cranwork::ModifierData& modifier,
                      const char* trigger, bool forced);
  [[nodiscard]] Modifiers ModifiersForMe(const cranwork::UpgradeableCurrency& card) const;
  [[nodiscard]] bool IsOwnCard(const cranwork::UpgradeableCurrency& card) const;
  /// Empty when the card is nobody's.
  [[nodiscard]] std::string CharacterOf(const cranwork::UpgradeableCurrency& card) const;
  [[nodiscard]] std::vector<CharacterView*> FiguresOf(std::string_view characterId) const;

  void MoveCamera();
  void ShowOverlay();
  void PlayMultiplierBonus();
  void ShowTitle(std::string_view trigger, std::string_view key);
  void HideTitle(std::string_view trigger);
  void ResetLayers();

  [[nodiscard]] GeneratorCanvasHeroMoment& titleCanvas() const;
  [[nodiscard]] GeneratorAutomate* automate() const;
  [[nodiscard]] float speed() const;

  Handle<GeneratorPanel> m_generatorPanel;
  Handle<Animator> m_animator;

  Injected<GeneratorHeroMomentManager> m_heroMomentManager{this};
  Injected<FeedbackManager> m_feedbackManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<PrefsManager> m_prefsManager{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<UIMenuButtons> m_menuButtons{this};
  Injected<PardelCamera> m_pardelCamera{this};

  Handle<Node> m_switchLayerRoot;
  HeroMomentDef m_current;
};

}  // namespace qf::game
