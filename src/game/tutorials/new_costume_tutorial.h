#pragma once

#include <memory>

#include "game/services/tutorials.h"
#include "game/tutorials/tutorial.h"

// Where a first costume is put on. It has no record and no queue: the card's arrival starts it.
namespace qf::game {

class GeneratorHeroMomentManager;
class ScreenManager;
class UIMenuButtons;

/// One run: the characters' tab, the row of the costume's character, and the arrow of its upgrade screen that
/// browses to the next costume. Each step may play a scene `tutorial_new_costume_NN`.
class NewCostumeTutorial final : public TutorialSteps {
 public:
  static constexpr std::string_view kPlotPointPrefix = "tutorial_new_costume_";

  NewCostumeTutorial(Container& scene, std::shared_ptr<cranwork::UpgradeableCurrency> currency)
      : TutorialSteps(scene), m_currency(std::move(currency)) {}

  void StartTutorial(FinishCallback finishCallback) { StartRun(std::move(finishCallback)); }

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void SecondStep(const FinishCallback& finishCallback);
  void ThirdStep(const FinishCallback& finishCallback);
  void PlayPlotPointStep(int step) { TutorialSteps::PlayPlotPointStep(kPlotPointPrefix, step); }

  std::shared_ptr<cranwork::UpgradeableCurrency> m_currency;
  Injected<ScreenManager> m_screenManager{this};
  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<GeneratorHeroMomentManager> m_heroMomentManager{this};
};

/// Makes a run in the scene that is shown, for the card's arrival. A run ends with its scene.
class NewCostumeTutorials final : public Injectable, public INewCostumeTutorial {
 public:
  using Injectable::Injectable;

  void StartTutorial(std::shared_ptr<cranwork::UpgradeableCurrency> costume, std::function<void()> onFinished) override;

 private:
  std::shared_ptr<NewCostumeTutorial> m_running;
  Lifetime m_lifetime;
};

}  // namespace qf::game
