#pragma once

#include <memory>
#include <string>

#include "engine/scene/handle.h"
#include "game/tutorials/tutorial.h"

// The lessons of the cards: a generator's first upgrade, a character's upgrade, and the automation that a character's
// card allows.
namespace qf::cranwork {
class Content;
class CurrencyManager;
class GeneratorEntity;
class IStaticDataManager;
class UpgradeableCurrency;
struct UpgradeableCurrencyRequirement;
}  // namespace qf::cranwork

namespace qf::game {

class CurrencyService;
class ScreenManager;
class UIGeneratorListScreen;
class UIMenuButtons;
struct GeneratorPanelManager;

/// From the generators' tab to the generator's row and its upgrade screen. Taught only while its card is at level 0.
class ClickOnGeneratorUpgradeTutorial final : public Tutorial<ClickOnGeneratorUpgradeTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  [[nodiscard]] bool StartsInTown() const override { return true; }
  void TutorialAction(FinishCallback finishCallback) override;
  void FirstStep(const FinishCallback& finishCallback);
  void SecondStep(const FinishCallback& finishCallback);

  std::shared_ptr<cranwork::UpgradeableCurrency> m_card;
  Handle<UIGeneratorListScreen> m_generatorListScreen;
  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::Content> m_content{this};
};

/// The generator's automation, by whichever road the player's cards allow: straight to it, through the card's
/// upgrade, or through the store's gold trunk first. Each step may play a scene `tutorial_automation_upgrade_NN`.
/// Past the purchase the run counts as done, and the steps that are left go on.
class ClickOnCharacterUpgradeAutomationTutorial final : public Tutorial<ClickOnCharacterUpgradeAutomationTutorialData> {
 public:
  static constexpr std::string_view kPlotPointPrefix = "tutorial_automation_upgrade_";
  static constexpr std::string_view kGoldTrunk = "gacha_gold";

  using Tutorial::Tutorial;

 private:
  [[nodiscard]] bool StartsInTown() const override { return true; }
  void TutorialAction(FinishCallback finishCallback) override;
  void Step01(const FinishCallback& finishCallback);
  void Step02(const FinishCallback& finishCallback);
  void Step03(const FinishCallback& finishCallback, bool toHide = true);
  void Step04(const FinishCallback& finishCallback);
  void Step05(const FinishCallback& finishCallback);
  void Step06(const FinishCallback& finishCallback);
  void Step07(const FinishCallback& finishCallback);
  void Step08(const FinishCallback& finishCallback);
  void Step09(const FinishCallback& finishCallback);
  void Step10(const FinishCallback& finishCallback);
  void Step11(const FinishCallback& finishCallback);
  void PlayPlotPointStep(int step) { TutorialSteps::PlayPlotPointStep(kPlotPointPrefix, step); }
  [[nodiscard]] const cranwork::UpgradeableCurrencyRequirement* Requirement() const;
  [[nodiscard]] std::shared_ptr<cranwork::UpgradeableCurrency> RequiredCard() const;

  std::shared_ptr<cranwork::GeneratorEntity> m_generatorEntity;
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::Content> m_content{this};
};

/// From the characters' tab to the card's row and the upgrade on its screen.
class ClickToUpdateCharacterTutorial final : public Tutorial<ClickToUpdateCharacterTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  [[nodiscard]] bool StartsInTown() const override { return true; }
  void TutorialAction(FinishCallback finishCallback) override;
  void FirstStep(const FinishCallback& finishCallback);
  void SecondStep(const FinishCallback& finishCallback);
  void ThirdStep(const FinishCallback& finishCallback);

  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
};

/// The upgrade of the card that a generator's automation asks for, then the automation; no store, no scenes.
class UpgradeCharacterTutorial final : public Tutorial<UpgradeCharacterTutorialData> {
 public:
  using Tutorial::Tutorial;

 private:
  [[nodiscard]] bool StartsInTown() const override { return true; }
  void TutorialAction(FinishCallback finishCallback) override;
  void Step01(const FinishCallback& finishCallback);
  void Step02(const FinishCallback& finishCallback);
  void Step03(const FinishCallback& finishCallback);
  void Step04(const FinishCallback& finishCallback);
  void Step05(const FinishCallback& finishCallback);
  void Step06(const FinishCallback& finishCallback);

  std::shared_ptr<cranwork::GeneratorEntity> m_generatorEntity;
  std::string m_requiredCardId;
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::Content> m_content{this};
};

}  // namespace qf::game
