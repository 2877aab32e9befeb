/*
 * Turns a trunk's table of odds into six lines of text. The controller looks up a key per row
 * once, when it is built, and keeps the amount and probability it finds. `Populate` then hands
 * each row to its `ProbabilityItem`, which writes the two texts or hides itself, so a row that is
 * absent from the table simply does not appear.
 */
#include "game/store/ui_gacha_probabilities_screen.h"

#include <cmath>

#include "base/format.h"
#include "cranwork/economy/currency.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "game/services/asset_service.h"
#include "game/services/currency_service.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"

namespace qf::game {

GachaProbabilitiesController::GachaProbabilitiesController(Container& container, Data currencyProbabilities)
    : ScreenController(container, std::move(currencyProbabilities)) {
  const auto idOf = [](const CurrencyService::CurrencyPtr& currency) {
    return currency ? currency->currencyData().id() : std::string();
  };
  // The order must match `Row`, as the same index reads the key here and fills `m_values`:
  // `keys[1]`, the soft currency, ends up in `m_values[kSoft]`. A new row needs its entry in both
  // places.
  const std::array<std::string, kRows> keys{idOf(m_currencyService->IdleCurrency()),
                                            idOf(m_currencyService->SoftCurrency()),
                                            "rarity_epic",
                                            "rarity_rare",
                                            "rarity_common",
                                            "tag_generator_card"};
  for (std::size_t row = 0; row < keys.size(); ++row) {
    // A missing currency has an empty key; its row keeps 0 and 0 and is hidden later.
    if (keys[row].empty()) continue;
    if (const auto* odds = data().Find(keys[row])) m_values[row] = {odds->maximalAmount, odds->probability};
  }
}

void ProbabilityItem::Describe(Fields& f) {
  f("m_iconContainer", m_iconContainer);
  f("m_maximumCap", m_maximumCap);
  f("m_probability", m_probability);
}

void ProbabilityItem::SetValues(double maximumCap, double probability) {
  // Both values must be above 0. The texts of a hidden line are left as they were.
  const bool shown = maximumCap > 0 && probability > 0;
  node().SetActive(shown);
  if (!shown) return;
  m_maximumCap->SetText(m_i18n->Get("screen.store.gacha_info_quantity", ToDisplayableString(maximumCap)));
  m_probability->SetText(ProbabilityText(probability));
}

std::string ProbabilityItem::ProbabilityText(double probability) {
  const double percent = probability * 100;
  // A chance of 0.5 gives 50, a whole number, and so "50%"; 0.125 gives "12.5%". A product that
  // misses a whole number by a rounding error, such as 0.07 * 100, takes the second format, which
  // drops the empty decimals and still reads "7%".
  return percent == std::floor(percent) ? Format("{0:0}%", percent) : Format("{0:0.##}%", percent);
}

void UIGachaProbabilitiesScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_coolPointsItem", m_coolPointsItem);
  f("m_tapesItem", m_tapesItem);
  f("m_epicCardsItem", m_epicCardsItem);
  f("m_rareCardsItem", m_rareCardsItem);
  f("m_commonCardsItem", m_commonCardsItem);
  f("m_generatorCardsItem", m_generatorCardsItem);
  f("m_softIcon", m_softIcon);
  f("m_idleIcon", m_idleIcon);
}

void UIGachaProbabilitiesScreen::Populate() {
  if (const auto soft = m_currencyService->SoftCurrency()) {
    m_softIcon->SetSprite(m_assetService->GetCurrencySprite(soft->currencyData()));
  }
  if (const auto idle = m_currencyService->IdleCurrency()) {
    m_idleIcon->SetSprite(m_assetService->GetCurrencySprite(idle->currencyData()));
  }
  using enum GachaProbabilitiesController::Row;
  // Each widget is paired with its row by name, so the order of this list does not matter, unlike
  // that of the controller's keys.
  const std::array<std::pair<ProbabilityItem*, GachaProbabilitiesController::Row>, kRows> rows{
      {{m_coolPointsItem.get(), kIdle},
       {m_tapesItem.get(), kSoft},
       {m_epicCardsItem.get(), kEpicCards},
       {m_rareCardsItem.get(), kRareCards},
       {m_commonCardsItem.get(), kCommonCards},
       {m_generatorCardsItem.get(), kGeneratorCards}}};
  for (const auto& [item, row] : rows) {
    const auto& values = controller().SetUpData(row);
    item->SetValues(values.maximalAmount, values.probability);
  }
}

}  // namespace qf::game
