/*
 * Declares a screen of bonuses for one generator, the row it is built from, and the small service
 * that opens it. The screen owns the list of rows: it makes them from a template as it fills
 * itself and destroys them before it hides. Each row holds its own card and handles its own click.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/cards/upgrade_producer_screens.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
class Character;
class Content;
class CurrencyManager;
class IEventManager;
class ILoaderService;
class IStaticDataManager;
struct ModifierData;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class CostumeView;
class GeneratorBonusItem;
class I18N;
class ICharacterUpgrades;
class ScreenManager;
class UIMenuButtons;

/// One character that improves the generator: its card, name and bonus once obtained, else its costume.
class CharacterBonusView final : public Component {
 public:
  void Describe(Fields& f) override;

  // Switches between the two containers by whether the card is obtained, and fills only the one
  // that is shown. The level sets the bonus figure, and the flag says whether the card is a
  // costume other than the default.
  void SetData(CardViewData data, const cranwork::ModifierData& modifier, int level, bool isCostume);

 private:
  void OnCreated() override;
  void Click();

  Handle<Text> m_characterName;
  Handle<CardView> m_cardView;
  Handle<GeneratorBonusItem> m_generatorBonusItem;
  Handle<Button> m_button;
  Handle<Node> m_availableContainer;
  Handle<Node> m_unavailableContainer;
  Handle<CostumeView> m_costumeView;
  std::string m_clickSound;
  Injected<cranwork::ILoaderService> m_loaderService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<I18N> m_i18n{this};
  // May be unbound, so it is tested before use; without it the row's button is hidden.
  Injected<ICharacterUpgrades> m_upgrades{this};
  // Null until SetData is given an obtained card; Click does nothing while it is null.
  std::shared_ptr<cranwork::UpgradeableCurrency> m_upgradeableCurrency;
};

struct GeneratorCharacterBonusScreenData {
  // Must not be null, since it is dereferenced as the screen fills.
  std::shared_ptr<cranwork::UpgradeableCurrency> generatorCard;
};

/// The characters that improve one generator, with what the generator earns now.
class GeneratorCharacterBonusScreen final : public UIScreenWith<GeneratorCharacterBonusScreenData> {
 public:
  void Describe(Fields& f) override;

  // One entry for each listed bonus, in the order the rows were made; empty again once the screen
  // starts to hide.
  [[nodiscard]] const std::vector<Handle<CharacterBonusView>>& rows() const { return m_rows; }

 private:
  void Populate() override;
  void OnBeforeShow() override;
  // Rows are not kept for the next time, because ShowRows builds them anew from the cards as they
  // are then.
  void OnBeforeHide() override { CleanUp(); }
  void CleanUp();
  void ShowRows();
  void ShowEarnings();

  Handle<Text> m_titleText;
  Handle<Node> m_actorsContainer;
  // The pattern for a row, instantiated under m_actorsContainer.
  TemplateRef m_characterBonusView;
  Handle<CardView> m_cardView;
  Handle<Image> m_currencyIcon;
  Handle<Text> m_currentPopularity;
  Handle<Text> m_currentTime;
  Handle<Text> m_popPerSecondText;

  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::ILoaderService> m_loaderService{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<I18N> m_i18n{this};
  Injected<ScreenManager> m_screens{this};
  Injected<UIMenuButtons> m_menuButtons{this};
  Injected<AssetService> m_assetService{this};
  Injected<CurrencyService> m_currencyService{this};
  // Handles to the row components, whose nodes stand in the scene under m_actorsContainer.
  std::vector<Handle<CharacterBonusView>> m_rows;
};

/// Opens the screen above for the generator upgrade screen.
class CharacterBonuses final : public Injectable, public ICharacterBonuses {
 public:
  using Injectable::Injectable;

  void Show(std::shared_ptr<cranwork::UpgradeableCurrency> generatorCard, Action onHidden) override;

 private:
  Injected<ScreenManager> m_screens{this};
};

}  // namespace qf::game
