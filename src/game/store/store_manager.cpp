/*
 * Runs store purchases from the tap to the reward and keeps a saved record of in-app purchases
 * still under way. A record is written without an order id before the shop is asked to charge; the
 * shop's answer then claims it by order id, and the receipt goes to the back end. Success grants
 * the reward and removes the record; failure offers a retry, closes the purchase or leaves it
 * pending. The record list and the id of the item in process are shared by all these steps and
 * mirrored in the prefs, so changes to them must be followed by a save.
 */
#include "game/store/store_manager.h"

#include <algorithm>

#include "base/fields.h"
#include "base/log.h"
#include "cranwork/progression/timer_trunk.h"
#include "engine/inject/signal_bus.h"
#include "game/save/save_game_listener.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/i18n.h"
#include "game/services/named_settings.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_manager.h"
#include "game/store/store_data.h"
#include "game/store/store_requirements.h"
#include "game/store/store_rewards.h"
#include "game/store/subscription_listener.h"
#include "game/store/subscription_product.h"
#include "game/ui/widgets/link_buttons.h"
#include "veltrane/http/veltrane_error.h"
#include "veltrane/resources/purchases.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

// Compared with the whole error message of a failed receipt, so a reply with extra text around it
// doesn't match.
constexpr std::string_view kPaymentDuplicated = "Payload duplicated";

// Null for an item whose requirement is of another kind. Callers use that to tell in-app
// purchases, which need a record and a receipt, from items that are simply consumed.
[[nodiscard]] StoreItemIAPRequirement* InAppRequirementOf(const StoreItem& item) {
  return dynamic_cast<StoreItemIAPRequirement*>(&item.Requirement());
}

// A reason outside the list gives no key, and `OnPurchaseFailed` then shows no floating text,
// though it still fires its signal.
[[nodiscard]] std::optional<std::string_view> FailureTextKey(vendors::PurchaseFailureReason reason) {
  using enum vendors::PurchaseFailureReason;
  switch (reason) {
    case PurchasingUnavailable: return "floating_text.purchasing_unavailable";
    case ExistingPurchasePending: return "floating_text.existing_purchase_pending";
    case ProductUnavailable: return "floating_text.product_unavailable";
    case SignatureInvalid: return "floating_text.signature_invalid";
    case PaymentDeclined: return "floating_text.payment_declined";
    case DuplicateTransaction: return "floating_text.duplicate_transaction";
    case Unknown: return "floating_text.purchase_unknown_failure";
    default: return std::nullopt;
  }
}

}  // namespace

// These names are the keys of the records saved in the prefs, so renaming one cuts off purchases
// already waiting there. `OrderID` is optional: it stays unset until an order claims the record.
void PendingPurchaseData::Describe(Fields& f) {
  f("ItemID", ItemID);
  f("OrderID", OrderID);
  f("ProductID", ProductID);
}

StoreManager::StoreManager(Container& container) : Injectable(container) {
  m_storeItemInProcess = m_prefsManager->Get<std::string>(PURCHASE_IN_PROCESS_PREFS_KEY, "");
  try {
    // Unreadable text must not stop the store from starting, so a parse error costs the saved
    // records and is only logged. A missing or empty entry leaves the list empty without a
    // warning.
    const auto text = m_prefsManager->Get(PENDING_PURCHASE_PREFS_KEY);
    if (text && !text->empty()) m_pendingPurchases = FromJson<std::vector<PendingPurchaseData>>(Json::Parse(*text));
  } catch (const JsonError& error) {
    LogWarning("[StoreManager] The pending purchases could not be read: {0}", error.what());
    m_pendingPurchases.clear();
  }

  // Comes last because it hands this object over as the listener: the saved records must be in
  // place before a callback can look for one.
  m_purchaseService->Setup(m_catalogue.InAppProducts(), *this);
}

StoreManager::~StoreManager() = default;

void StoreManager::OnPurchaseServiceInitialized() {
  // The subscription items are built once. After a load or a failure the status is no longer
  // `NotLoaded`, and a later call returns here instead of adding the same items again.
  if (m_subscriptionProductsLoadStatus != SubscriptionProductsLoadStatus::NotLoaded) return;
  try {
    if (const auto* infos = m_purchaseService->subscriptionInfos()) {
      for (const auto& [storeProductId, info] : *infos) {
        // The shop's id for a subscription can differ from the catalogue's, so it is turned into
        // the base id before the lookup, while the item itself is made with the shop's id.
        const auto product = m_catalogue.InAppProduct(m_purchaseService->GetBaseProductID(storeProductId));
        auto requirement = std::make_unique<StoreItemIAPRequirement>(container(), product);
        m_subscriptionProducts.push_back(
            std::make_shared<SubscriptionProduct>(container(), storeProductId, info, std::move(requirement)));
      }
    }
    m_subscriptionProductsLoadStatus = SubscriptionProductsLoadStatus::Loaded;
  } catch (const std::exception& error) {
    LogException(error);
    m_subscriptionProductsLoadStatus = SubscriptionProductsLoadStatus::Failed;
  }
}

void StoreManager::OnPurchaseServiceInitializeFailed(vendors::InitializationFailureReason reason) {
  LogWarning("[StoreManager] The shop could not be reached ({0}); nothing can be bought", static_cast<int>(reason));
  // Only the first outcome counts: subscriptions that were already loaded stay loaded when a later
  // attempt to reach the shop fails.
  if (m_subscriptionProductsLoadStatus == SubscriptionProductsLoadStatus::NotLoaded) {
    m_subscriptionProductsLoadStatus = SubscriptionProductsLoadStatus::Failed;
  }
  m_presenter.HideProcessingScreen();
}

// Compares ids literally, without asking the shop, so it is narrower than `GetProduct`, which also
// resolves an id through the purchase service.
bool StoreManager::HasProduct(std::string_view id) const {
  return std::ranges::any_of(m_catalogue.items(), [id](const auto& item) { return item->Id() == id; }) ||
         std::ranges::any_of(m_subscriptionProducts, [id](const auto& item) { return item->Id() == id; });
}

std::shared_ptr<StoreItem> StoreManager::GetProduct(std::string_view id) const {
  for (const auto& item : m_catalogue.items()) {
    if (item->Id() == id) return item;
  }
  // For an id that no catalogue item has, the shop is asked what product it means, and the
  // subscription is matched by that product's definition id. The id given and the id of the item
  // returned may therefore differ.
  const vendors::Product* product = m_purchaseService->GetProduct(id);
  if (!product) return nullptr;
  for (const auto& item : m_subscriptionProducts) {
    if (item->Id() == product->definitionId) return item;
  }
  return nullptr;
}

void StoreManager::BuyProduct(std::string_view productId, std::function<void(bool bought)> onDone,
                              bool hasProcessingScreen) {
  auto item = GetProduct(productId);
  if (!item) {
    LogWarning("[{0}]: Trying to buy a product with Id '{1}' that doesn't exist in current store!", "BuyProduct",
               productId);
    if (onDone) onDone(false);
    return;
  }
  BuyProduct(item, std::move(onDone), hasProcessingScreen);
}

void StoreManager::BuyProduct(const std::shared_ptr<StoreItem>& item, std::function<void(bool bought)> onDone,
                              bool hasProcessingScreen) {
  // The item may come from a caller that kept it for a while, so it must be non-null and still be
  // known to the store. A refusal is reported through `onDone`.
  if (!item || !HasProduct(item->Id())) {
    LogWarning("[{0}]: Trying to buy a product with Id '{1}' that doesn't exist in current store!", "BuyProduct",
               item ? item->Id() : std::string());
    if (onDone) onDone(false);
    return;
  }
  if (hasProcessingScreen) m_presenter.ShowProcessingScreen();
  // `onDone` is passed by reference here and moved only afterwards. When this returns false it has
  // already been called with false, so calling it again would report one purchase twice.
  if (!AddPendingProduct(*item, onDone)) return;
  // An item without an in-app requirement leaves no record and sends no receipt: consuming it is
  // the whole purchase.
  if (!InAppRequirementOf(*item)) return item->Consume(std::move(onDone));
  StartPurchase(item, std::move(onDone));
}

void StoreManager::StartPurchase(const std::shared_ptr<StoreItem>& item, std::function<void(bool bought)> onDone) {
  // A purchase that the shop refuses at once is settled here, so that nothing waits for an answer that never comes.
  item->Consume(m_lifetime.Guard([this, itemId = item->Id(), onDone = std::move(onDone)](bool bought) {
    if (!bought) DropPendingPurchase(itemId);
    if (onDone) onDone(bought);
  }));
}

// Checks that an in-app purchase can start, then records it. True means the caller may go on,
// which includes items that need no record; false means the screen is hidden and `onDone` has been
// told.
bool StoreManager::AddPendingProduct(const StoreItem& item, const std::function<void(bool)>& onDone) {
  auto* requirement = InAppRequirementOf(item);
  if (!requirement) return true;
  const auto fail = [&](std::string_view textKey) {
    m_presenter.HideProcessingScreen();
    if (!textKey.empty()) m_signalBus->Fire(FloatingTextRequest{m_i18N->Get(textKey)});
    if (onDone) onDone(false);
    return false;
  };
  // Faulty item data rather than something the player can act on, so it is logged and the empty
  // key keeps the floating text away.
  if (!requirement->InAppProduct()) {
    LogError("[{0}]: Trying to buy a store item that does not contain an in app product", "BuyProduct");
    return fail("");
  }
  if (!m_purchaseService->isInitialized()) return fail("floating_text.purchasing_unavailable");
  const vendors::Product* product = m_purchaseService->GetProduct(requirement->InAppProduct()->Id());
  if (!product || !product->availableToPurchase) return fail("floating_text.product_unavailable");

  // The record is saved and synced before payment begins. If the game closes in between, the
  // product that the shop later reports can still be traced to the item that was bought.
  SetItemInProcess(item.Id());
  m_pendingPurchases.push_back({item.Id(), std::nullopt, requirement->InAppProduct()->Id()});
  SavePendingPurchases();
  m_saveGameListener->ForceSyncSaveProgress();
  return true;
}

bool StoreManager::AddPendingProduct(const vendors::Product& product) {
  const auto item = GetProduct(product.definitionId);
  if (!item) {
    LogWarning("[{0}]: Trying to buy a product with Id '{1}' that doesn't exist in current store!", "BuyProduct",
               product.definitionId);
    return false;
  }
  // The empty callback means a refusal is reported only by the return value, so the caller has to
  // check it.
  return AddPendingProduct(*item, {});
}

void StoreManager::DropPendingPurchase(const std::string& itemId) {
  m_presenter.HideProcessingScreen();
  // Only a record without an order may be dropped. One with an order belongs to a purchase that
  // the shop has already answered, and erasing it would lose the link to its reward.
  const auto found = std::ranges::find_if(m_pendingPurchases, [&](const PendingPurchaseData& record) {
    return record.ItemID == itemId && !record.OrderID;
  });
  if (found != m_pendingPurchases.end()) m_pendingPurchases.erase(found);
  // Another item may have become the one in process meanwhile; its mark is left alone.
  if (m_storeItemInProcess == itemId) SetItemInProcess("");
  SavePendingPurchases();
}

// Both sides are compared by definition id, since the recorded product id need not be the one the
// shop uses. A recorded id that the shop doesn't know matches nothing.
bool StoreManager::IsRecordOf(const PendingPurchaseData& record, const vendors::Product& product) const {
  const vendors::Product* recorded = m_purchaseService->GetProduct(record.ProductID);
  return recorded && recorded->definitionId == product.definitionId;
}

// Finds the record for an order, claiming one if none has it yet; null when no record fits. The
// pointer leads into the vector, so it is good only until a record is added or erased.
PendingPurchaseData* StoreManager::FindRecord(const vendors::Product& product, const std::string& orderId) {
  const auto byOrder = std::ranges::find_if(m_pendingPurchases, [&](const PendingPurchaseData& record) {
    // An empty order id is kept from matching here, as it identifies no order.
    return !orderId.empty() && record.OrderID == orderId;
  });
  if (byOrder != m_pendingPurchases.end()) return &*byOrder;

  // Then a record of the same product that no order has claimed yet, the purchase in process first.
  PendingPurchaseData* found = nullptr;
  for (PendingPurchaseData& record : m_pendingPurchases) {
    if (record.OrderID || !IsRecordOf(record, product)) continue;
    // The first fitting record is a fallback, and the one in process replaces it. With unclaimed
    // records for items a and b of one product, b is chosen when b is in process, and a when
    // neither is.
    if (!found || record.ItemID == m_storeItemInProcess) found = &record;
    if (record.ItemID == m_storeItemInProcess) break;
  }
  if (!found) return nullptr;
  // The claim is saved at once, so a resend, even after a restart, finds this record by its order
  // instead of claiming a second one.
  found->OrderID = orderId;
  SavePendingPurchases();
  m_saveGameListener->ForceSyncSaveProgress();
  return found;
}

// Matches claimed records only: an unset `OrderID` equals no string. `FindRecord` must therefore
// have claimed the record before this can find it.
std::vector<PendingPurchaseData>::iterator StoreManager::RecordOfOrder(const vendors::Product& product) {
  const std::string orderId = m_purchaseService->GetProductOrderID(product);
  return std::ranges::find_if(m_pendingPurchases,
                              [&](const PendingPurchaseData& pending) { return pending.OrderID == orderId; });
}

// The separate receipt text is ignored; the request takes its payload from the product itself.
void StoreManager::SendPurchaseReceipt(const vendors::Product& product, const std::string& /*receipt*/) {
  SendPurchaseReceipt(product);
}

void StoreManager::SendPurchaseReceipt(const vendors::Product& product) {
  const std::string orderId = m_purchaseService->GetProductOrderID(product);
  const PendingPurchaseData* record = FindRecord(product, orderId);
  if (!record) {
    LogError("Could not find a pending purchase with product id: {0}", product.definitionId);
    m_presenter.HideProcessingScreen();
    return;
  }
  const auto item = GetProduct(record->ItemID);
  // The purchase is paid for but its item is no longer in the store, so there is nothing to
  // describe to the back end. The player is informed and the record stays.
  if (!item) {
    m_presenter.HideProcessingScreen();
    m_presenter.ShowPendingPurchaseInfo();
    return;
  }
  LogInfo("[{0}]: Product - {1}", "SendPurchaseReceipt", product.definitionId);
  m_presenter.ShowProcessingScreen();

  const auto* requirement = InAppRequirementOf(*item);
  const auto& productData = requirement ? requirement->InAppProduct() : nullptr;
  const bool isSubscription = item->Category() == StoreItemCategory::SUBSCRIPTION;
  const auto* reward = dynamic_cast<const StoreItemIAPReward*>(item->Reward());

  veltrane::api::SavePurchase request;
  // A subscription, or an item whose reward is not of the in-app kind, counts as one unit.
  request.amount = isSubscription || !reward ? 1 : reward->Amount();
  request.payload = product.receipt;
  request.itemId = isSubscription ? "subscription" : reward ? reward->IAPItemId() : item->Id();
  request.sku = productData ? productData->Id() : record->ProductID;
  // The shop's localized price is the fallback. When the catalogue has its own cost, that replaces
  // it, divided by 100: a cost of 499 is sent as about 4.99.
  request.value = product.metadata.localizedPrice;
  if (const auto* priced = dynamic_cast<const IAPProductData*>(productData.get())) {
    request.value = static_cast<double>(static_cast<float>(priced->Cost()) / 100.0f);
  }
  const auto type = productData ? productData->ProductType() : product.type;
  if (type == vendors::ProductType::Consumable) {
    request.type = veltrane::PurchaseType::CONSUMABLE;
  } else if (type == vendors::ProductType::Subscription) {
    // Missing subscription information, or any answer on renewal other than Yes, makes it a
    // non-renewing subscription.
    const vendors::SubscriptionInfo* info = m_purchaseService->GetSubscriptionInfo(product.definitionId);
    request.type = info && info->isAutoRenewing == vendors::SubscriptionInfo::Answer::Yes
                       ? veltrane::PurchaseType::AUTO_RENEWED_SUBSCRIPTION
                       : veltrane::PurchaseType::NON_RENEWING_SUBSCRIPTION;
  } else {
    request.type = veltrane::PurchaseType::NON_CONSUMABLE;
  }
  request.orderId = orderId;
  request.platform = m_purchaseService->GetPlatform();
  request.currency = product.metadata.isoCurrencyCode;

  m_backEnd->purchases()
      .Save(m_lifetime, request)
      .OnSuccess([this, product](const veltrane::api::SavePurchase::Response& answer) {
        OnSendPurchaseReceiptSuccess(product, answer.purchase ? answer.purchase->value : 0);
      })
      .OnFailure([this, product](const veltrane::VeltraneError& error) {
        OnSendPurchaseReceiptFailure(product, error.message,
                                     error.code == veltrane::VeltraneErrorCode::VALIDATION_ERROR);
      });
}

void StoreManager::OnSendPurchaseReceiptSuccess(const vendors::Product& product, double value) {
  LogInfo("[{0}]: Product - {1}", "OnSendPurchaseReceiptSuccess", product.definitionId);
  m_presenter.HideProcessingScreen();
  const auto record = RecordOfOrder(product);
  // A second success for the same order ends here, because the first one erased the record.
  // Nothing is granted without a record.
  if (record == m_pendingPurchases.end()) {
    LogError("Could not find a pending purchase with product id: {0}", product.definitionId);
    return;
  }
  // Looked up before the erase, which invalidates `record`.
  const auto item = GetProduct(record->ItemID);
  // The record goes in the same write as the reward, so that a purchase is never granted twice, nor lost.
  m_pendingPurchases.erase(record);
  SetItemInProcess("");
  SavePendingPurchases();

  std::shared_ptr<cranwork::Reward> iapReward;
  std::vector<cranwork::CurrencyAmount> rewards;
  if (item) {
    auto* requirement = InAppRequirementOf(*item);
    const bool waited = requirement && requirement->OnConsume(true);
    // When `OnConsume` returns true, the reward is not consumed here. Subscriptions are also
    // passed over: they have no reward to collect at this point, only the signal below.
    if (!waited && item->Category() != StoreItemCategory::SUBSCRIPTION) {
      m_presenter.ShowCollectedPurchase(item);
      if (auto* reward = item->Reward()) reward->Consume();
    }
    // Gathered even when the reward was not consumed above, so that listeners to the success
    // signal still learn what the purchase contains.
    if (const auto* reward = dynamic_cast<const StoreItemIAPReward*>(item->Reward())) {
      iapReward = reward->Reward();
      rewards = reward->Rewards();
    }
  }
  // The confirmation writes the order at once, and with it the reward and the end of its record: one save.
  m_purchaseService->ConfirmPendingPurchase(product.definitionId);
  m_saveGameListener->ForceSyncSaveProgress();
  m_signalBus->Fire(OnProductPurchaseSuccessSignal{product, ClampCast<std::int32_t>(value), iapReward, rewards});
}

void StoreManager::OnSendPurchaseReceiptFailure(const vendors::Product& product, const std::string& errorMessage,
                                                bool refused) {
  LogInfo("[{0}]: Product - {1}, ErrorMessage - {2}", "OnSendPurchaseReceiptFailure", product.definitionId,
          errorMessage);
  m_presenter.HideProcessingScreen();
  m_analytics->SendErrorEvent(errorMessage, "StoreManager.OnSendPurchaseReceiptFailure", "Error", "Sent from Vessa");
  m_signalBus->Fire(OnSendPurchaseReceiptFailedSignal{product.definitionId, errorMessage});

  const bool giveUp =
      errorMessage == kPaymentDuplicated || m_sendPurchaseReceiptAttempts >= TOTAL_SEND_PURCHASE_RECEIPT_ATTEMPTS;
  if (!giveUp) {
    m_presenter.ShowReceiptFailure(true, m_lifetime.Guard([this, product] {
      ++m_sendPurchaseReceiptAttempts;
      SendPurchaseReceipt(product);
    }));
  } else {
    m_presenter.ShowReceiptFailure(false, m_lifetime.Guard([this, product, refused] {
      // A refused receipt would be refused again, so its purchase is closed; for other errors the
      // record is kept.
      if (refused) return CloseUnrewarded(product);
      LeavePending();
    }));
  }
}

void StoreManager::CloseUnrewarded(const vendors::Product& product) {
  // The record goes even when the shop cannot be told, so that the purchase no longer waits in the save.
  if (const auto record = RecordOfOrder(product); record != m_pendingPurchases.end()) m_pendingPurchases.erase(record);
  SetItemInProcess("");
  m_sendPurchaseReceiptAttempts = 0;
  SavePendingPurchases();
  m_saveGameListener->ForceSyncSaveProgress();
  // Called after the record is gone and saved. `OnConfirmPendingPurchase` accepts a missing
  // record, so the two can run in either order.
  m_purchaseService->ConfirmPendingPurchase(product.definitionId);
  m_presenter.MailSupport();
}

void StoreManager::LeavePending() {
  // Neither granted nor closed: a receipt that the back end never saw may still be accepted when it is sent again.
  m_sendPurchaseReceiptAttempts = 0;
  m_presenter.MailSupport();
}

// The shop's word that an order is finished. The record is usually gone by then, so neither an
// unknown product nor a missing record is an error; the mark and the retry count are cleared
// regardless.
void StoreManager::OnConfirmPendingPurchase(const std::string& productId) {
  LogInfo("[{0}]: Product - {1}", "OnConfirmPendingPurchase", productId);
  if (const vendors::Product* product = m_purchaseService->GetProduct(productId)) {
    if (const auto record = RecordOfOrder(*product); record != m_pendingPurchases.end()) {
      m_pendingPurchases.erase(record);
    }
  }
  SetItemInProcess("");
  SavePendingPurchases();
  m_sendPurchaseReceiptAttempts = 0;
  m_saveGameListener->ForceSyncSaveProgress();
}

void StoreManager::OnPurchaseFailed(const std::string& productId, vendors::PurchaseFailureReason reason) {
  m_presenter.HideProcessingScreen();
  // The record of the purchase in process, or else the first unsent one of that product.
  auto record = std::ranges::find_if(m_pendingPurchases, [this](const PendingPurchaseData& pending) {
    return !m_storeItemInProcess.empty() && pending.ItemID == m_storeItemInProcess && !pending.OrderID;
  });
  if (record == m_pendingPurchases.end()) {
    record = std::ranges::find_if(m_pendingPurchases, [&](const PendingPurchaseData& pending) {
      const vendors::Product* recorded = m_purchaseService->GetProduct(pending.ProductID);
      return !pending.OrderID && recorded && recorded->definitionId == productId;
    });
  }
  if (record != m_pendingPurchases.end()) m_pendingPurchases.erase(record);
  SetItemInProcess("");
  SavePendingPurchases();
  if (const auto key = FailureTextKey(reason)) m_signalBus->Fire(FloatingTextRequest{m_i18N->Get(*key)});
  m_signalBus->Fire(OnProductPurchaseFailedSignal{productId, reason});
}

// Payment is still awaited, so the record and the item in process stay as they are for the shop's
// later answer to match.
void StoreManager::OnPurchaseDeferred(const vendors::Product& /*product*/) {
  m_presenter.HideProcessingScreen();
  m_presenter.ShowDeferredPurchase();
}

void StoreManager::UpgradeSubscription() {
  const vendors::Product* held = nullptr;
  // Upgrading needs a subscription already held and a different one on offer; otherwise nothing
  // happens and no screen is shown.
  if (!m_purchaseService->HasSubscriptionSubscribed(&held) || !held) return;
  const vendors::Product* offer = m_purchaseService->GetProduct(GetCurrentOfferSubscriptionId(m_settingsReader.get()));
  if (!offer || offer->definitionId == held->definitionId) return;
  const auto item = GetProduct(offer->definitionId);
  if (!item) return;
  // The shop moves a subscription by selling the new one, which replaces the one held; the game reloads when the
  // purchase has gone through and the subscription held is the one on offer.
  m_subscriptionListener->WatchMigration();
  m_presenter.ShowProcessingScreen();
  if (!AddPendingProduct(*offer)) {
    m_presenter.HideProcessingScreen();
    m_subscriptionListener->StopWatchingMigration();
    return;
  }
  StartPurchase(item, {});
}

std::optional<std::string> StoreManager::FirstSoftBundleResource() const {
  if (!m_catalogue.store() || m_catalogue.store()->storeData()._softCurrencyBundles.empty()) return std::nullopt;
  return m_catalogue.store()->storeData()._softCurrencyBundles.front()._resource;
}

std::optional<std::string> StoreManager::HeldProductId() const {
  const vendors::Product* held = nullptr;
  if (!m_purchaseService->HasSubscriptionSubscribed(&held) || !held) return std::nullopt;
  return held->definitionId;
}

// An empty result means the service has no information on the subscription, which is different
// from knowing that it isn't held.
std::optional<bool> StoreManager::IsSubscribed(std::string_view subscriptionId) const {
  const vendors::SubscriptionInfo* info = nullptr;
  if (!m_purchaseService->TryGetSubscriptionInfo(subscriptionId, &info) || !info) return std::nullopt;
  // The information alone says subscribed for a product that was never bought; the service also asks for a receipt
  // or a purchase that the save remembers.
  return m_purchaseService->IsSubscribed(subscriptionId);
}

void StoreManager::OfferSubscription(const std::string& subscriptionId) {
  // No information counts as not subscribed, so the offer still goes ahead.
  if (IsSubscribed(subscriptionId).value_or(false)) return;
  // The promise precedes the purchase, and the callback asks for the reward only on success.
  m_purchaseService->PromiseFirstTimeSubscriberReward();
  // Not tied to a screen: the reward follows the purchase even when its button is gone.
  BuyProduct(
      subscriptionId,
      [service = m_purchaseService.get()](bool success) {
        if (success) service->TryGiveFirstTimeSubscriberReward();
      },
      /*hasProcessingScreen=*/true);
}

void StoreManager::Dispose() {
  // Makes a second call harmless: the flag is set as it is read, so the releases below happen
  // once.
  if (std::exchange(m_released, true)) return;
  for (const auto& item : m_subscriptionProducts) item->Release();
  m_purchaseService->Release();
  m_presenter.Dispose();
  m_lifetime.End();
}

// The member and its saved copy change together here, which is why other methods call this instead
// of assigning the member. An empty id means that no purchase is in process.
void StoreManager::SetItemInProcess(std::string itemId) {
  m_storeItemInProcess = std::move(itemId);
  m_prefsManager->Set(PURCHASE_IN_PROCESS_PREFS_KEY, m_storeItemInProcess);
}

// Writes the whole list, replacing the previous text, in the form that the constructor reads back.
// It doesn't sync the save: callers that need that ask the save listener afterwards.
void StoreManager::SavePendingPurchases() {
  m_prefsManager->Set(PENDING_PURCHASE_PREFS_KEY, ToJson(m_pendingPurchases).Dump());
}

}  // namespace qf::game
