#pragma once

#include <optional>

#include "engine/motion/ease.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::cranwork {
struct ModifierData;
}

namespace qf::game {

/// One modifier's amount at a level, and at the next.
class GeneratorBonusItem final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetGeneratorInfo(const cranwork::ModifierData& modifier, int level, bool showInPercent = false);
  /// In place of the category's icon, what the collector pays.
  void SetCurrencyIcon(const cranwork::CollectorEntity& collector);

  [[nodiscard]] Image& arrow() const;
  [[nodiscard]] Text& nextValueText() const;

 private:
  Handle<Image> m_modifierIcon;
  Handle<Text> m_currentValueText;
  Handle<Image> m_arrow;
  Handle<Text> m_nextValueText;
  Injected<AssetService> m_assetService{this};
};

struct UpgradingCurrencyScreenData {
  std::shared_ptr<cranwork::UpgradeableCurrency> generatorCurrency;
  /// The costume that was upgraded; none when it was the generator's own card.
  std::optional<CardViewData> cardViewData;
};

/// Tells what an upgrade did to a generator that the stage does not have, so that the town cannot show it.
class UpgradingCurrencyScreen final : public UIScreenWith<UpgradingCurrencyScreenData> {
 public:
  static constexpr std::string_view GENERATOR_PAYOUT_KEY = "generator_payout";
  static constexpr std::string_view GENERATOR_SPEED_KEY = "generator_speed";

  void Describe(Fields& f) override;

 private:
  void Populate() override;
  void OnBeforeShow() override;
  void OnAfterHide() override { m_tweens.End(); }
  void ShowChange(const cranwork::ModifierData& modifier, int levelBefore);
  void Reveal(const GeneratorBonusItem& row);

  Handle<Text> m_generatorName;
  Handle<Image> m_generatorIcon;
  Handle<Image> m_generatorImage;
  Handle<CardView> m_cardView;
  Handle<GeneratorBonusItem> m_currencyBonusItem;
  Handle<GeneratorBonusItem> m_speedBonusItem;
  float m_animationsDelay = 0.4f;
  float m_animationsDuration = 0.35f;
  Ease m_easeType = Ease::OutQuad;

  Injected<I18N> m_i18n{this};
  Injected<AssetService> m_assetService{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::Content> m_content{this};
  Lifetime m_tweens;
};

}  // namespace qf::game
