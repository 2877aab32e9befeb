#pragma once

#include <memory>
#include <string>

#include "game/cards/character_upgrades.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
class Character;
class Content;
class CurrencyManager;
class ILoaderService;
class IStaticDataManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class CardUpgradeArea;
class CharacterInfoContainerItem;
class CostumeCarousel;
class CurrencyService;
class I18N;
class MultiColorButton;
class NotificationManager;
class ScreenManager;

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

/// One character: its figure and name, the costumes of `CostumeCarousel`, the bonus of the costume selected, and its
/// upgrade in `CardUpgradeArea`. After an upgrade it takes the player home and shows what the upgrade did.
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

  [[nodiscard]] const std::shared_ptr<cranwork::UpgradeableCurrency>& costumeSelected() const;

 private:
  void OnInit() override;
  void Populate() override;
  void OnBeforeShow() override;
  void OnAfterHide() override;

  [[nodiscard]] cranwork::Character& character() const { return *controller().Character(); }
  void RefreshData();
  void UpdateInfoContainer();
  void UpgradeCard();
  void ShowWhatTheUpgradeDid();

  Handle<Button> m_exitButton;
  Handle<Text> m_rarityText;
  Handle<Text> m_nameText;
  Handle<Image> m_cardImage;
  Handle<Node> m_infoContainer;
  Handle<CostumeCarousel> m_costumes;
  Handle<CardUpgradeArea> m_upgradeArea;
  std::string m_upgradeSound;
  std::string m_exitSound;

  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<ScreenManager> m_screens{this};
  Injected<NotificationManager> m_notificationManager{this};

  Handle<CharacterInfoContainerItem> m_characterInfoItem;
  bool m_isFree = false;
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
