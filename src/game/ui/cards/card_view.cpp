/*
 * Fills one card widget from a CardViewData record or, through SetCardView, from a bare title,
 * sprite and amount. SetData stores the record and calls Refresh, which picks one of three faces:
 * a lock, an upgradeable card or a plain currency. It then tints the images and, except on small
 * cards, goes on to the name, level, progress and activity icon. The handles listed in Describe
 * are dereferenced without a check, so they must be bound before data arrives. The last progress
 * fraction is kept in m_progress, so that the bar can be given it again after it has been switched
 * off.
 */
#include "game/ui/cards/card_view.h"

#include "base/format.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "engine/motion/animator.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "game/model/currencies.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/i18n.h"
#include "game/ui/cards/instantiate_view.h"
#include "game/ui/widgets/goal_progress_bar.h"

namespace qf::game {
namespace {

using cranwork::UpgradeableCurrency;

// Side inset for the idle currency's icon, which makes it narrower in its frame; other plain
// currencies get 0.
constexpr float kIdleIconInset = 25;

// Edits a copy of the placement and hands it back, as changing the copy alone would not move the
// node. The insets are replaced, not added to, so passing 0 undoes an earlier call.
void SetSideInsets(Node& node, float inset) {
  Placement placement = node.placement();
  placement.SetInsets({inset, 0, inset, 0});
  node.SetPlacement(placement);
}

}  // namespace

// Returns the amount of the first requirement that is paid in an upgradeable currency, passing
// over the others. With 500 of a plain currency listed before 20 of a card, the result is 20.
std::optional<double> CardsForNextLevel(const UpgradeableCurrency& card, const cranwork::CurrencyManager& currencies) {
  const auto* requirements = card.GetNextUpgradeRequirement();
  if (!requirements) return std::nullopt;
  for (const cranwork::UpgradeRequirement& requirement : *requirements) {
    const auto currency = currencies.GetCurrency(requirement._requirementId);
    // The cast of a null pointer is null, so an id without a currency is skipped just like a plain
    // one.
    if (dynamic_cast<const UpgradeableCurrency*>(currency.get())) return requirement._requiredAmount;
  }
  return std::nullopt;
}

// The type only chooses the template here; m_cardViewType is not set from it, so the template has
// to carry the matching value.
CardView& CardView::Create(Node& parent, CardViewType type, CardViewData data) {
  return InstantiateView<CardView>(parent, AssetsOf(parent).GetCardView(type), std::move(data));
}

void CardView::Describe(Fields& f) {
  f("m_cardViewType", m_cardViewType);
  f("m_lockedColor", m_lockedColor);
  f("m_unlockedColor", m_unlockedColor);
  f("m_face", m_face);
  f("m_cardRarityFrameImage", m_cardRarityFrameImage);
  f("m_cardAvatarImage", m_cardAvatarImage);
  f("m_currencyIcon", m_currencyIcon);
  f("m_currencyFrame", m_currencyFrame);
  f("m_cardNameText", m_cardNameText);
  f("m_amountWonText", m_amountWonText);
  f("m_seasonUnlockedText", m_seasonUnlockedText);
  f("m_purpleCardLevel", m_purpleCardLevel);
  f("m_greenCardLevel", m_greenCardLevel);
  f("m_sliderInfo", m_sliderInfo);
  f("m_unlockedContainer", m_unlockedContainer);
  f("m_lockedContainer", m_lockedContainer);
  f("m_lockedFrame", m_lockedFrame);
  f("m_eventLockedFrame", m_eventLockedFrame);
  f("m_cardLevelContainer", m_cardLevelContainer);
  f("m_cardInfoContainer", m_cardInfoContainer);
  f("m_costumeIconContainer", m_costumeIconContainer);
  f("m_facebookIconContainer", m_facebookIconContainer);
  f("m_newBadgeIcon", m_newBadgeIcon);
  f("m_activityIcon", m_activityIcon);
  f("m_purpleBackground", m_purpleBackground);
  f("m_levelUpArrow", m_levelUpArrow);
}

// The bar empties whenever it is switched off.
void CardView::OnEnabled() {
  if (m_cardLevelContainer->activeSelf()) m_sliderInfo->SetProgress(m_progress);
}

// The cast gives null for a plain currency and also when there is no currency, so one check covers
// both.
std::shared_ptr<UpgradeableCurrency> CardView::upgradeableCurrency() const {
  return std::dynamic_pointer_cast<UpgradeableCurrency>(currency());
}

// Also true without a currency, because the first test ends the expression before currency() is
// dereferenced. Tint counts on that after SetCardView has emptied the record.
bool CardView::IsObtained() const { return !upgradeableCurrency() || currency()->obtained(); }

// Looks at available(), not obtained(): a card that can be found but has not been yet is not
// locked.
bool CardView::IsLocked() const { return currency() && !currency()->available(); }

bool CardView::IsToShowNewBadgeIcon() const {
  if (!m_hasBadge || m_cardViewType == CardViewType::Small) return false;
  if (!upgradeableCurrency() || !IsCharacter(*currency())) return false;
  // A pending notification shows the badge whether or not the card is obtained. Without a
  // notification manager, only the flag in the data can show it.
  if (m_notificationManager && m_notificationManager->HasNewNotification(currency()->staticDataId())) return true;
  return data().showNewBadgeWhenNotObtained && !IsObtained();
}

void CardView::SetData(CardViewData data) {
  // Refresh sets the badge only by way of ShowCard. Without this line a reused view would keep the
  // old badge when the new data has no currency, is locked or is a plain currency.
  m_newBadgeIcon->SetActive(false);
  m_cardViewData = std::move(data);
  Refresh();
}

void CardView::Refresh(CardViewColor color) {
  if (!currency()) return;
  // The mode is stored in the record and so outlasts this call: after Refresh(FORCE_COLOR), a bare
  // Refresh() still draws in colour until the record is replaced.
  if (color != CardViewColor::NONE) m_cardViewData.color = color;
  m_costumeIconContainer->SetActive(data().isToShowCostumeIcon);

  const bool small = m_cardViewType == CardViewType::Small;
  // Only a big card with no forced colour gets the lock face. A medium or small card, or one with
  // a forced colour, keeps its normal face even while IsLocked() is true.
  const bool locked = m_cardViewType == CardViewType::Big && data().color == CardViewColor::IGNORE && IsLocked();
  m_lockedContainer->SetActive(locked);
  m_cardInfoContainer->SetActive(small ? data().shouldShowInfo : !locked);
  if (locked) return ShowLock();

  const auto card = upgradeableCurrency();
  m_unlockedContainer->SetActive(card != nullptr);
  m_currencyFrame->node().SetActive(!card);
  if (card) {
    ShowCard(*card);
  } else {
    ShowPlainCurrency();
  }
  Tint();
  m_amountWonText->SetText(data().amountWon);
  if (small) return;

  m_cardNameText->SetText(m_i18n->GetCurrencyName(currency()->currencyData()));
  const bool showsInfo = card && data().shouldShowInfo;
  m_cardLevelContainer->SetActive(showsInfo);
  if (showsInfo) PopulateInfo(*card);
  // A rarity id with "generator" anywhere in it rules the icon out.
  const bool hasActivity = showsInfo && m_cardViewType == CardViewType::Big &&
                           card->currencyData()._rarityId.find("generator") == std::string::npos;
  m_activityIcon->SetSprite(hasActivity ? m_assetService->GetModifiableIcon(*card) : nullptr);
  // The node follows the sprite, so an empty result from the asset service hides the image too.
  m_activityIcon->node().SetActive(m_activityIcon->sprite() != nullptr);

  // Must come after ShowPlainCurrency, which sets the store frame that this one replaces. For an
  // upgradeable card the frame's node is already off.
  if (data().isFacebookReward) m_currencyFrame->SetSprite(m_assetService->GetFacebookFrameTheme());
  m_facebookIconContainer->SetActive(data().isFacebookReward);
}

void CardView::ShowLock() {
  const auto* record = dynamic_cast<const OrvikUpgradeableCurrencyData*>(&currency()->currencyData());
  if (!record) return;
  // Stage -1 selects the event frame and blanks the stage text; any other value is printed.
  const int stage = GetAvailableAtStage(*record);
  const bool inEvent = stage == -1;
  m_lockedFrame->SetActive(!inEvent);
  m_eventLockedFrame->SetActive(inEvent);
  m_seasonUnlockedText->SetText(inEvent ? "" : Format("{0:00}", stage));
}

void CardView::ShowCard(const UpgradeableCurrency& card) {
  const cranwork::CurrencyData& record = card.currencyData();
  m_newBadgeIcon->SetActive(IsToShowNewBadgeIcon());
  m_cardAvatarImage->SetSprite(m_cardViewType == CardViewType::Small ? m_assetService->GetCurrencyIcon(record)
                                                                     : m_assetService->GetCurrencySprite(record));
  // Under IGNORE, a card not obtained yet gets the NOT_FOUND_FRAME in place of its rarity. Any
  // forced mode, gray scale included, reveals the real one.
  const bool showsRarity = card.obtained() || data().color != CardViewColor::IGNORE;
  m_cardRarityFrameImage->SetSprite(m_assetService->GetFrameRarity(showsRarity ? record._rarityId : NOT_FOUND_FRAME));
}

void CardView::ShowPlainCurrency() {
  m_currencyIcon->SetSprite(PlainCurrencySprite());
  // The 0 is written out because the same view may have shown the idle currency before.
  SetSideInsets(m_currencyIcon->node(), currency() == m_currencyService->IdleCurrency() ? kIdleIconInset : 0);
  m_currencyFrame->SetSprite(m_assetService->GetStoreFrameCurrency(currency()->currencyData()));
}

// Medium and big cards try a store pack picture for hard and soft currency. Everything else, and a
// pack without a sprite, falls back to the currency's own picture.
SpriteRef CardView::PlainCurrencySprite() const {
  const bool showsPack = m_cardViewType != CardViewType::Small;
  SpriteRef pack;
  if (showsPack && currency() == m_currencyService->HardCurrency()) {
    pack = m_assetService->GetStoreItemSprite("store_pack_hard_1");
  } else if (showsPack && currency() == m_currencyService->SoftCurrency()) {
    std::string name = "store_pack_soft_1";
    if (!IsMainGame(&*m_content)) {
      const auto bundle = m_store ? m_store->FirstSoftBundleResource() : std::nullopt;
      // Outside the main game the store's first bundle names the picture. With no store or no
      // bundle, the content's id is appended to the default name after an underscore.
      name = bundle.value_or(name + "_" + m_content->staticDataId());
    }
    pack = m_assetService->GetStoreItemSprite(name);
  }
  return pack ? pack : m_assetService->GetCurrencySprite(currency()->currencyData());
}

void CardView::Tint() {
  const CardViewColor mode = data().color;
  // The two forced modes decide by themselves; any other follows IsObtained(), so a plain currency
  // is then drawn in the unlocked colour.
  const bool inColor = mode == CardViewColor::FORCE_COLOR || (mode != CardViewColor::FORCE_GRAY_SCALE && IsObtained());
  for (const Handle<Image>& image : {m_cardAvatarImage, m_cardRarityFrameImage, m_currencyFrame, m_currencyIcon}) {
    image->SetColor(inColor ? m_unlockedColor : m_lockedColor);
  }
}

void CardView::PopulateInfo(const UpgradeableCurrency& card) {
  m_purpleCardLevel->SetText(ToDisplayableLevel(card));
  m_greenCardLevel->SetText(ToDisplayableLevel(card));
  // Reached by locked cards that Refresh did not give the lock face, such as medium ones, so that
  // their lock frame and stage are filled in as well.
  if (IsLocked()) ShowLock();
  // Handled before the lookup below, which finds no requirement at the last level.
  if (card.isMaxLevel()) return ShowProgress(1, m_i18n->Get(kCardMaxLevelKey), false);
  if (const auto required = CardsForNextLevel(card, *m_currencyManager)) {
    // With 15 of 20 copies the bar stands at 0.75 and reads 15/20. With 30 of 20 it is capped at
    // 1, while the text still says 30/20. The text rounds a fractional amount down, the bar does
    // not.
    ShowProgress(static_cast<float>(std::min(card.Get() / *required, 1.0)),
                 Format("{0}/{1}", std::floor(card.Get()), *required), card.CanUpgrade());
  }
}

// Stores what it draws, so that CanUpgrade() and a later refill of the bar agree with the last
// progress shown.
void CardView::ShowProgress(float progress, std::string text, bool canUpgrade) {
  m_progress = progress;
  m_canUpgrade = canUpgrade;
  m_sliderInfo->SetProgress(progress);
  m_sliderInfo->SetText(std::move(text));
  m_levelUpArrow->SetActive(canUpgrade);
  m_purpleBackground->SetActive(!canUpgrade);
}

void CardView::SetCardView(std::string title, SpriteRef sprite, std::string amount) {
  // With the currency gone, a later Refresh returns at once and leaves this face standing.
  m_cardViewData = {};
  for (const Handle<Node>& part : {m_newBadgeIcon, m_unlockedContainer, m_lockedContainer, m_facebookIconContainer,
                                   m_cardLevelContainer, m_costumeIconContainer}) {
    part->SetActive(false);
  }
  m_activityIcon->node().SetActive(false);
  m_cardInfoContainer->SetActive(true);
  m_currencyFrame->node().SetActive(true);
  m_currencyFrame->SetSprite(m_assetService->GetDefaultCardFrame());
  m_currencyIcon->SetSprite(std::move(sprite));
  SetSideInsets(m_currencyIcon->node(), 0);
  Tint();
  m_cardNameText->SetText(std::move(title));
  m_amountWonText->SetText(std::move(amount));
}

void CardView::SetBadge(std::string_view textKey) {
  // Only whether the key is empty matters; its text is not drawn here. The flag is kept because
  // IsToShowNewBadgeIcon tests it on later refreshes.
  m_hasBadge = !textKey.empty();
  m_newBadgeIcon->SetActive(m_hasBadge);
}

void CardView::SetUpLevelInformation(bool show) {
  m_cardLevelContainer->SetActive(show);
  // The bar comes back empty when its container is switched on, so the stored fraction is put in
  // afterwards.
  if (show) m_sliderInfo->SetProgress(m_progress);
}

// Works on the current values, so calls add up: 0.5 twice leaves a quarter of the size.
void CardView::MultiplyScale(float multiplier) {
  node().SetSize(node().size() * multiplier);
  m_face->SetScale(m_face->scale() * multiplier);
}

// Relies on the face node having an Animator with a trigger of exactly this name.
void CardView::Shine() { m_face->Get<Animator>()->SetTrigger("Shine"); }

}  // namespace qf::game
