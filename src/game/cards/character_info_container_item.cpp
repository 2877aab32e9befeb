/*
 * Fills a view with what a set of modifiers improves. The first modifier decides the heading: a
 * category icon and name when it affects everything, otherwise the card of the generator that it
 * targets. Create instantiates the template and fills it straight away through SetCharacterInfo,
 * which can be called again to show other modifiers.
 */
#include "game/cards/character_info_container_item.h"

#include "base/text.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/runtime/static_data_manager.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "game/model/collectors.h"
#include "game/services/i18n.h"
#include "game/ui/cards/instantiate_view.h"

namespace qf::game {

CharacterInfoContainerItem& CharacterInfoContainerItem::Create(Node& parent,
                                                               std::span<const cranwork::ModifierData> modifiers,
                                                               int level, bool showInPercent) {
  const TemplateRef source = AssetsOf(parent).GetInfoContainer();
  // A missing template throws, so the returned reference is always to a real item.
  if (!source) throw Error("There is no template for CharacterInfoContainerItem");
  auto& item = source->Instantiate<CharacterInfoContainerItem>(parent);
  item.SetCharacterInfo(modifiers, level, showInPercent);
  return item;
}

void CharacterInfoContainerItem::Describe(Fields& f) {
  f("m_specialCardIcon", m_specialCardIcon);
  f("m_cardView", m_cardView);
  f("m_label", m_label);
  f("m_firstBonus", m_firstBonus);
  f("m_secondBonus", m_secondBonus);
}

void CharacterInfoContainerItem::SetCharacterInfo(std::span<const cranwork::ModifierData> modifiers, int level,
                                                  bool showInPercent) {
  // An empty set leaves the view as it was.
  if (modifiers.empty()) return;
  const cranwork::ModifierData& first = modifiers.front();
  m_cardView->node().SetActive(!first._affectAll);
  m_specialCardIcon->node().SetActive(first._affectAll);
  if (first._affectAll) {
    // A copy, because a category that contains one of the two family keys is cut down to that key.
    // Icon and name are then both looked up under the family instead of the longer id.
    std::string category = first._modifierCategoryId;
    for (const std::string_view family :
         {UpgradingCurrencyScreen::GENERATOR_PAYOUT_KEY, UpgradingCurrencyScreen::GENERATOR_SPEED_KEY}) {
      if (Contains(category, family)) category = family;
    }
    m_specialCardIcon->SetSprite(m_assetService->GetModifierCategoryIcon(category));
    m_label->SetText(ToUpper(m_i18n->Get("modifier." + category + ".name")));
  } else if (const auto generator = m_staticDataManager->HasData<cranwork::GeneratorData>(first._modifiableId)
                                        ? m_staticDataManager->GetData<cranwork::GeneratorData>(first._modifiableId)
                                        : nullptr) {
    // A modifier names a generator, while the view shows a card, so the generator's data is used
    // to find its card. If either lookup finds nothing, the label and card are not touched, but
    // the bonus rows below are still filled.
    const auto card = m_currencyManager->GetCurrency(GetUpgradeableCurrencyId(*generator));
    if (card) {
      m_cardView->SetData({.currency = card, .shouldShowInfo = true, .color = CardViewColor::FORCE_COLOR});
      m_label->SetText(ToUpper(m_i18n->GetCurrencyName(card->currencyData())));
    }
  }
  m_firstBonus->SetGeneratorInfo(first, level, showInPercent);
  // There are two rows at most; modifiers after the second are not shown.
  m_secondBonus->node().SetActive(modifiers.size() > 1);
  if (modifiers.size() > 1) m_secondBonus->SetGeneratorInfo(modifiers[1], level, showInPercent);
}

}  // namespace qf::game
