/*
 * Builds a character and its saved record from the static data, which the character then shares.
 */
#include "cranwork/economy/character.h"

#include "cranwork/runtime/entity_records.h"

namespace qf::cranwork {

void CharacterData::Describe(Fields& f) {
  StaticData::Describe(f);
  f("_associatedCurrencyIds", _associatedCurrencyIds);
  f("_isActive", _isActive);
  f("_isContentSpecific", _isContentSpecific);
}

std::shared_ptr<IEntityController> CharacterData::Create(DependencyContainer& container) const {
  // Passes on shared ownership of this record, so the character can outlive other holders of it.
  return std::make_shared<Character>(SharedFrom(this), container);
}

std::shared_ptr<ISavedData> CharacterData::CreateSavedData(const std::string& savedId,
                                                           DependencyContainer& container) const {
  return std::make_shared<CharacterSavedData>(savedId, container);
}

void CharacterSavedData::Reset() {
  ClearTimes();
  Save();
}

// The base reads the id before `data` is moved. The saved record is then looked up through
// `_characterData`, which must stay declared first.
Character::Character(std::shared_ptr<const CharacterData> data, DependencyContainer& container)
    : EntityController(data->id()),
      _characterData(std::move(data)),
      _characterSavedData(RequireSavedData<CharacterSavedData>(*_characterData, container)) {}

}  // namespace qf::cranwork
