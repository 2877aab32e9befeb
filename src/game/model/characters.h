#pragma once

#include <memory>
#include <string>

#include "cranwork/economy/character.h"
#include "cranwork/runtime/event.h"

namespace qf::game {

/// A character whose cards are its costumes.
struct OrvikCharacterData final : cranwork::CharacterData {
  std::string _contentId;

  /// The first of its cards; empty when it has none.
  [[nodiscard]] std::string defaultCostume() const;

  void Describe(Fields& f) override;
  std::shared_ptr<cranwork::ISavedData> CreateSavedData(const std::string& savedId,
                                                        cranwork::DependencyContainer& container) const override;
};

class OrvikCharacterSavedData final : public cranwork::CharacterSavedData {
 public:
  OrvikCharacterSavedData(std::string savedId, const cranwork::DependencyContainer& container, std::string costume)
      : CharacterSavedData(std::move(savedId), container), _costume(std::move(costume)) {}

  /// The id of the card that it wears.
  [[nodiscard]] const std::string& costume() const { return _costume; }
  void SetCharacterCostume(std::string costume) { SetAndSave(_costume, std::move(costume)); }

  void Describe(Fields& f) override;
  void Reset() override { SetCharacterCostume({}); }

 private:
  // Its parent reads nothing back, so the reading skips it. NOLINTNEXTLINE(bugprone-parent-virtual-call)
  bool Deserialize() override { return BaseSavedData::Deserialize(); }

  std::string _costume;
};

/// The id of the card that the character wears; empty for one of another kind, or one that wears none.
[[nodiscard]] std::string WornCostumeId(const cranwork::Character& character);

/// Puts a costume on a character of the game's own kind.
class CharacterCostumeChangedEvent final : public cranwork::IPlayerStateEvent {
 public:
  std::shared_ptr<cranwork::Character> character;
  std::string newCostume;

  void Initialize(std::shared_ptr<cranwork::Character> subject, std::string costume);
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<CharacterCostumeChangedEvent>; }
  void OnReturnToPool() override { *this = {}; }

 private:
  void Apply() override;
};

}  // namespace qf::game
