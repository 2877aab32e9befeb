#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/geometry.h"

namespace qf {
class Button;
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class BaseCollectorEntity;
class Character;
class Content;
class CurrencyManager;
class IEventManager;
class RewardManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class CardView;
class FloatingTextService;
class GoalProgressBar;
class I18N;
class ICharacterUpgrades;
class NotificationManager;
class ScreenManager;
struct OrvikUpgradeableCurrencyData;

/// One character of the character list: the card of the costume that it wears, and how many others it has.
class UpgradeableCharacterItem final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetCharacter(std::shared_ptr<cranwork::Character> character, bool showButtonBackground);
  /// Reads the character's cards again. Puts on an obtained costume in place of one that is not.
  void UpdateInformations();

  [[nodiscard]] const std::shared_ptr<cranwork::Character>& character() const { return m_character; }
  /// The card shown.
  [[nodiscard]] const std::shared_ptr<cranwork::UpgradeableCurrency>& upgradeableCurrency() const { return m_card; }
  [[nodiscard]] bool anyCostumeObtained() const { return m_anyCostumeObtained; }
  /// None before the first `UpdateInformations`.
  [[nodiscard]] CardView* cardView() const;

 private:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override { m_whileActive.End(); }
  void CostumeValuesUpdate(const cranwork::UpgradeableCurrency& card);
  void CostumeIconUpdate();
  void ShowButton();
  void OnButtonClick();

  Handle<Image> m_costumeIcon;
  Handle<Text> m_costumeAmountText;
  Handle<Button> m_button;
  Handle<Image> m_buttonBackground;
  Handle<Text> m_buttonText;
  Handle<Node> m_cardViewContainer;
  std::string m_clickSound;
  std::string m_lockedSound;

  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<I18N> m_i18n{this};
  Injected<NotificationManager> m_notificationManager{this};
  Injected<AssetService> m_assetService{this};
  Injected<ICharacterUpgrades> m_upgrades{this};

  std::shared_ptr<cranwork::Character> m_character;
  std::shared_ptr<cranwork::UpgradeableCurrency> m_card;
  Handle<CardView> m_cardView;
  Lifetime m_whileActive;
  int m_costumeAmountObtained = 0;
  int m_newCostumeAmount = 0;
  bool m_anyCostumeCanUpgrade = false;
  bool m_anyCostumeObtained = false;
  bool m_buttonBackgroundEnabled = false;
};

/// One generator or collector of the collection: its picture, level, copies, earnings and the way to upgrade it.
class UpgradeableBaseCollectorItem final : public Component {
 public:
  void Describe(Fields& f) override;

  /// The entity is the stage's generator or the content's collector; none for a generator of a later stage, which
  /// counts as a generator.
  void Setup(std::shared_ptr<cranwork::UpgradeableCurrency> card,
             std::shared_ptr<cranwork::BaseCollectorEntity> entity);
  void OnUpdate();

  [[nodiscard]] const std::shared_ptr<cranwork::UpgradeableCurrency>& upgradeableCurrency() const { return m_card; }
  [[nodiscard]] Button& TutorialButton() const;

 private:
  void OnCreated() override;
  void ShowPreview(bool locked);
  void ShowLevelProgression();
  void ShowProduction();
  void ShowButton();
  void ShowAutomation();
  void OnClick();
  void OnNotAutomatedClick();
  [[nodiscard]] bool IsCollectorLocked() const;
  /// The name of what a collector pays.
  [[nodiscard]] std::string PayoutName() const;

  Color m_notObtainedColor{1, 70 / 255.0f, 1, 1};
  Color m_obtainedColor;
  Handle<Button> m_button;
  Handle<Button> m_upgradeButton;
  Handle<Text> m_upgradeButtonText;
  Handle<Button> m_detailsButton;
  std::string m_soundEvent;
  std::string m_lockedSound;
  Handle<Image> m_generatorImage;
  Handle<Image> m_generatorIcon;
  Handle<Text> m_nameText;
  Handle<Text> m_purpleLevelText;
  Handle<Text> m_greenLevelText;
  Handle<Node> m_levelBubble;
  Handle<Node> m_levelUpArrow;
  Handle<Node> m_lockedIcon;
  Handle<GoalProgressBar> m_progressSlider;
  Handle<Image> m_lockedImage;
  Handle<Node> m_lockedContainer;
  Handle<Node> m_infoLockedContainer;
  Handle<Node> m_unlockingSeasonContainer;
  Handle<Text> m_seasonUnlockedText;
  Handle<Text> m_popPerSecondHeader;
  Handle<Text> m_popPerSecondValue;
  Handle<Node> m_automatedBox;
  Handle<Button> m_notAutomatedBox;

  Injected<AssetService> m_assetService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<ScreenManager> m_screens{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<I18N> m_i18n{this};
  Injected<cranwork::Content> m_content{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<cranwork::RewardManager> m_rewardManager{this};

  std::shared_ptr<cranwork::UpgradeableCurrency> m_card;
  const OrvikUpgradeableCurrencyData* m_cardData = nullptr;
  std::shared_ptr<cranwork::BaseCollectorEntity> m_entity;
  bool m_isGeneratorEntity = true;
  Lifetime m_cardUpgrades;
};

}  // namespace qf::game
