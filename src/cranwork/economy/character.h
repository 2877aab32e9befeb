#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cranwork/runtime/entity.h"
#include "cranwork/runtime/saved_data.h"
#include "cranwork/runtime/static_data.h"

namespace qf::cranwork {

struct CharacterData : StaticData, IEntityData, ISavedDataProvider {
  /// Its cards.
  std::vector<std::string> _associatedCurrencyIds;
  bool _isActive = true;

  CharacterData() { _isContentSpecific = true; }

  void Describe(Fields& f) override;
  std::shared_ptr<IEntityController> Create(DependencyContainer& container) const override;
  std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                              DependencyContainer& container) const override;
};

/// Has nothing of its own, so its file is never read back. A subclass with fields overrides `Deserialize`.
class CharacterSavedData : public BaseSavedData {
 public:
  using BaseSavedData::BaseSavedData;

  void Reset() override;

 protected:
  bool Deserialize() override { return false; }
};

/// A figure that collectors and generators list, tied to cards by its record.
class Character : public EntityController {
 public:
  Character(std::shared_ptr<const CharacterData> data, DependencyContainer& container);

  [[nodiscard]] const CharacterData& characterData() const { return *_characterData; }
  [[nodiscard]] CharacterSavedData& characterSavedData() const { return *_characterSavedData; }

 private:
  std::shared_ptr<const CharacterData> _characterData;
  std::shared_ptr<CharacterSavedData> _characterSavedData;
};

}  // namespace qf::cranwork
