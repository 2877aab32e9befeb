/*
 * Turns each step of a purchase into a screen, a dialog or a currency explosion. The dialogs
 * differ only in their data; the ones with consequences carry a callback wrapped in the lifetime's
 * guard, so that Dispose cuts them off. Collected purchases are the one case where confirming a
 * dialog leads back into this class, to play the explosions.
 */
#include "game/store/purchase_presenter.h"

#include "game/services/routiner.h"
#include "game/services/settings_manager.h"
#include "game/store/store_item.h"
#include "game/store/store_rewards.h"
#include "game/ui/dialogs/generic_screen.h"
#include "game/ui/dialogs/processing_screen.h"
#include "game/ui/effects/ui_explosion_service.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/widgets/link_buttons.h"

namespace qf::game {

void PurchasePresenter::ShowProcessingScreen() {
  if (!m_screenManager->IsShown<ProcessingScreen>()) m_screenManager->Open<ProcessingScreen>({});
}

void PurchasePresenter::HideProcessingScreen() {
  if (!m_screenManager->IsShown<ProcessingScreen>()) return;
  // The lookup may still yield nothing, so the pointer is tested even though the screen counts as
  // shown.
  if (auto* screen = m_screenManager->TryGetScreen<ProcessingScreen>()) screen->HideImmediate();
}

void PurchasePresenter::ShowPendingPurchaseInfo() {
  m_screenManager->Open<GenericScreen>({.title = "screen.generic_pending_purchase_info.title",
                                        .description = "screen.generic_pending_purchase_info.description",
                                        .confirmText = "button.ok"});
}

void PurchasePresenter::ShowCollectedPurchase(const std::shared_ptr<StoreItem>& item) {
  m_screenManager->Open<GenericScreen>({.title = "screen.generic_collect_pending_purchase.title",
                                        .description = "screen.generic_collect_pending_purchase.description",
                                        .confirmText = "button.got_it",
                                        .onConfirm = m_lifetime.Guard([this, item] { PlayCollectFeedback(*item); })});
}

void PurchasePresenter::ShowDeferredPurchase() {
  m_routiner->WaitOneFrame(m_lifetime.Guard([this] {
    m_screenManager->Open<GenericScreen>({.title = "screen.generic_deferred_purchase.title",
                                          .description = "screen.generic_deferred_purchase.description",
                                          .confirmText = "button.ok"});
  }));
}

// Both cases share the title and text and differ in the button and in who closes the dialog. The
// dialog also stays open when the application is paused, so the player finds the choice again on
// return.
void PurchasePresenter::ShowReceiptFailure(bool canRetry, std::function<void()> onConfirm) {
  GenericScreenData dialog{.title = "screen.generic.event_button_title",
                           .description = "screen.generic.purchase_first_fail_description",
                           .closeOnApplicationPause = false};
  if (canRetry) {
    dialog.confirmText = "loading.retry_screen.retry";
    // The callback hides the dialog itself, before it runs onConfirm. Whatever onConfirm opens
    // therefore does not share the screen with this dialog.
    dialog.automaticallyHide = false;
    dialog.onConfirm = m_lifetime.Guard([this, onConfirm = std::move(onConfirm)] {
      if (auto* screen = m_screenManager->TryGetScreen<GenericScreen>()) screen->HideImmediate();
      if (onConfirm) onConfirm();
    });
  } else {
    dialog.confirmText = "button.support";
    dialog.onConfirm = m_lifetime.Guard(std::move(onConfirm));
  }
  m_screenManager->Open<GenericScreen>(std::move(dialog));
}

void PurchasePresenter::MailSupport() {
  OpenSupportMail(container(), m_settingsReader->Get("support_address", "support@quillfens.example"));
}

// Shows amounts only; nothing is granted here. An item whose reward is of another kind, or
// missing, fails the cast and plays nothing.
void PurchasePresenter::PlayCollectFeedback(const StoreItem& item) {
  const auto* reward = dynamic_cast<const StoreItemIAPReward*>(item.Reward());
  if (!reward) return;
  switch (item.Category()) {
    case StoreItemCategory::PIGGY_BANK:
    case StoreItemCategory::SPECIAL_OFFER:
      // These categories can hold several currencies, so each entry gets its own explosion,
      // whereas a hard currency bundle plays a single one from its icon and amount.
      for (const auto& [currencyId, amount] : reward->Rewards()) {
        m_uiExplosionService->DoCurrencyExplosion(currencyId, Vec2{0, 0}, amount);
      }
      break;
    case StoreItemCategory::HARD_CURRENCY_BUNDLE:
      m_uiExplosionService->DoCurrencyExplosion(reward->IconId(), Vec2{0, 0}, reward->Amount());
      break;
    default: break;
  }
}

}  // namespace qf::game
