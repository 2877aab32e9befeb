/*
 * Gives characters a costume that is saved with them, named by the id of one of their cards. New
 * saved data starts with the first card, `WornCostumeId` reads the current one, and
 * `CharacterCostumeChangedEvent` changes it.
 */
#include "game/model/characters.h"

namespace qf::game {

std::string OrvikCharacterData::defaultCostume() const {
  return _associatedCurrencyIds.empty() ? std::string() : _associatedCurrencyIds.front();
}

void OrvikCharacterData::Describe(Fields& f) {
  CharacterData::Describe(f);
  f("_contentId", _contentId);
}

std::shared_ptr<cranwork::ISavedData> OrvikCharacterData::CreateSavedData(
    const std::string& savedId, cranwork::DependencyContainer& container) const {
  return std::make_shared<OrvikCharacterSavedData>(savedId, container, defaultCostume());
}

void OrvikCharacterSavedData::Describe(Fields& f) {
  CharacterSavedData::Describe(f);
  f("_costume", _costume);
}

std::string WornCostumeId(const cranwork::Character& character) {
  // The pointer form of the cast yields null for another kind of character, which then counts as
  // wearing nothing.
  const auto* saved = dynamic_cast<const OrvikCharacterSavedData*>(&character.characterSavedData());
  return saved ? saved->costume() : std::string();
}

void CharacterCostumeChangedEvent::Initialize(std::shared_ptr<cranwork::Character> subject, std::string costume) {
  character = std::move(subject);
  newCostume = std::move(costume);
}

void CharacterCostumeChangedEvent::Apply() {
  // The reference form throws `std::bad_cast` for another kind. `Initialize` must have set the
  // character before this runs.
  dynamic_cast<OrvikCharacterSavedData&>(character->characterSavedData()).SetCharacterCostume(newCostume);
}

}  // namespace qf::game
