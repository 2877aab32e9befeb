#pragma once

#include <memory>
#include <string>

#include "game/tutorials/tutorial.h"

// The first lessons of the town: buying a building, collecting from it, buying units (one, or as many as can be paid
// for), and automating it.
namespace qf::cranwork {
class Content;
class GeneratorEntity;
}  // namespace qf::cranwork

namespace qf::game {

class CurrencyService;
class ScreenManager;
class UIGeneratorPanel;
class UIMenuButtons;
struct GeneratorPanelManager;

/// What the lessons of the town's generators share: their panels, and the stage they stand in.
class GeneratorTutorial : public BaseTutorial {
 public:
  using BaseTutorial::BaseTutorial;

 protected:
  /// Brings the control of the generator's panel into view and points at it; its tap ends the lesson, as does a panel
  /// that is missing.
  void PointAtControl(const std::string& generatorId, Button& (UIGeneratorPanel::*control)() const,
                      const FinishCallback& finishCallback);

  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<cranwork::Content> m_content{this};
};

class ClickToBuyGeneratorTutorial final : public Tutorial<ClickToBuyGeneratorTutorialData, GeneratorTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;

  std::string m_generatorId;
  Injected<ScreenManager> m_screenManager{this};
};

class ClickToCollectFromGeneratorTutorial final
    : public Tutorial<ClickToCollectFromGeneratorTutorialData, GeneratorTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
};

/// Makes the player add one unit to a generator, when it can take one now.
class ClickToAddFriendsTutorial final : public Tutorial<ClickToAddFriendsTutorialData, GeneratorTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
};

class ClickOnMaxButtonTutorial final : public Tutorial<ClickOnMaxButtonTutorialData, GeneratorTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void PointAtAddUnits(const FinishCallback& finishCallback);
};

class ClickOnAutomateButtonTutorial final : public Tutorial<ClickOnAutomateButtonTutorialData, GeneratorTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void PointAtAutomateScreen(const FinishCallback& finishCallback);

  std::shared_ptr<cranwork::GeneratorEntity> m_generatorEntity;
  Injected<ScreenManager> m_screenManager{this};
  Injected<UIMenuButtons> m_menuButtons{this};
  Injected<CurrencyService> m_currencyService{this};
};

}  // namespace qf::game
