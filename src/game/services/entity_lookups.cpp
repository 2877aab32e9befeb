/*
 * Connects cards, producers, characters and stages through their text ids, and reads facts out of
 * ids and tags. The finders pass a list and an id function to `FindBy` and give null when nothing
 * matches. Other functions test tags or parts of ids, so the spelling of ids in the static data
 * decides their results.
 */
#include "game/services/entity_lookups.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/stage.h"
#include "game/model/active_content.h"
#include "game/model/collectors.h"
#include "game/model/currencies.h"
#include "game/model/time_skip.h"

namespace qf::game {

using namespace cranwork;

namespace {

// Neither tag contains the other, so a partial match on one never finds the other.
constexpr std::string_view kCharacterTag = "tag_character_card";
constexpr std::string_view kCostumeTag = "tag_character_costume_card";

// These three give `FindBy` one signature for the different ids of a producer: its own record, its
// card, and the id that modifiers refer to.
std::string RecordIdOf(const BaseCollectorEntity& producer) { return producer.baseCollectorData().id(); }
std::string CardIdOf(const BaseCollectorEntity& producer) { return GetUpgradeableCurrencyId(producer); }
std::string ModifiableIdOf(const BaseCollectorEntity& producer) { return producer.modifiableId(); }

// Searches the list in order and returns the first match, so of two producers with the same id the
// later one is never found.
template <class Producer>
std::shared_ptr<Producer> FindBy(const std::vector<std::shared_ptr<Producer>>& producers,
                                 std::string (*idOf)(const BaseCollectorEntity&), std::string_view id) {
  const auto found = std::ranges::find_if(producers, [&](const auto& producer) { return idOf(*producer) == id; });
  return found != producers.end() ? *found : nullptr;
}

// The tag alone is not enough: the record must also be of the game's own card type.
bool IsGameCardTagged(const Currency& card, std::string_view tag) {
  const CurrencyData& data = card.currencyData();
  return dynamic_cast<const OrvikUpgradeableCurrencyData*>(&data) && ContainsTag(data, tag);
}

}  // namespace

std::string GetUpgradeableCurrencyId(const BaseCollectorEntity& producer) {
  return GetUpgradeableCurrencyId(producer.baseCollectorData());
}

// The first id in the list counts as the active one, so the order in the data matters. A character
// without cards gives "".
std::string GetActiveUpgradeableCurrencyId(const CharacterData& character) {
  return character._associatedCurrencyIds.empty() ? "" : character._associatedCurrencyIds.front();
}

// Ascension modifiers are passed over, and the first of the others names the generator. A card
// that has only ascension modifiers, or none, gives "".
std::string GetModifierGeneratorId(const UpgradeableCurrency& card) {
  for (const ModifierData& modifier : card.modifierDatas()) {
    if (!modifier.IsOfKind(ModifierKind::AscensionPower)) return modifier._modifiableId;
  }
  return "";
}

std::shared_ptr<CollectorEntity> FindCollectorEntityById(const Content& content, std::string_view collectorId) {
  return FindBy(content.collectorEntities(), RecordIdOf, collectorId);
}

// Compares the card's record id with the card id that each collector's data names, not with the
// collector's own id.
std::shared_ptr<CollectorEntity> FindCollectorEntityByUpgradeableCurrency(const Content& content,
                                                                          const Currency& card) {
  return FindBy(content.collectorEntities(), CardIdOf, card.staticDataId());
}

std::shared_ptr<GeneratorEntity> FindEntityByGeneratorId(const Stage& stage, std::string_view generatorId) {
  return FindBy(stage.generatorEntities(), RecordIdOf, generatorId);
}

std::shared_ptr<GeneratorEntity> FindEntityByUpgradeableCurrency(const Stage& stage, const Currency& card) {
  return FindBy(stage.generatorEntities(), CardIdOf, card.staticDataId());
}

// Takes the id that a modifier targets, such as the one `GetModifierGeneratorId` returns, and not
// the generator's record id.
std::shared_ptr<GeneratorEntity> FindEntityByModifierId(const Stage& stage, std::string_view modifiableId) {
  return FindBy(stage.generatorEntities(), ModifiableIdOf, modifiableId);
}

double GetCurrencyRequirementForUpgrade(const UpgradeableCurrency& card, const Currency& currency) {
  // Asked by record id, so an event's copy of a currency is not the same as the plain one here.
  return card.GetUpgradeRequirement(currency.staticDataId());
}

// Levels count from 0 inside the game and from 1 on screen: level 0 shows as "1".
std::string ToDisplayableLevel(const UpgradeableCurrency& card) { return ToText(card.level() + 1); }

std::string ToDisplayableLevel(const UpgradeableCurrencyRequirement& requirement) {
  return ToText(requirement._upgradeableCurrencyLevel + 1);
}

// Progress is a fraction of the whole duration: 0.25 of a duration of 8 leaves 6. A producer
// without a state counts as not started and gives its full duration.
double GetRemainingDuration(const BaseCollectorEntity& producer) {
  const float progress = producer.generatorState() ? producer.generatorState()->progress() : 0;
  return static_cast<double>(1 - progress) * static_cast<double>(producer.duration());
}

// Each of these types has its own `_resource`, so each needs its own cast. A type without a case
// here falls through to its id, which then serves as the resource name.
std::string GetResourceFromCurrencyData(const CurrencyData& currency) {
  if (const auto* money = dynamic_cast<const OrvikCurrencyData*>(&currency)) return money->_resource;
  if (const auto* card = dynamic_cast<const OrvikUpgradeableCurrencyData*>(&currency)) return card->_resource;
  if (const auto* timeSkip = dynamic_cast<const OrvikTimeSkipCurrencyData*>(&currency)) return timeSkip->_resource;
  return currency.id();
}

// Matches part of a tag id: "tag_character_card" is also found in "tag_character_card_rare".
bool ContainsTag(const CurrencyData& currency, std::string_view text) {
  return std::ranges::any_of(currency._tagIds, [text](const std::string& id) { return Contains(id, text); });
}

// Costumes count as characters here.
bool IsCharacter(const Currency& card) { return IsGameCardTagged(card, kCharacterTag) || IsCostume(card); }

// Unlike the overload for a `Currency`, this checks neither the record's type nor the costume tag,
// so the two can differ for the same card.
bool IsCharacter(const CurrencyData& card) { return ContainsTag(card, kCharacterTag); }

bool IsCostume(const Currency& card) { return IsGameCardTagged(card, kCostumeTag); }

std::string GetCharacterPlotPointResource(const Currency& card) {
  // "character_card_knight" becomes "knight". A card that is no character gives "".
  return IsCharacter(card) ? ReplaceAll(GetResourceFromCurrencyData(card.currencyData()), "character_card_", "") : "";
}

std::optional<int> TryParseStageNumber(std::string_view stageId) {
  constexpr std::string_view kPrefix = "stage_";
  if (!stageId.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = stageId.substr(kPrefix.size());
  // Only digits may follow the prefix: "stage_12" gives 12, while "stage_12b" and "stage_-3" give
  // nothing.
  return digits.find_first_not_of("0123456789") == std::string_view::npos ? ParseNumber<int>(digits) : std::nullopt;
}

std::optional<int> TryParseStageNumber(const Stage& stage) { return TryParseStageNumber(stage.stageData().id()); }

int GetAvailableAtStage(const OrvikUpgradeableCurrencyData& card) {
  // -1 stands for a card whose text names no stage. It cannot be mistaken for a real number, since
  // a parsed one has no sign.
  return TryParseStageNumber(card._availableAt).value_or(-1);
}

// Compares the whole id, while the two event tests below accept their text anywhere in it, so one
// id can satisfy both. Null answers false in all three.
bool IsMainGame(const Content* content) { return content && content->contentData().id() == MAIN_GAME_CONTENT_ID; }

bool IsMiniEvent(const Content* content) { return content && Contains(content->contentData().id(), "event_mi"); }

bool IsArcadeEvent(const Content* content) { return content && Contains(content->contentData().id(), "arcade"); }

}  // namespace qf::game
