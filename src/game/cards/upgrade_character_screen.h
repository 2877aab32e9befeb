#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/cards/character_upgrades.h"
#include "game/cards/upgrade_producer_screens.h"

namespace qf {
class Particles;
}

namespace qf::cranwork {
class Character;
class ILoaderService;
class IEventManager;
class IStaticDataManager;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class CharacterCostumeChangedEvent;
class CostumeView;
class EasyTweenFadeComponent;
class FloatingTextService;
class GoalProgressBar;
class MultiColorButton;
class NotificationManager;
class ScreenManager;
class UIMenuButtons;

/// What a costume does: the generator that it helps, or the special icon of a bonus for all, and up to two rows.
class CharacterInfoContainerItem final : public Component {
 public:
  /// Made from `AssetService::GetInfoContainer`, below `parent`.
  static CharacterInfoContainerItem& Create(Node& parent, std::span<const cranwork::ModifierData> modifiers, int level,
                                            bool showInPercent = false);

  void Describe(Fields& f) override;

  void SetCharacterInfo(std::span<const cranwork::ModifierData> modifiers, int level, bool showInPercent = false);

 private:
  Handle<Image> m_specialCardIcon;
  Handle<CardView> m_cardView;
  Handle<Text> m_label;
  Handle<GeneratorBonusItem> m_firstBonus;
  Handle<GeneratorBonusItem> m_secondBonus;
  Injected<AssetService> m_assetService{this};
  Injected<I18N> m_i18n{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
};

struct UpgradeCharacterScreenData {
  std::shared_ptr<cranwork::Character> character;
  /// Stands for the character when that is none: the last character that lists the card.
  std::shared_ptr<cranwork::UpgradeableCurrency> card;
};

class UpgradeCharacterScreenController final : public ScreenController<UpgradeCharacterScreenData> {
 public:
  UpgradeCharacterScreenController(Container& container, Data data);

  /// None when no character lists the card.
  [[nodiscard]] const std::shared_ptr<cranwork::Character>& Character() const { return m_character; }

 private:
  Injected<cranwork::ILoaderService> m_loaderService{this};
  std::shared_ptr<cranwork::Character> m_character;
};

/// One character: its costumes, the one that it wears, and the upgrade of that costume's card.
class UpgradeCharacterScreen final : public UIScreenWith<UpgradeCharacterScreenController> {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] MultiColorButton& UpgradeButton() const;
  [[nodiscard]] Button& ExitButton() const;
  [[nodiscard]] Button& RightCostumeButton() const;

  /// Whether the costume shown can be upgraded now.
  [[nodiscard]] bool CanUpdate() const;
  /// The next upgrade costs no soft currency. Seen from the next redraw.
  void SetFree() { m_isFree = true; }
  /// For a tap on an upgrade that cannot be had.
  void CallLockedFeedback();
  void PlaySound(std::string_view sound);

  [[nodiscard]] const std::shared_ptr<cranwork::UpgradeableCurrency>& costumeSelected() const {
    return m_costumeSelected;
  }

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeShow() override;
  void OnAfterHide() override { m_costumeChanges.End(); }

  [[nodiscard]] cranwork::Character& character() const { return *controller().Character(); }
  [[nodiscard]] const std::vector<std::string>& costumeIds() const;
  void UpdateCostumesList();
  void SetArrowButtons();
  void GetNextCostume(int relative);
  void OnCostumeChanged(const CharacterCostumeChangedEvent& event);
  void RefreshData();
  void UpdateCardProgressBar();
  void UpdateInfoContainer();
  void ShowUpgradeArea();
  void UpgradeCard();
  void ShowBuyMissingItems();
  void ShowWhatTheUpgradeDid();

  Handle<Button> m_exitButton;
  Handle<Text> m_rarityText;
  Handle<Text> m_nameText;
  Handle<Image> m_cardImage;
  Handle<Text> m_purpleCardLevelText;
  Handle<Text> m_greenCardLevelText;
  Handle<GoalProgressBar> m_progressBar;
  Handle<MultiColorButton> m_upgradeButton;
  Handle<Node> m_titleUpgradeTranform;
  Handle<Button> m_lockedButton;
  Handle<Node> m_infoContainer;
  Handle<Text> m_priceText;
  Handle<Image> m_priceIcon;
  Handle<Node> m_purpleBubbleContainer;
  Handle<Node> m_levelUpArrowContainer;
  Handle<Button> m_leftCostumeButton;
  Handle<Button> m_rightCostumeButton;
  Handle<Node> m_costumeList;
  Handle<Node> m_costumeListContainer;
  Handle<Particles> m_wearParticles;
  Handle<EasyTweenFadeComponent> m_characterFade;
  std::string m_upgradeSound;
  std::string m_exitSound;
  std::string m_changeCostumeSound;
  std::string m_wearCostumeSound;

  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<ScreenManager> m_screens{this};
  Injected<UIMenuButtons> m_menuButtons{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<NotificationManager> m_notificationManager{this};
  Injected<IMissingItemsOffer> m_missingItems{this};

  std::shared_ptr<cranwork::UpgradeableCurrency> m_costumeSelected;
  std::vector<std::string> m_costumesAvailable;
  Handle<CharacterInfoContainerItem> m_characterInfoItem;
  bool m_isFree = false;
  Lifetime m_costumeChanges;
};

/// Opens the screen above for a character's card.
class CharacterUpgrades final : public Injectable, public ICharacterUpgrades {
 public:
  using Injectable::Injectable;

  void OpenUpgradeScreen(std::shared_ptr<cranwork::UpgradeableCurrency> card) override;

 private:
  Injected<ScreenManager> m_screens{this};
};

}  // namespace qf::game
