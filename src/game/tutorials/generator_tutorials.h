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
class UIMenuButtons;
struct GeneratorPanelManager;

class ClickToBuyGeneratorTutorial final : public Tutorial<ClickToBuyGeneratorTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;

  std::string m_generatorId;
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<cranwork::Content> m_content{this};
};

class ClickToCollectFromGeneratorTutorial final : public Tutorial<ClickToCollectFromGeneratorTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;

  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<cranwork::Content> m_content{this};
};

/// Makes the player add one unit to a generator, when it can take one now.
class ClickToAddFriendsTutorial final : public Tutorial<ClickToAddFriendsTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;

  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<cranwork::Content> m_content{this};
};

class ClickOnMaxButtonTutorial final : public Tutorial<ClickOnMaxButtonTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void PointAtAddUnits(const FinishCallback& finishCallback);

  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<cranwork::Content> m_content{this};
};

class ClickOnAutomateButtonTutorial final : public Tutorial<ClickOnAutomateButtonTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void PointAtAutomateScreen(const FinishCallback& finishCallback);

  std::shared_ptr<cranwork::GeneratorEntity> m_generatorEntity;
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<UIMenuButtons> m_menuButtons{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::Content> m_content{this};
};

}  // namespace qf::game
