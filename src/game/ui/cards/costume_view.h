/*
 * Pairs a costume with its character and presents them as a card with a name, a bonus and a
 * button. Callers fill it through Create or SetData, and Refresh redraws it from the stored
 * record. Beyond that record the class keeps no state of its own, only handles, sprites and
 * services.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace qf {
class Button;
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class Character;
class CurrencyManager;
class IEventManager;
class IStaticDataManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class CardView;
class FloatingTextService;
class I18N;

struct CostumeViewData {
  // Read for an obtained costume to see which one is worn, and sent along when the button is
  // pressed.
  std::shared_ptr<cranwork::Character> character;
  // When null, Refresh returns at once and what was drawn before stays.
  std::shared_ptr<cranwork::UpgradeableCurrency> costume;
};

/// One costume of a character, with its bonus and the button that puts it on, once it is found. It is 290x600.
class CostumeView final : public Component {
 public:
  static CostumeView& Create(Node& parent, CostumeViewData data);

  void Describe(Fields& f) override;

  void SetData(CostumeViewData data);
  // Has to be called again when the costume is found or gains a level, as the view listens only
  // for a change of costume.
  void Refresh();

  [[nodiscard]] const CostumeViewData& data() const { return m_costumeViewData; }
  [[nodiscard]] const std::shared_ptr<cranwork::UpgradeableCurrency>& Costume() const { return data().costume; }
  [[nodiscard]] Button& button() const;

 private:
  void OnCreated() override;
  void OnButtonClick();
  void ShowObtained();
  void ShowLocked();
  // Alters the button's background and text only; nothing is saved.
  void ShowSelected(bool selected);
  [[nodiscard]] std::string BonusTitle() const;

  Handle<Node> m_lockedContainer;
  Handle<Node> m_unlockedContainer;
  Handle<Node> m_unlockedCostumeUpgradeContainer;
  Handle<Text> m_unlockedCostumeUpgrade;
  Handle<Node> m_unlockedCostumeLevelContainer;
  Handle<Text> m_unlockedCostumeLevel;
  Handle<CardView> m_unlockedCardView;
  Handle<Text> m_unlockedCostumeName;
  Handle<Text> m_lockedCostumeName;
  Handle<Image> m_unlockedModifiableIcon;
  Handle<Text> m_unlockedModifiableTitle;
  Handle<Text> m_lockedConditionTitle;
  Handle<Button> m_button;
  Handle<Text> m_selectCostumeButtonText;
  /// In the button's place while the costume is not found yet: where it may be.
  Handle<Text> m_notFoundText;
  // This sprite and the next are swapped on the Image of the button's own node.
  SpriteRef m_selectedButtonBackground;
  SpriteRef m_unselectedButtonBackground;

  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<cranwork::IStaticDataManager> m_staticDataManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<FloatingTextService> m_floatingTexts{this};

  CostumeViewData m_costumeViewData;
};

}  // namespace qf::game
