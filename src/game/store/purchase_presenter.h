#pragma once

#include <functional>
#include <memory>

#include "base/lifetime.h"
#include "engine/inject/injected.h"

namespace qf::game {

class Routiner;
class ScreenManager;
class SettingsManager;
class StoreItem;
class UIExplosionService;

/// What the player sees of the purchase flow: the processing screen, its dialogs, the currency explosions and the
/// support mail. It decides nothing; the store manager tells it what to show. Owned by the store manager.
class PurchasePresenter final : public Injectable {
 public:
  using Injectable::Injectable;

  /// Blocks the player until the purchase is settled; showing it twice shows it once.
  void ShowProcessingScreen();
  void HideProcessingScreen();
  /// The shop delivered a purchase that the store no longer sells.
  void ShowPendingPurchaseInfo();
  /// A purchase made earlier has been granted; the explosions play when the player confirms.
  void ShowCollectedPurchase(const std::shared_ptr<StoreItem>& item);
  /// The shop waits for someone's approval; the dialog opens on the next frame.
  void ShowDeferredPurchase();
  /// The back end did not take a receipt. With `canRetry` the player may send it again (`onConfirm` then runs after
  /// the dialog is gone); otherwise `onConfirm` follows the support button.
  void ShowReceiptFailure(bool canRetry, std::function<void()> onConfirm);
  /// Begins an e-mail to the address that the settings give for support.
  void MailSupport();
  /// Drops the dialogs' callbacks and the frame still awaited.
  void Dispose() { m_lifetime.End(); }

 private:
  void PlayCollectFeedback(const StoreItem& item);

  Injected<ScreenManager> m_screenManager{this};
  Injected<UIExplosionService> m_uiExplosionService{this};
  Injected<SettingsManager> m_settingsReader{this};
  Injected<Routiner> m_routiner{this};
  Lifetime m_lifetime;
};

}  // namespace qf::game
