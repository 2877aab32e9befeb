/*
 * Finds generators, panels and cards for the lessons, and tops up what the player lacks. The
 * lookups answer null when something is absent, so callers must test the result. The two giving
 * functions add only the shortfall and leave a sufficient balance alone.
 */
#include "game/tutorials/lookups.h"

#include "cranwork/economy/currency.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/world/generator_automate.h"
#include "game/world/generator_panel.h"
#include "game/world/generator_panel_manager.h"
#include "game/world/panel/ui_generator_panel.h"

namespace qf::game {

std::shared_ptr<cranwork::GeneratorEntity> StageGenerator(const cranwork::Content& content,
                                                          std::string_view generatorId) {
  const auto& stage = content.currentStage();
  return stage ? FindEntityByGeneratorId(*stage, generatorId) : nullptr;
}

UIGeneratorPanel* ControlsOf(const GeneratorPanelManager& panels, const std::string& generatorId) {
  const auto* found = panels.UIGeneratorPanels.Find(generatorId);
  // `Find` gives a pointer to the stored entry, so both an unknown id and an empty entry come out
  // as null.
  return found ? found->get() : nullptr;
}

GeneratorAutomate* WorldAutomateButton(const GeneratorPanelManager& panels, const std::string& generatorId) {
  const auto* panel = panels.GeneratorPanels.Find(generatorId);
  // The entry is tested before the panel in it, since either may be null.
  return panel && *panel ? (*panel)->node().FindInChildren<GeneratorAutomate>(Search::All) : nullptr;
}

std::shared_ptr<cranwork::UpgradeableCurrency> CardOf(const cranwork::GeneratorEntity& generator,
                                                      const cranwork::CurrencyManager& currencies) {
  const std::string cardId = GetUpgradeableCurrencyId(generator);
  // An empty id means that the generator has no card, so the currencies are not asked.
  return cardId.empty() ? nullptr : currencies.GetCurrency<cranwork::UpgradeableCurrency>(cardId);
}

void GiveMissingCurrencyForAutomate(const cranwork::GeneratorEntity& generator, const CurrencyService& currencies) {
  if (generator.CanAutomate()) return;
  const auto idle = currencies.IdleCurrency();
  // With a cost of 500 and a balance of 320, 180 is added.
  const double missing = generator.costToAutomate() - idle->Get();
  // The balance may already cover the cost here; adding the negative difference would take
  // currency away.
  if (missing > 0) idle->Add(missing);
}

void GiveMissingCopies(const cranwork::UpgradeableCurrency& card, cranwork::CurrencyManager& currencies) {
  const auto* requirements = card.GetNextUpgradeRequirement();
  // No requirements, nothing to give.
  if (!requirements) return;
  for (const cranwork::UpgradeRequirement& requirement : *requirements) {
    const auto currency = currencies.GetCurrency(requirement._requirementId);
    // Only cards are given; any other currency that the upgrade asks for is left to the player.
    // The cast also yields null for a null currency, so the lines below can rely on one.
    if (!dynamic_cast<const cranwork::UpgradeableCurrency*>(currency.get())) continue;
    // If 10 copies are asked for and 7 are held, 3 are given.
    const double missing = requirement._requiredAmount - currency->Get();
    if (missing > 0) currencies.AddCurrencyAmount(requirement._requirementId, missing);
  }
}

}  // namespace qf::game
