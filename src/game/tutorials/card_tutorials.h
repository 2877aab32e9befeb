#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
class UICharacterListScreen;
class UIGeneratorListScreen;
class UIMenuButtons;
struct GeneratorPanelManager;

/// The steps that the lessons of the cards share, from a card's row in the characters' tab to a generator's
/// automation. Each lesson leads from the town's tabs.
class CardTutorial : public BaseTutorial {
 public:
  using BaseTutorial::BaseTutorial;
  [[nodiscard]] bool StartsInTown() const override { return true; }

 protected:
  /// The shared steps, for a lesson that plays a scene of its own as each one points.
  enum class Step { CardRow, Upgrade, WorldAutomate, AutomateScreen };
  /// Called as a shared step points; by default nothing.
  virtual void OnStep(Step /*step*/) {}

  /// Points at the card's row in the list, its upgrade free if so, and goes on with `next` once it is tapped.
  void PointAtCardRow(UICharacterListScreen* list, std::string_view cardId, bool isFree, std::function<void()> next,
                      const FinishCallback& finishCallback);
  /// From the next frame: the upgrade on the card's screen, then `next`. A free one is on the house.
  void PointAtUpgrade(std::function<void()> next, const FinishCallback& finishCallback, bool isFree = false);
  /// The upgrade, then its feedback closed, then the automation of the record's generator.
  void UpgradeThenAutomate(const GeneratorPurchaseTutorialData& record, const FinishCallback& finishCallback);
  /// From the next frame: the record's generator's automate button in the town, its automation free or the idle
  /// currency it lacks given, then the automation on its screen.
  void AutomateFromTown(const GeneratorPurchaseTutorialData& record, const FinishCallback& finishCallback);
  /// From the next frame: the automation on its screen, the last step.
  void PointAtAutomateScreen(const FinishCallback& finishCallback);

  /// The generator that the lesson leads to automating; `AutomateFromTown` needs it.
  std::shared_ptr<cranwork::GeneratorEntity> m_generatorEntity;
  Injected<UIMenuButtons> m_uiMenuButtons{this};
  Injected<ScreenManager> m_screenManager{this};
  Injected<GeneratorPanelManager> m_generatorPanelManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::Content> m_content{this};
};

/// From the generators' tab to the generator's row and its upgrade screen. Taught only while its card is at level 0.
/// A free one is on the house whatever the player has: the copies that the level lacks, and its acorns.
class ClickOnGeneratorUpgradeTutorial final : public Tutorial<ClickOnGeneratorUpgradeTutorialData, CardTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void FirstStep(const FinishCallback& finishCallback);
  void SecondStep(const FinishCallback& finishCallback);

  std::shared_ptr<cranwork::UpgradeableCurrency> m_card;
  Handle<UIGeneratorListScreen> m_generatorListScreen;
};

/// The generator's automation, by whichever road the player's cards allow: straight to it, through the card's
/// upgrade, or through the store's gold trunk first. Each step may play a scene `tutorial_automation_upgrade_NN`.
/// Past the purchase the run counts as done, and the steps that are left go on.
class ClickOnCharacterUpgradeAutomationTutorial final
    : public Tutorial<ClickOnCharacterUpgradeAutomationTutorialData, CardTutorial> {
 public:
  static constexpr std::string_view kPlotPointPrefix = "tutorial_automation_upgrade_";
  static constexpr std::string_view kGoldTrunk = "gacha_gold";

  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void OnStep(Step step) override;
  void Step01(const FinishCallback& finishCallback);
  void Step02(const FinishCallback& finishCallback);
  void Step03(const FinishCallback& finishCallback, bool toHide = true);
  void Step04(const FinishCallback& finishCallback);
  void Step05(const FinishCallback& finishCallback);
  void Step06(const FinishCallback& finishCallback);
  void Step07(const FinishCallback& finishCallback);
  void PlayPlotPointStep(int step) { TutorialSteps::PlayPlotPointStep(kPlotPointPrefix, step); }
  [[nodiscard]] const cranwork::UpgradeableCurrencyRequirement* Requirement() const;
  [[nodiscard]] std::shared_ptr<cranwork::UpgradeableCurrency> RequiredCard() const;
};

/// From the characters' tab to the card's row and the upgrade on its screen.
class ClickToUpdateCharacterTutorial final : public Tutorial<ClickToUpdateCharacterTutorialData, CardTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void FirstStep(const FinishCallback& finishCallback);
  void SecondStep(const FinishCallback& finishCallback);

  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
};

/// The upgrade of the card that a generator's automation asks for, then the automation; no store, no scenes.
class UpgradeCharacterTutorial final : public Tutorial<UpgradeCharacterTutorialData, CardTutorial> {
 public:
  using Tutorial::Tutorial;

 private:
  void TutorialAction(FinishCallback finishCallback) override;
  void Step01(const FinishCallback& finishCallback);
  void Step02(const FinishCallback& finishCallback);

  std::string m_requiredCardId;
};

}  // namespace qf::game
