#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace qf {
class CanvasGroup;
}

namespace qf::cranwork {
class UpgradeableCurrency;
}

namespace qf::game {

class AudioManager;
class ExplosionManager;
class FeedbackManager;
class GeneratorHeroMomentAnimationController;
class ITutorialManager;
class ScreenManager;

/// One celebration of one building.
struct HeroMomentDef {
  /// Of the building's animator.
  std::string Trigger;
  /// What has been improved, and by how much; 0 shows nothing.
  std::string MultiplierCategory;
  double MultiplierValue = 0;
  Handle<GeneratorHeroMomentAnimationController> Controller;
  /// Who takes a bow; may be empty.
  std::string CharacterId;
};

/// Plays the buildings' celebrations through the feedback queue, with the HUD and all input out of the way.
/// It binds itself in the scene's container, and the HUD's canvas group under `kHudId`.
class GeneratorHeroMomentManager final : public Installer {
 public:
  static constexpr std::string_view kHudId = "hud";

  void Describe(Fields& f) override;
  void InstallBindings(Container& container) override;

  void Register(GeneratorHeroMomentAnimationController& controller);
  [[nodiscard]] std::span<const Handle<GeneratorHeroMomentAnimationController>> HeroMomentControllers() const {
    return m_heroMomentControllers;
  }

  void Enqueue(HeroMomentDef moment);
  /// Lets every building that a new card improves celebrate it.
  void CurrencyObtained(const cranwork::UpgradeableCurrency& card);
  /// Ends the running one. The next feedback may start inside the call.
  void Unlock();

  /// Whether one is queued and has not yet started.
  [[nodiscard]] bool HasPendingAnimation() const { return m_animationPendingAmount > 0; }
  [[nodiscard]] bool IsRunningAnimation() const { return m_isRunningAnimation; }

 private:
  void OnCreated() override;
  void OnDestroyed() override;
  Routine Begin(HeroMomentDef moment);
  [[nodiscard]] bool IsAnythingInTheWay() const;

  /// Fading it also hides the goals' sparkles, the event balloons and the special offers.
  Handle<CanvasGroup> m_canvasGroup;
  std::string m_soundEvent;

  Injected<FeedbackManager> m_feedbackManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<ExplosionManager> m_explosionManager{this};
  Injected<ITutorialManager> m_tutorialManager{this};
  Injected<AudioManager> m_audioManager{this};

  std::vector<Handle<GeneratorHeroMomentAnimationController>> m_heroMomentControllers;
  int m_animationPendingAmount = 0;
  bool m_isRunningAnimation = false;
};

}  // namespace qf::game
