#pragma once

#include <memory>
#include <string>
#include <string_view>

// What the lessons look up in the town and among the cards.
namespace qf::cranwork {
class Content;
class CurrencyManager;
class GeneratorEntity;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class CurrencyService;
class GeneratorAutomate;
class UIGeneratorPanel;
struct GeneratorPanelManager;

/// The first of the current stage's generators that is made from the record, if there is a stage.
[[nodiscard]] std::shared_ptr<cranwork::GeneratorEntity> StageGenerator(const cranwork::Content& content,
                                                                        std::string_view generatorId);
[[nodiscard]] UIGeneratorPanel* ControlsOf(const GeneratorPanelManager& panels, const std::string& generatorId);
/// The automate balloon over the generator in the town.
[[nodiscard]] GeneratorAutomate* WorldAutomateButton(const GeneratorPanelManager& panels,
                                                     const std::string& generatorId);
/// The generator's own card; none without one.
[[nodiscard]] std::shared_ptr<cranwork::UpgradeableCurrency> CardOf(const cranwork::GeneratorEntity& generator,
                                                                    const cranwork::CurrencyManager& currencies);
/// Pays the idle currency that the automation lacks, so that the lesson can be taken.
void GiveMissingCurrencyForAutomate(const cranwork::GeneratorEntity& generator, const CurrencyService& currencies);
/// Gives the cards that the card's next level asks for and the player lacks, its own copies among them.
void GiveMissingCopies(const cranwork::UpgradeableCurrency& card, cranwork::CurrencyManager& currencies);

}  // namespace qf::game
