#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace qf {
class Button;
class Particles;
}  // namespace qf

namespace qf::cranwork {
class Character;
class CurrencyManager;
class IEventManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class AudioManager;
class CharacterCostumeChangedEvent;
class EasyTweenFadeComponent;

/// One character's costumes: the row of their cards, those that can be had first, and the two arrows that put on
/// the one before or after the costume selected. While it follows, each costume that the character puts on, from
/// here or anywhere, becomes the one selected and is worn with a flourish.
class CostumeCarousel final : public Component {
 public:
  void Describe(Fields& f) override;

  [[nodiscard]] Button& RightCostumeButton() const;
  /// Worn, or last put on; none before the first `Show`.
  [[nodiscard]] const std::shared_ptr<cranwork::UpgradeableCurrency>& costumeSelected() const {
    return m_costumeSelected;
  }
  /// Emitted once another costume is selected, before the flourish.
  [[nodiscard]] const Signal<>& costumeWorn() const { return m_costumeWorn; }

  /// Selects the costume that the character wears, or else its first. Throws when that names no card.
  void Show(std::shared_ptr<cranwork::Character> character);
  /// Until `Stop`, or the next `Follow`.
  void Follow();
  void Stop() { m_costumeChanges.End(); }

 private:
  void OnCreated() override;
  void UpdateCostumesList();
  void SetArrowButtons();
  void ShowSelected();
  void GetNextCostume(int relative);
  void OnCostumeChanged(const CharacterCostumeChangedEvent& event);

  Handle<Button> m_leftCostumeButton;
  Handle<Button> m_rightCostumeButton;
  Handle<Node> m_costumeList;
  Handle<Node> m_costumeListContainer;
  Handle<Particles> m_wearParticles;
  Handle<EasyTweenFadeComponent> m_characterFade;
  std::string m_changeCostumeSound;
  std::string m_wearCostumeSound;

  Injected<AudioManager> m_audioManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<cranwork::IEventManager> m_eventManager{this};

  std::shared_ptr<cranwork::Character> m_character;
  std::shared_ptr<cranwork::UpgradeableCurrency> m_costumeSelected;
  std::vector<std::string> m_costumesAvailable;
  Signal<> m_costumeWorn;
  Lifetime m_costumeChanges;
};

}  // namespace qf::game
