#pragma once

#include <string>
#include <vector>

#include "game/world/generator_panel.h"

namespace qf {
class Animator;
class Image;
class Particles;
class Text;
}  // namespace qf

namespace qf::cranwork {
struct GeneratorUnitTargetHitEvent;
}

namespace qf::game {

class AssetService;
class AudioManager;
class FeedbackManager;

/// The "x2" that bursts from a building, one at a time. Its node has the animator, and is on only while one plays.
class UIGeneratorPanelMultiplierAnimation final : public Component {
 public:
  void Describe(Fields& f) override;

  /// From then on it announces each unit target that the generator reaches.
  void Init(const GeneratorPtr& generator);

  void EnqueueAnimation(std::string modifierCategoryId, double multiplier);
  void ClearAnimationQueue();
  /// Of one announcement, in seconds at the usual speed.
  [[nodiscard]] float length() const;

 private:
  struct Bonus {
    std::string modifierCategoryId;
    double multiplier;
  };

  [[nodiscard]] Animator& animator() const;
  void OnUnitTargetHit(const cranwork::GeneratorUnitTargetHitEvent& event);
  void Begin(const Bonus& bonus);
  void FinishUnitTargetAnimation();

  Handle<Text> m_generatorMultiplyText;
  Handle<Image> m_generatorMultiplyIcon;
  Handle<Particles> m_particleSystem;
  std::string m_bonusSound;

  /// The first is the one that plays.
  std::vector<Bonus> m_unitTargetAnimations;
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<FeedbackManager> m_feedbackManager{this};
};

}  // namespace qf::game
