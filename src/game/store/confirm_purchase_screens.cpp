/*
 * Fills the store's confirmation screens and passes the player's answer on. The controller reads
 * title, icon and price from the store item, and each screen's Populate puts them in place, ending
 * with SetConfirm for the button. The base class handles both clicks: it hides the screen, plays a
 * sound and calls the action that the opener supplied. Nothing here charges the player; that is
 * left to onConfirm.
 */
#include "game/store/confirm_purchase_screens.h"

#include "base/format.h"
#include "base/numeric.h"
#include "base/text.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "game/model/time_skip.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/formats.h"
#include "game/services/i18n.h"
#include "game/store/store_item.h"
#include "game/store/store_requirements.h"
#include "game/store/store_rewards.h"

namespace qf::game {

std::string ConfirmPurchaseScreenController::GetTitleText() const {
  // An item without a reward gets an empty title.
  const auto* reward = storeItem().Reward();
  return reward ? reward->DisplayableRewardName() : std::string();
}

SpriteRef ConfirmPurchaseScreenController::DisplayableRequirementIcon() const {
  return storeItem().Requirement().DisplayableIcon();
}

std::string ConfirmPurchaseScreenController::DisplayableRequirementAmount() const {
  return storeItem().Requirement().GetDisplayablePrice();
}

void ConfirmPurchaseScreen::Describe(Fields& f) {
  UIScreen::Describe(f);
  f("m_confirmButton", m_confirmButton);
  f("m_cancelButton", m_cancelButton);
  f("m_confirmText", m_confirmText);
  f("m_confirmCurrencyIcon", m_confirmCurrencyIcon);
  f("m_soundEvents", m_soundEvents);
}

Button& ConfirmPurchaseScreen::ConfirmButton() const { return *m_confirmButton; }

void ConfirmPurchaseScreen::OnInit() {
  OnClick(m_confirmButton, [this] { OnConfirmButtonClicked(); });
  OnClick(m_cancelButton, [this] { OnCancelButtonClicked(); });
}

void ConfirmPurchaseScreen::OnConfirmButtonClicked() {
  // The action may open another screen, or show this one again: take it before hiding.
  const Action action = data().onConfirm;
  Hide();
  if (!m_soundEvents.empty()) m_audioManager->PostEvent(m_soundEvents[0]);
  CallIfSet(action);
}

void ConfirmPurchaseScreen::OnCancelButtonClicked() {
  // Copied before Hide for the same reason as the confirm action.
  const Action action = data().onCancel;
  Hide();
  // Entry 0 is the confirm sound and entry 1 the cancel sound, so a list with a single entry
  // leaves cancelling silent.
  if (m_soundEvents.size() > 1) m_audioManager->PostEvent(m_soundEvents[1]);
  CallIfSet(action);
}

void ConfirmPurchaseScreen::SetConfirm(const SpriteRef& icon, std::string_view text) {
  m_confirmCurrencyIcon->SetSprite(icon);
  // Set both ways, not only switched off: the same screen can be shown again for an item that does
  // have an icon.
  m_confirmCurrencyIcon->node().SetActive(icon != nullptr);
  m_confirmText->SetText(text);
}

void ConfirmSoftCurrencyPurchaseScreen::Describe(Fields& f) {
  // The base call describes the buttons, the price and the sounds, which are private to the base
  // class.
  ConfirmPurchaseScreen::Describe(f);
  f("m_itemTitleText", m_itemTitleText);
  f("m_itemIcon", m_itemIcon);
  f("m_itemAmountText", m_itemAmountText);
}

void ConfirmSoftCurrencyPurchaseScreen::Populate() {
  // The item must carry a reward here, since it is dereferenced at once.
  const auto& reward = *controller().storeItem().Reward();
  m_itemTitleText->SetText(controller().GetTitleText());
  m_itemIcon->SetSprite(reward.DisplayableRewardIcon());
  m_itemAmountText->SetText("x" + ToText(reward.Amount()));
  SetConfirm(controller().DisplayableRequirementIcon(), controller().DisplayableRequirementAmount());
}

void ConfirmTimeSkipPurchaseScreen::Describe(Fields& f) {
  ConfirmPurchaseScreen::Describe(f);
  f("m_itemTitleText", m_itemTitleText);
  f("m_itemIcon", m_itemIcon);
  f("m_currencyValueText", m_currencyValueText);
}

void ConfirmTimeSkipPurchaseScreen::Populate() {
  const auto& reward = *controller().storeItem().Reward();
  m_itemTitleText->SetText(controller().GetTitleText());
  m_itemIcon->SetSprite(reward.DisplayableRewardIcon());
  m_currencyValueText->SetText(ToDisplayableString(reward.GetIdleCurrencyForTimeSkip(1)));
  // The cast gives null for any other kind of reward, which then counts as not owned and shows its
  // price. With a count of 1 held, the button shows the confirm text and no icon; with 0 held, it
  // shows the price.
  const auto* timeSkip = dynamic_cast<const StoreItemTimeSkipReward*>(&reward);
  const bool owned = timeSkip && timeSkip->TimeSkipCurrency() && timeSkip->TimeSkipCurrency()->Get() > 0;
  if (owned) {
    SetConfirm(nullptr, m_i18n->Get("button.confirm"));
  } else {
    SetConfirm(controller().DisplayableRequirementIcon(), controller().DisplayableRequirementAmount());
  }
}

void ConfirmGachaPurchaseScreen::Describe(Fields& f) {
  ConfirmPurchaseScreen::Describe(f);
  f("m_titleText", m_titleText);
  f("m_itemContainerBackground", m_itemContainerBackground);
  f("m_itemTitleBackground", m_itemTitleBackground);
  f("m_packIcon", m_packIcon);
}

void ConfirmGachaPurchaseScreen::Populate() {
  const auto& item = controller().storeItem();
  const auto& reward = *item.Reward();
  m_titleText->SetText(controller().GetTitleText());
  m_packIcon->SetSprite(reward.DisplayableRewardIcon());
  const std::string resource = reward.Resource();
  std::string name = resource;
  const auto* timed = dynamic_cast<const StoreItemTimerTrunkRequirement*>(&item.Requirement());
  // Both conditions must hold for the speed-up price. The timed resource then keeps its full name
  // for the background lookups, while others lose the prefix: "gacha_rare" would be looked up as
  // "rare". A timed resource with another kind of requirement takes the second branch and is
  // looked up as "timed".
  if (resource == kTimedGachaResource && timed) {
    SetConfirm(timed->GetSpeedUpIcon(), ToText(ClampCast<std::int64_t>(timed->GetSpeedUpPrice())));
  } else {
    name = ReplaceAll(resource, "gacha_", "");
    SetConfirm(controller().DisplayableRequirementIcon(), controller().DisplayableRequirementAmount());
  }
  m_itemContainerBackground->SetSprite(m_assetService->GetItemContainerBackground(name));
  m_itemTitleBackground->SetSprite(m_assetService->GetTitleBackground(name));
}

}  // namespace qf::game
