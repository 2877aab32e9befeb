#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/cards/card_view.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
class IEventManager;
class GeneratorEntity;
struct UpgradeableCurrencyRequirement;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class FloatingTextService;
class MultiColorButton;
class Routiner;
class ScreenManager;
class UIMenuButtons;

/// For the character list, once its tab has been pressed: open the card's upgrade screen, and scroll to a row.
/// Sent by `AutomateGeneratorScreenController`.
struct ShowCharacterUpgradeSignal {
  std::shared_ptr<cranwork::UpgradeableCurrency> card;
  std::string rowCardId;
};

struct AutomateGeneratorScreenData {
  /// Must have an automation requirement. Only its first is shown.
  std::shared_ptr<cranwork::GeneratorEntity> generator;
};

class AutomateGeneratorScreenController final : public ScreenController<AutomateGeneratorScreenData> {
 public:
  using ScreenController::ScreenController;

  [[nodiscard]] cranwork::GeneratorEntity& generator() const { return *data().generator; }
  [[nodiscard]] std::string GeneratorName() const;
  [[nodiscard]] SpriteRef ActionCostCurrencyIcon() const;
  /// The card that the requirement asks for.
  [[nodiscard]] std::shared_ptr<cranwork::UpgradeableCurrency> UpgradeableCurrency() const;
  [[nodiscard]] std::string RequirementDisplayableName() const;
  [[nodiscard]] bool IsRequirementCompleted() const;
  /// Whether the tab where the card is levelled, or else bought, has a screen.
  [[nodiscard]] bool CanShowUpgradeableScreen() const;

  void OnClickShowUpgradeableScreen();

 private:
  [[nodiscard]] const cranwork::UpgradeableCurrencyRequirement& requirement() const;
  void GoToCharacter();
  void GoToTrunks();

  Injected<AssetService> m_assetService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<I18N> m_i18n{this};
  Injected<UIMenuButtons> m_menuButtons{this};
  Injected<Routiner> m_routiner{this};
  Injected<SignalBus> m_signalBus{this};
  Injected<ScreenManager> m_screens{this};
};

/// A line of text with a mark for done or not done.
class UIAutomateGeneratorScreenRequirement final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetData(std::string name, bool isComplete);

 private:
  Handle<Text> m_requirementNameText;
  Handle<Image> m_requirementCompleteImage;
  SpriteRef m_doneSprite;
  SpriteRef m_notDoneSprite;
};

/// Offers to automate one generator, for a price and a character's card at some level.
class UIAutomateGeneratorScreen final : public UIScreenWith<AutomateGeneratorScreenController> {
 public:
  void Describe(Fields& f) override;

  /// Holds until the next automation, over any number of showings.
  void SetFree();
  [[nodiscard]] Button& AutomateButton() const;
  [[nodiscard]] Button& UpgradeRequirementButton() const;

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeShow() override;
  void OnActionButtonClick();
  void ExplainLock();

  Handle<Text> m_titleText;
  Handle<CardView> m_cardView;
  Handle<UIAutomateGeneratorScreenRequirement> m_requirementContainer;
  Handle<Button> m_upgradeRequirementButton;
  Handle<Text> m_upgradeRequirementText;
  Handle<Image> m_requirementButtonIcon;
  Handle<MultiColorButton> m_multiButtonColor;
  Handle<Image> m_actionCostCurrencyIconImage;
  Handle<Text> m_actionCostPriceText;
  std::string m_actionSound;
  std::string m_upgradeButtonSound;
  std::string m_lockedSound;

  Injected<I18N> m_i18n{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  bool m_isFree = false;
};

}  // namespace qf::game
