#pragma once

#include <memory>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace qf {
class Button;
class Image;
class Text;
}  // namespace qf

namespace qf::cranwork {
class CurrencyManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AssetService;
class AudioManager;
class CurrencyService;
class FloatingTextService;
class GoalProgressBar;
class I18N;
class IMissingItemsOffer;
class MultiColorButton;

/// A card's level, its copies towards the next, and what that level costs. The upgrade button is enabled when the
/// card can be upgraded, grey and offering what is missing when it cannot, and locked at the top level or while the
/// card is not had (unless the upgrade is free). The upgrade itself is left to whoever listens.
class CardUpgradeArea final : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] MultiColorButton& UpgradeButton() const;
  /// Emitted on a tap on the enabled button, and once what was missing has been bought.
  [[nodiscard]] const Signal<>& upgradeChosen() const { return m_upgradeChosen; }

  /// When `free`, the soft currency is shown as free and asked of nobody: the card needs only its copies.
  void Show(std::shared_ptr<cranwork::UpgradeableCurrency> card, bool free);
  /// For a tap on an upgrade that cannot be had.
  void CallLockedFeedback();

 private:
  void OnCreated() override;
  void UpdateCardProgressBar();
  void ShowUpgradeButton(bool free);
  void ShowBuyMissingItems();

  Handle<Text> m_purpleCardLevelText;
  Handle<Text> m_greenCardLevelText;
  Handle<GoalProgressBar> m_progressBar;
  Handle<MultiColorButton> m_upgradeButton;
  Handle<Node> m_titleUpgradeTranform;
  Handle<Button> m_lockedButton;
  Handle<Text> m_priceText;
  Handle<Image> m_priceIcon;
  Handle<Node> m_purpleBubbleContainer;
  Handle<Node> m_levelUpArrowContainer;

  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<FloatingTextService> m_floatingTexts{this};
  Injected<IMissingItemsOffer> m_missingItems{this};

  std::shared_ptr<cranwork::UpgradeableCurrency> m_card;
  Signal<> m_upgradeChosen;
};

}  // namespace qf::game
