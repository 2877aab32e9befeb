/*
 * Shows how an upgrade changed a generator's payout and speed, as amounts before and after.
 * Populate fills the generator's name and pictures, then passes the modifiers of the upgraded
 * costume, or of the cards that affect the generator, to ShowChange, which fills and shows a row
 * when the amount differs. OnBeforeShow then animates the picture and the rows that are active, so
 * it relies on Populate having run. The tweens share m_tweens, which is ended after the screen
 * hides.
 */
#include "game/cards/upgrading_currency_screen.h"

#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/motion/tween.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "game/model/currencies.h"
#include "game/services/entity_lookups.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"

namespace qf::game {

void GeneratorBonusItem::Describe(Fields& f) {
  f("m_modifierIcon", m_modifierIcon);
  f("m_currentValueText", m_currentValueText);
  f("m_arrow", m_arrow);
  f("m_nextValueText", m_nextValueText);
}

// Writes the amounts at the given level and the one after it. An amount of 1.5 reads as x1.5, or
// as +50% in percent form, because 1 stands for no bonus.
void GeneratorBonusItem::SetGeneratorInfo(const cranwork::ModifierData& modifier, int level, bool showInPercent) {
  const auto textAt = [&](int index) {
    const double amount = modifier.GetAmount(index);
    return showInPercent ? "+" + ToDisplayableString((amount - 1) * 100, false, true) + "%"
                         : "x" + ToDisplayableString(amount, false, true);
  };
  m_modifierIcon->SetSprite(m_assetService->GetModifierCategoryIcon(modifier._modifierCategoryId));
  m_currentValueText->SetText(textAt(level));
  m_nextValueText->SetText(textAt(level + 1));
}

// Call this after SetGeneratorInfo, which sets the category icon on the same image and would
// overwrite this one.
void GeneratorBonusItem::SetCurrencyIcon(const cranwork::CollectorEntity& collector) {
  m_modifierIcon->SetSprite(m_assetService->GetCollectorPayoutIcon(collector));
}

Image& GeneratorBonusItem::arrow() const { return *m_arrow; }

Text& GeneratorBonusItem::nextValueText() const { return *m_nextValueText; }

void UpgradingCurrencyScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_generatorName", m_generatorName);
  f("m_generatorIcon", m_generatorIcon);
  f("m_generatorImage", m_generatorImage);
  f("m_cardView", m_cardView);
  f("m_currencyBonusItem", m_currencyBonusItem);
  f("m_speedBonusItem", m_speedBonusItem);
  f("m_animationsDelay", m_animationsDelay);
  f("m_animationsDuration", m_animationsDuration);
  f("m_easeType", m_easeType);
}

void UpgradingCurrencyScreen::Populate() {
  const cranwork::UpgradeableCurrency& generatorCard = *data().generatorCurrency;
  m_generatorName->SetText(m_i18n->GetCurrencyName(generatorCard.currencyData()));
  m_generatorImage->SetSprite(m_assetService->GetGeneratorMiniatureSprite(generatorCard.currencyData()));
  m_generatorIcon->SetSprite(m_assetService->GetCurrencyIcon(generatorCard.currencyData()));
  // Both rows start hidden and only ShowChange turns them on, so a row from an earlier use cannot
  // linger.
  m_currencyBonusItem->node().SetActive(false);
  m_speedBonusItem->node().SetActive(false);
  m_cardView->node().SetActive(data().cardViewData.has_value());

  if (data().cardViewData) {
    m_cardView->SetData(*data().cardViewData);
    const auto costume = m_cardView->upgradeableCurrency();
    // The upgrade is already applied, so level() is the new level and one less is the old: a
    // costume now at level 5 compares 4 with 5.
    for (const auto& modifier : costume->modifierDatas()) ShowChange(modifier, costume->level() - 1);
    return;
  }
  const std::string generatorId = GetModifierGeneratorId(generatorCard);
  for (const auto& card : m_currencyManager->GetAllCurrencies<cranwork::UpgradeableCurrency>()) {
    const auto* record = dynamic_cast<const OrvikUpgradeableCurrencyData*>(&card->currencyData());
    // Cards of other contents and character cards are left out; what remains is searched for
    // modifiers aimed at this generator.
    if (!record || record->_contentId != m_content->staticDataId() || IsCharacter(*card)) continue;
    for (const auto& modifier : card->modifierDatas()) {
      if (modifier._modifiableId == generatorId) ShowChange(modifier, generatorCard.level() - 1);
    }
  }
}

void UpgradingCurrencyScreen::ShowChange(const cranwork::ModifierData& modifier, int levelBefore) {
  const auto isOf = [&](std::string_view key) { return modifier._modifierCategoryId.find(key) != std::string::npos; };
  // A card now at level 0 gives -1 and has no earlier amount to compare. The keys are matched
  // anywhere within the category id, so longer ids that contain one also count; other categories
  // are ignored.
  if (levelBefore < 0 || !(isOf(GENERATOR_PAYOUT_KEY) || isOf(GENERATOR_SPEED_KEY))) return;
  GeneratorBonusItem& row = isOf(GENERATOR_PAYOUT_KEY) ? *m_currencyBonusItem : *m_speedBonusItem;
  // A level that leaves the amount as it was hides the row: 2 to 3 shows it, 2 to 2 does not.
  row.node().SetActive(modifier.GetAmount(levelBefore) != modifier.GetAmount(levelBefore + 1));
  row.SetGeneratorInfo(modifier, levelBefore);
}

void UpgradingCurrencyScreen::OnBeforeShow() {
  const Color white{1, 1, 1, 1};
  const Color yellow{1, 1, 0, 1};
  const auto tint = [this](Color color) { m_generatorImage->SetColor(color); };
  // Starts from white so that a colour left by an earlier run does not show during the delay.
  tint(white);
  Tweens& tweens = app().tweens();
  // With the default timings the picture waits 0.4, turns yellow for 0.35 and fades back for 0.35,
  // 1.1 in all. Reveal uses the same timings, so the arrow appears with the yellow and the new
  // value with the return to white.
  tweens.Sequence(m_tweens)
      .AppendInterval(m_animationsDelay)
      .Append(tweens.Between(m_tweens, white, yellow, m_animationsDuration, tint).SetEase(m_easeType))
      .Append(tweens.Between(m_tweens, yellow, white, m_animationsDuration, tint));
  Reveal(*m_currencyBonusItem);
  Reveal(*m_speedBonusItem);
}

void UpgradingCurrencyScreen::Reveal(const GeneratorBonusItem& row) {
  // A hidden row has no change to present and is left untouched.
  if (!row.node().activeSelf()) return;
  // Both parts must be transparent before the delay begins, or they would be visible during it and
  // then have nothing to fade in.
  row.arrow().SetAlpha(0);
  row.nextValueText().SetAlpha(0);
  app()
      .tweens()
      .Sequence(m_tweens)
      .AppendInterval(m_animationsDelay)
      .Append(TweenAlpha(row.arrow(), 1, m_animationsDuration).SetEase(m_easeType))
      .Append(TweenAlpha(row.nextValueText(), 1, m_animationsDuration).SetEase(m_easeType));
}

}  // namespace qf::game
