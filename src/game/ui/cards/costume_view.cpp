/*
 * Shows one costume as locked, not found yet or obtained. SetData stores the record, and Refresh
 * works out the state from the costume's obtained and available flags before handing over to
 * ShowLocked or ShowObtained where needed. Pressing the button for an obtained costume marks it as
 * selected and sends CharacterCostumeChangedEvent. The view subscribes to the same event and
 * compares the new costume's id with its own, which is how a costume put on elsewhere changes this
 * button. The selection is not stored in the view: it comes from the character's saved data, the
 * click or the event.
 */
#include "game/ui/cards/costume_view.h"

#include "base/text.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/model/characters.h"
#include "game/model/collectors.h"
#include "game/model/currencies.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/ui/cards/card_view.h"
#include "game/ui/cards/instantiate_view.h"
#include "game/ui/effects/floating_text.h"

namespace qf::game {
namespace {

// Cuts a longer category id down to the known name it contains, so that "generator_speed_x" gives
// "generator_speed". An id with neither name comes back whole, as a view into the argument, so it
// must not outlive that string.
std::string_view CategoryName(std::string_view categoryId) {
  for (const std::string_view name : {"generator_payout", "generator_speed"}) {
    if (categoryId.find(name) != std::string_view::npos) return name;
  }
  return categoryId;
}

}  // namespace

CostumeView& CostumeView::Create(Node& parent, CostumeViewData data) {
  return InstantiateView<CostumeView>(parent, AssetsOf(parent).GetCostumeView(), std::move(data));
}

void CostumeView::Describe(Fields& f) {
  f("m_lockedContainer", m_lockedContainer);
  f("m_unlockedContainer", m_unlockedContainer);
  f("m_unlockedCostumeUpgradeContainer", m_unlockedCostumeUpgradeContainer);
  f("m_unlockedCostumeUpgrade", m_unlockedCostumeUpgrade);
  f("m_unlockedCostumeLevelContainer", m_unlockedCostumeLevelContainer);
  f("m_unlockedCostumeLevel", m_unlockedCostumeLevel);
  f("m_unlockedCardView", m_unlockedCardView);
  f("m_unlockedCostumeName", m_unlockedCostumeName);
  f("m_lockedCostumeName", m_lockedCostumeName);
  f("m_unlockedModifiableIcon", m_unlockedModifiableIcon);
  f("m_unlockedModifiableTitle", m_unlockedModifiableTitle);
  f("m_lockedConditionTitle", m_lockedConditionTitle);
  f("m_button", m_button);
  f("m_selectCostumeButtonText", m_selectCostumeButtonText);
  f("m_notFoundText", m_notFoundText);
  f("m_selectedButtonBackground", m_selectedButtonBackground);
  f("m_unselectedButtonBackground", m_unselectedButtonBackground);
}

Button& CostumeView::button() const { return *m_button; }

void CostumeView::OnCreated() {
  // Both subscriptions capture this, so they are added to lifetime() to tie them to the component.
  lifetime() += m_button->onClick().Subscribe([this] { OnButtonClick(); });
  if (!m_eventManager) return;
  lifetime() += m_eventManager->Subscribe<CharacterCostumeChangedEvent>([this](const auto& event) {
    // The event can arrive before SetData has supplied a costume.
    if (Costume()) ShowSelected(event.newCostume == Costume()->staticDataId());
  });
}

void CostumeView::SetData(CostumeViewData data) {
  m_costumeViewData = std::move(data);
  Refresh();
}

void CostumeView::Refresh() {
  if (!Costume()) return;
  const bool obtained = Costume()->obtained();
  // Being obtained wins: such a costume is not locked even when available() is false.
  const bool locked = !obtained && !Costume()->available();
  m_unlockedContainer->SetActive(!locked);
  m_lockedContainer->SetActive(locked);
  // At most one of these two containers is on, and neither is while the costume is not obtained.
  m_unlockedCostumeUpgradeContainer->SetActive(obtained && Costume()->CanUpgrade());
  m_unlockedCostumeLevelContainer->SetActive(obtained && !Costume()->CanUpgrade());
  m_unlockedModifiableIcon->node().SetActive(obtained);
  m_unlockedModifiableTitle->node().SetActive(obtained);
  if (locked) return ShowLocked();

  // The colour mode stays at IGNORE, so CardView itself tints a costume not obtained yet and gives
  // it the not-found frame.
  m_unlockedCardView->SetData({.currency = Costume(), .shouldShowInfo = obtained});
  // A costume not found yet cannot be worn: no button offers it, and a line says where it may be.
  m_button->node().SetActive(obtained);
  // The line is optional: a view without it simply shows no hint.
  if (m_notFoundText) {
    m_notFoundText->node().SetActive(!obtained);
    m_notFoundText->SetText(m_i18n->Get("floating_text.costume_not_found"));
  }
  if (obtained) return ShowObtained();
  m_unlockedCostumeName->SetText(m_i18n->Get("screen.costume_not_found"));
}

// Dereferences the character, so the record of an obtained costume must have one.
void CostumeView::ShowObtained() {
  m_unlockedCostumeUpgrade->SetText(ToDisplayableLevel(*Costume()));
  m_unlockedCostumeLevel->SetText(ToDisplayableLevel(*Costume()));
  const auto* saved = dynamic_cast<const OrvikCharacterSavedData*>(&data().character->characterSavedData());
  // Saved data of another type counts as not wearing this costume.
  ShowSelected(saved && saved->costume() == Costume()->staticDataId());
  m_unlockedCostumeName->SetText(m_i18n->GetCurrencyName(Costume()->currencyData()));
  m_unlockedModifiableIcon->SetSprite(m_assetService->GetModifiableIcon(*Costume()));
  // Refresh has just switched the icon on; it goes off again when there is no sprite for it.
  m_unlockedModifiableIcon->node().SetActive(m_unlockedModifiableIcon->sprite() != nullptr);
  m_unlockedModifiableTitle->SetText(ToUpper(BonusTitle()));
}

void CostumeView::ShowLocked() {
  m_lockedCostumeName->SetText(m_i18n->Get("screen.costume_blocked"));
  if (const auto* record = dynamic_cast<const OrvikUpgradeableCurrencyData*>(&Costume()->currencyData())) {
    const int stage = GetAvailableAtStage(*record);
    // Stage -1 means no episode unlocks the costume, so a general text is used; any other stage is
    // put into the episode text.
    m_lockedConditionTitle->SetText(stage == -1 ? m_i18n->Get("floating_text.character_view")
                                                : m_i18n->Get("unlock_on_episode", stage));
  }
}

void CostumeView::ShowSelected(bool selected) {
  m_button->node().Get<Image>()->SetSprite(selected ? m_selectedButtonBackground : m_unselectedButtonBackground);
  // A costume not found yet is worn by nobody, whatever its button looks like.
  const bool worn = selected && Costume() && Costume()->obtained();
  m_selectCostumeButtonText->SetText(m_i18n->Get(worn ? "button.selected" : "button.select"));
}

// Names the first modifier only. One that affects everything is named by category, so an id
// containing "generator_payout" uses the key "modifier.generator_payout.name". Any other is
// followed from its generator to that generator's card, whose name is used; if either is missing
// the title is empty.
std::string CostumeView::BonusTitle() const {
  if (Costume()->modifierDatas().empty()) return {};
  const cranwork::ModifierData& bonus = Costume()->modifierDatas().front();
  if (bonus._affectAll) return m_i18n->Get(Format("modifier.{0}.name", CategoryName(bonus._modifierCategoryId)));
  const auto generator = m_staticDataManager->GetData<cranwork::GeneratorData>(bonus._modifiableId);
  const auto card = generator ? m_currencyManager->GetCurrency(GetUpgradeableCurrencyId(*generator)) : nullptr;
  return card ? m_i18n->GetCurrencyName(card->currencyData()) : std::string();
}

void CostumeView::OnButtonClick() {
  if (Costume()->obtained()) {
    // The button changes before the event goes out, so it does not wait for the event to come
    // back.
    ShowSelected(true);
    m_eventManager->Send<CharacterCostumeChangedEvent>(data().character, Costume()->staticDataId());
  } else {
    // The text tells a costume that can already be found from one that is not available yet.
    m_floatingTexts->Create(
        {m_i18n->Get(Costume()->available() ? "floating_text.costume_not_found" : "floating_text.costume_locked")});
  }
}

}  // namespace qf::game
