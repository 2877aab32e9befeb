/*
 * Lets the player step through one character's costumes. Show picks the costume worn, fills the
 * row of views and collects the ids that the arrows may reach. An arrow does not change the
 * selection itself: it sends a costume event, and the handler that Follow subscribes takes it up,
 * as it does for changes made elsewhere. Show therefore has to come first, and the arrows move the
 * selection here only between Follow and Stop.
 */
#include "game/cards/costume_carousel.h"

#include <algorithm>

#include "cranwork/economy/character.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/model/characters.h"
#include "game/services/audio_manager.h"
#include "game/ui/cards/costume_view.h"
#include "game/ui/widgets/easy_tween.h"

namespace qf::game {

void CostumeCarousel::Describe(Fields& f) {
  f("m_leftCostumeButton", m_leftCostumeButton);
  f("m_rightCostumeButton", m_rightCostumeButton);
  f("m_costumeList", m_costumeList);
  f("m_costumeListContainer", m_costumeListContainer);
  f("m_wearParticles", m_wearParticles);
  f("m_characterFade", m_characterFade);
  f("m_changeCostumeSound", m_changeCostumeSound);
  f("m_wearCostumeSound", m_wearCostumeSound);
}

Button& CostumeCarousel::RightCostumeButton() const { return *m_rightCostumeButton; }

void CostumeCarousel::OnCreated() {
  lifetime() += m_leftCostumeButton->onClick().Subscribe([this] {
    m_audioManager->PostEvent(m_changeCostumeSound);
    GetNextCostume(-1);
  });
  lifetime() += m_rightCostumeButton->onClick().Subscribe([this] {
    m_audioManager->PostEvent(m_changeCostumeSound);
    // From a costume that is not obtained there is no neighbour to step to, so 0 asks for the
    // first one available instead.
    GetNextCostume(m_costumeSelected && m_costumeSelected->obtained() ? 1 : 0);
  });
}

void CostumeCarousel::Show(std::shared_ptr<cranwork::Character> character) {
  m_character = std::move(character);
  // Null when the character's record is of another type; the worn id then stays empty if the
  // character has none.
  const auto* record = dynamic_cast<const OrvikCharacterData*>(&m_character->characterData());
  std::string worn = WornCostumeId(*m_character);
  // A character that has never changed wears its first card.
  if (worn.empty() && record) worn = record->defaultCostume();
  m_costumeSelected = m_currencyManager->GetCurrency<cranwork::UpgradeableCurrency>(worn);
  if (!m_costumeSelected) throw Error("The character wears no card");

  // UpdateCostumesList only appends, so the ids of the character shown before must go first.
  m_costumesAvailable.clear();
  UpdateCostumesList();
  SetArrowButtons();
}

void CostumeCarousel::Follow() {
  // Ends the earlier subscription, so that calling Follow twice does not handle each change twice.
  m_costumeChanges.End();
  m_costumeChanges += m_eventManager->Subscribe<CharacterCostumeChangedEvent>(
      [this](const CharacterCostumeChangedEvent& event) { OnCostumeChanged(event); });
}

void CostumeCarousel::UpdateCostumesList() {
  const auto& ids = m_character->characterData()._associatedCurrencyIds;
  m_costumeListContainer->SetActive(ids.size() > 1);
  // The views are gathered before the loop reorders their nodes, so views[i] stays the same view
  // throughout.
  std::vector<CostumeView*> views = m_costumeList->FindAllInChildren<CostumeView>(Search::All);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto costume = m_currencyManager->GetCurrency<cranwork::UpgradeableCurrency>(ids[i]);
    if (!costume) continue;
    CostumeViewData viewData{m_character, costume};
    // Views from an earlier Show are reused by position, and new ones are created only past their
    // end.
    CostumeView* view = i < views.size() ? views[i] : nullptr;
    if (view) {
      view->node().SetActive(true);
      view->SetData(std::move(viewData));
    } else {
      view = &CostumeView::Create(*m_costumeList, std::move(viewData));
    }
    if (costume->available()) {
      m_costumesAvailable.push_back(ids[i]);
      // Moves the view behind the available ones placed so far. With costumes a, b, c and b not
      // available, a goes to 0 and c to 1, which leaves b last.
      view->node().SetSiblingIndex(static_cast<int>(m_costumesAvailable.size()) - 1);
    }
  }
  // A character with fewer costumes than the one before leaves views over; they are hidden and
  // kept for reuse.
  for (std::size_t i = ids.size(); i < views.size(); ++i) views[i]->node().SetActive(false);
}

void CostumeCarousel::SetArrowButtons() {
  if (!m_costumeSelected->obtained()) {
    m_leftCostumeButton->node().SetActive(false);
    m_rightCostumeButton->node().SetActive(!m_costumesAvailable.empty());
    return;
  }
  m_leftCostumeButton->node().SetActive(true);
  m_rightCostumeButton->node().SetActive(true);
  const auto found = std::ranges::find(m_costumesAvailable, m_costumeSelected->staticDataId());
  if (found == m_costumesAvailable.end()) return;
  // Both tests can hold: with a single available costume it is first and last, and both arrows
  // vanish.
  if (found == m_costumesAvailable.begin()) m_leftCostumeButton->node().SetActive(false);
  if (found + 1 == m_costumesAvailable.end()) m_rightCostumeButton->node().SetActive(false);
}

// Zero means the first available costume; otherwise the value is an offset from the one selected.
// Nothing is sent when the step leads outside the list.
void CostumeCarousel::GetNextCostume(int relative) {
  if (m_costumesAvailable.empty()) return;
  std::string target;
  if (relative == 0) {
    target = m_costumesAvailable.front();
  } else {
    const auto found = std::ranges::find(m_costumesAvailable, m_costumeSelected->staticDataId());
    if (found == m_costumesAvailable.end()) return;
    // The index is signed, so stepping left from 0 gives -1 and is caught below; with three
    // costumes, stepping right from 2 gives 3 and is caught as well.
    const auto index = (found - m_costumesAvailable.begin()) + relative;
    if (index < 0 || index >= std::ssize(m_costumesAvailable)) return;
    target = m_costumesAvailable[index];
  }
  m_eventManager->Send<CharacterCostumeChangedEvent>(m_character, std::move(target));
}

void CostumeCarousel::OnCostumeChanged(const CharacterCostumeChangedEvent& event) {
  // The event reaches every carousel that follows, so changes to other characters are dropped
  // here.
  if (event.character != m_character) return;
  auto costume = m_currencyManager->GetCurrency<cranwork::UpgradeableCurrency>(event.newCostume);
  // An unknown id leaves the old selection in place, which keeps m_costumeSelected non-null for
  // the arrows.
  if (!costume) return;
  m_costumeSelected = std::move(costume);
  // The arrows and the list depend on the new selection, so both are updated after it is stored
  // and before listeners hear of it.
  SetArrowButtons();
  ShowSelected();
  m_costumeWorn.Emit();
  if (m_characterFade) m_characterFade->Animate();
  if (m_wearParticles) m_wearParticles->Play();
  m_audioManager->PostEvent(m_wearCostumeSound);
}

// Where the list is narrower than its costumes, the one chosen by an arrow is brought into it.
void CostumeCarousel::ShowSelected() {
  auto* list = m_costumeListContainer ? m_costumeListContainer->Get<ScrollView>() : nullptr;
  if (!list || !m_costumeList) return;
  for (const CostumeView* view : m_costumeList->FindAllInChildren<CostumeView>()) {
    // Compares the card objects themselves, not their ids.
    if (view->Costume() == m_costumeSelected) {
      list->SetHorizontalNormalizedPosition(list->PositionCentering(view->node()).x);
      return;
    }
  }
}

}  // namespace qf::game
