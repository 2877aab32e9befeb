#pragma once

#include <span>
#include <vector>

#include "engine/scene/template.h"
#include "game/cards/upgrading_currency_screen.h"

namespace qf::cranwork {
class BaseCollectorEntity;
class Currency;
class GeneratorEntity;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class FloatingTextService;
struct GeneratorPanelManager;
class MultiColorButton;
class PardelCamera;
class Routiner;
class ScreenManager;

/// Offers, for hard currency, what a card's next level still lacks. Bound by whoever sells it.
class IMissingItemsOffer {
 public:
  virtual ~IMissingItemsOffer() = default;
  virtual void Show(const cranwork::UpgradeableCurrency& card, Action onBought) = 0;
};

/// Lists the characters that improve a generator. Bound by whoever has that screen.
class ICharacterBonuses {
 public:
  virtual ~ICharacterBonuses() = default;
  virtual void Show(std::shared_ptr<cranwork::UpgradeableCurrency> generatorCard, Action onHidden) = 0;
};

/// Whether the card's next level asks for nothing that the player does not have, soft currency aside.
[[nodiscard]] bool LacksOnlySoftCurrency(const cranwork::UpgradeableCurrency& card,
                                         const cranwork::Currency& softCurrency,
                                         const cranwork::CurrencyManager& currencies);
/// Upgrades the card. When `free`, the soft currency that the level asks for is given first, but only when nothing
/// else is missing. Says whether the card has gone up a level.
[[nodiscard]] bool TryUpgradeCard(cranwork::UpgradeableCurrency& card, bool free, cranwork::Currency& softCurrency,
                                  const cranwork::CurrencyManager& currencies);

struct UpgradeBaseCollectorScreenData {
  std::shared_ptr<cranwork::UpgradeableCurrency> card;
  /// Opened from the town, and not from the list.
  bool isWorld = false;
};

/// What a generator's and a collector's screen share: the card, its bonuses, the cycle and the upgrade button.
class UpgradeBaseCollectorScreen : public UIScreenWith<UpgradeBaseCollectorScreenData> {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] MultiColorButton& UpgradeButton() const;
  [[nodiscard]] Node& GeneratorBonusContainer() const { return *m_bonusContainer; }
  /// The card of the last show.
  [[nodiscard]] const std::shared_ptr<cranwork::UpgradeableCurrency>& upgradeableCurrency() const {
    return data().card;
  }

 protected:
  void OnInit() override;
  void OnBeforeHide() override { m_countdown.End(); }
  virtual void UpgradeCard() = 0;

  [[nodiscard]] cranwork::UpgradeableCurrency& card() const { return *data().card; }
  [[nodiscard]] double SoftCurrencyPrice() const;
  /// Its name, level, copies and bonuses. Without a picture, the card's own is taken.
  void ShowCard(SpriteRef picture);
  void ShowUpgradeButton(bool shown, bool enabled, std::string price);
  void StartCountdown(const cranwork::BaseCollectorEntity& producer);
  /// Says whether the card has gone up a level; the free upgrade is used only then.
  [[nodiscard]] bool TryUpgrade(bool free = false);
  void LeaveAfterUpgrade();

  Handle<Text> m_payoutText;
  Handle<Image> m_payoutIcon;
  Handle<Text> m_durationText;
  Handle<Text> m_nextPayoutText;
  Handle<Node> m_stageAttributesContainer;
  std::vector<Handle<GeneratorBonusItem>> m_generatorBonusItems;
  std::string m_upgradeSound;
  std::string m_navigationSound;
  Lifetime m_countdown;

  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<AudioManager> m_audioManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::Content> m_content{this};
  Injected<ScreenManager> m_screens{this};
  Injected<FloatingTextService> m_floatingTexts{this};

 private:
  void ShowCardProgress();
  void ShowBuyMissingItems();

  Handle<Text> m_nameText;
  Handle<Text> m_levelText;
  Handle<Image> m_picture;
  Handle<GoalProgressBar> m_progressBar;
  Handle<Node> m_bonusContainer;
  TemplateRef m_bonusItemTemplate;
  Handle<MultiColorButton> m_upgradeButton;
  Handle<Image> m_priceIcon;
  Handle<Text> m_priceText;
  Handle<Button> m_goToAllActivitiesButton;
  Injected<Routiner> m_routiner{this};
  Injected<IMissingItemsOffer> m_missingItems{this};
};

class UpgradeGeneratorScreen final : public UpgradeBaseCollectorScreen {
 public:
  void Describe(Fields& f) override;

  /// The next upgrade costs no soft currency.
  void SetFree();

 private:
  void OnInit() override;
  void Populate() override;
  void UpgradeCard() override;
  /// None when the stage does not have it.
  [[nodiscard]] std::shared_ptr<cranwork::GeneratorEntity> FindGenerator() const;
  void ShowEarnings(const cranwork::GeneratorEntity& generator);
  void ShowNextTarget(const cranwork::GeneratorEntity& generator);

  Handle<CardView> m_cardView;
  Handle<Text> m_perSecondTitle;
  Handle<Text> m_perSecondText;
  Handle<Text> m_nextMilestone;
  Handle<Text> m_nextMultiplier;
  Handle<Button> m_generatorInfoDetailsButton;
  Injected<ICharacterBonuses> m_characterBonuses{this};
  bool m_isFree = false;
};

/// Also sells the collector itself. The card must be that of one of the content's collectors.
class UpgradeCollectorScreen final : public UpgradeBaseCollectorScreen {
 public:
  void Describe(Fields& f) override;

 private:
  void Populate() override;
  void UpgradeCard() override;
  void ShowUnlockProgress();
  void Unlock();

  Handle<Node> m_levelContainer;
  Handle<Node> m_lockedContainer;
  Handle<MultiColorButton> m_unlockButton;
  Handle<Text> m_unlockText;
  Handle<GoalProgressBar> m_unlockProgressBar;
  Handle<Node> m_unlockPriceContainer;
  Handle<Image> m_unlockPriceIcon;
  Handle<Text> m_unlockPriceText;
  float m_feedbackCameraSpeed = 1;
  Injected<PardelCamera> m_pardelCamera{this};
  Injected<GeneratorPanelManager> m_panels{this};
  std::shared_ptr<cranwork::CollectorEntity> m_collectorEntity;
};

}  // namespace qf::game
