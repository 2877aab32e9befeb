#pragma once

#include <array>

#include "game/rewards/gacha_odds.h"
#include "game/ui/screens/ui_screen.h"

namespace qf::game {

class AssetService;
class CurrencyService;
class I18N;

/// The best amount and the chance of each of six kinds of prize, read once from a trunk's odds.
class GachaProbabilitiesController final : public ScreenController<StoreGachaProbabilitiesCalculator::Table> {
 public:
  enum Row { kIdle, kSoft, kEpicCards, kRareCards, kCommonCards, kGeneratorCards, kRows };
  struct Values {
    double maximalAmount = 0;
    double probability = 0;
  };

  GachaProbabilitiesController(Container& container, Data currencyProbabilities);

  /// 0 and 0 for a kind that the trunk cannot give.
  [[nodiscard]] const Values& SetUpData(Row row) const { return m_values[row]; }

 private:
  Injected<CurrencyService> m_currencyService{this};
  std::array<Values, kRows> m_values{};
};

/// One line of the odds: "Up to 1.20K" and "12.5%". Hidden where there is nothing to win.
class ProbabilityItem final : public Component {
 public:
  void Describe(Fields& f) override;

  void SetValues(double maximumCap, double probability);
  /// "50%", "12.5%", "33.33%".
  [[nodiscard]] static std::string ProbabilityText(double probability);

 private:
  Handle<Node> m_iconContainer;
  Handle<Text> m_maximumCap;
  Handle<Text> m_probability;
  Injected<I18N> m_i18n{this};
};

/// What one opening of a store trunk can give, and how likely each is.
class UIGachaProbabilitiesScreen final : public UIScreenWith<GachaProbabilitiesController> {
 public:
  void Describe(Fields& f) override;

 private:
  void Populate() override;

  /// In the order of the controller's rows: idle currency, soft currency, then the cards.
  Handle<ProbabilityItem> m_coolPointsItem;
  Handle<ProbabilityItem> m_tapesItem;
  Handle<ProbabilityItem> m_epicCardsItem;
  Handle<ProbabilityItem> m_rareCardsItem;
  Handle<ProbabilityItem> m_commonCardsItem;
  Handle<ProbabilityItem> m_generatorCardsItem;
  Handle<Image> m_softIcon;
  Handle<Image> m_idleIcon;
  Injected<AssetService> m_assetService{this};
  Injected<CurrencyService> m_currencyService{this};
};

}  // namespace qf::game
