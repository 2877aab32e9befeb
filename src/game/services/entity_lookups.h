#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qf::cranwork {
class BaseCollectorEntity;
struct CharacterData;
class CollectorEntity;
class Content;
class Currency;
struct CurrencyData;
class GeneratorEntity;
class Stage;
class UpgradeableCurrency;
struct UpgradeableCurrencyRequirement;
}  // namespace qf::cranwork

// Small questions that the screens ask of the framework's entities. Where nothing matches, an id is empty and an
// entity is none; where several do, the first counts.
namespace qf::game {

struct OrvikUpgradeableCurrencyData;

/// The card of a generator or a collector.
[[nodiscard]] std::string GetUpgradeableCurrencyId(const cranwork::BaseCollectorEntity& producer);
[[nodiscard]] std::string GetActiveUpgradeableCurrencyId(const cranwork::CharacterData& character);
/// What the card boosts, leaving its ascension power aside.
[[nodiscard]] std::string GetModifierGeneratorId(const cranwork::UpgradeableCurrency& card);

[[nodiscard]] std::shared_ptr<cranwork::CollectorEntity> FindCollectorEntityById(const cranwork::Content& content,
                                                                                 std::string_view collectorId);
[[nodiscard]] std::shared_ptr<cranwork::CollectorEntity> FindCollectorEntityByUpgradeableCurrency(
    const cranwork::Content& content, const cranwork::Currency& card);
[[nodiscard]] std::shared_ptr<cranwork::GeneratorEntity> FindEntityByGeneratorId(const cranwork::Stage& stage,
                                                                                 std::string_view generatorId);
[[nodiscard]] std::shared_ptr<cranwork::GeneratorEntity> FindEntityByUpgradeableCurrency(
    const cranwork::Stage& stage, const cranwork::Currency& card);
[[nodiscard]] std::shared_ptr<cranwork::GeneratorEntity> FindEntityByModifierId(const cranwork::Stage& stage,
                                                                                std::string_view modifiableId);

/// What the card's next level asks of the currency, or -1.
[[nodiscard]] double GetCurrencyRequirementForUpgrade(const cranwork::UpgradeableCurrency& card,
                                                      const cranwork::Currency& currency);

/// The player counts levels from 1.
[[nodiscard]] std::string ToDisplayableLevel(const cranwork::UpgradeableCurrency& card);
[[nodiscard]] std::string ToDisplayableLevel(const cranwork::UpgradeableCurrencyRequirement& requirement);
/// The milliseconds left of its cycle.
[[nodiscard]] double GetRemainingDuration(const cranwork::BaseCollectorEntity& producer);

/// The name under which a currency's art and texts are found: its resource, or its id for a kind that has none.
[[nodiscard]] std::string GetResourceFromCurrencyData(const cranwork::CurrencyData& currency);
/// Whether one of its tag ids contains the text.
[[nodiscard]] bool ContainsTag(const cranwork::CurrencyData& currency, std::string_view text);
/// Costumes included.
[[nodiscard]] bool IsCharacter(const cranwork::Currency& card);
/// Costumes not included.
[[nodiscard]] bool IsCharacter(const cranwork::CurrencyData& card);
[[nodiscard]] bool IsCostume(const cranwork::Currency& card);
/// "<actor>.<costume>" for a character's card. `AssetService` has its picture and its figure.
[[nodiscard]] std::string GetCharacterPlotPointResource(const cranwork::Currency& card);

/// 7 for "stage_007". None for any other form of id.
[[nodiscard]] std::optional<int> TryParseStageNumber(std::string_view stageId);
[[nodiscard]] std::optional<int> TryParseStageNumber(const cranwork::Stage& stage);
/// The number of the stage that brings the card, or -1.
[[nodiscard]] int GetAvailableAtStage(const OrvikUpgradeableCurrencyData& card);

// All false for none.
[[nodiscard]] bool IsMainGame(const cranwork::Content* content);
[[nodiscard]] bool IsMiniEvent(const cranwork::Content* content);
[[nodiscard]] bool IsArcadeEvent(const cranwork::Content* content);

}  // namespace qf::game
