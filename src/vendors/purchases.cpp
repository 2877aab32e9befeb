/*
 * Acts as a shop inside the game, with its books in one local file. Initialize has to come first:
 * it builds the products from the listing and, a frame later, tells the listener and delivers what
 * is still open. InitiatePurchase checks the request and passes it to Respond, which may show a
 * PurchaseSheet; a yes ends in Buy, which saves a transaction and offers it to the listener. It
 * stays open, and is offered again, until ConfirmPendingPurchase removes it. Refresh brings
 * renewals and the receipts on the products in line with the file.
 */
#include "vendors/purchases.h"

#include <algorithm>
#include <limits>

#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "base/random.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/render/text.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/layout.h"

namespace qf::vendors {
namespace {

/// "P1W", "P3M", "P1Y"; a month is 30 days and a year 365. None for what is not such a period.
std::optional<Millis> PeriodLength(std::string_view period) {
  // The shortest period has three characters: the P, one digit and the unit.
  if (period.size() < 3 || period.front() != 'P') return std::nullopt;
  const std::string_view digits = period.substr(1, period.size() - 2);
  // Four digits at most keep the count to 9999, so the products below stay far inside 64 bits.
  if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }) || digits.size() > 4)
    return std::nullopt;
  Millis count = 0;
  for (const char c : digits) count = count * 10 + (c - '0');
  // "P0D" is refused here. A length of zero would keep the renewal loop in Refresh from ever
  // ending.
  if (count <= 0) return std::nullopt;
  switch (period.back()) {
    // "P2W" arrives with a count of 2 and gives 14 days; a unit other than these four gives none.
    case 'D': return count * kDay;
    case 'W': return count * 7 * kDay;
    case 'M': return count * 30 * kDay;
    case 'Y': return count * 365 * kDay;
    default: return std::nullopt;
  }
}

// The result is text, so leading zeros stay.
std::string Digits(Random& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Range(0, 10));
  return digits;
}

}  // namespace

std::string_view ToText(PurchaseFailureReason reason) {
  // There is no default case, so a compiler can warn about a new reason that has no text. Unknown,
  // and a value outside the enum, fall through to the last line.
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::ValidationFailure: return "ValidationFailure";
    case PurchaseFailureReason::StoreNotConnected: return "StoreNotConnected";
    case PurchaseFailureReason::PurchaseMissing: return "PurchaseMissing";
    case PurchaseFailureReason::Unknown: break;
  }
  return "Unknown";
}

std::string_view ToText(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: break;
  }
  return "AppNotKnown";
}

SubscriptionInfo SubscriptionInfo::FromProductId(std::string productId) {
  SubscriptionInfo info;
  info.productId = std::move(productId);
  info.isSubscribed = Answer::Yes;
  info.isExpired = Answer::No;
  // The largest value stands for a subscription without an end. Only the fields set here differ
  // from a fresh SubscriptionInfo.
  info.remainingTime = std::numeric_limits<Millis>::max();
  return info;
}

void StoreListing::Describe(Fields& f) {
  f("id", id);
  f("title", title);
  f("price", price);
  f("amount", amount);
  f("currency", currency);
  f("period", period);
}

void StoreTransaction::Describe(Fields& f) {
  f("orderId", orderId);
  f("purchaseToken", purchaseToken);
  f("productId", productId);
  f("purchaseTime", purchaseTime);
  f("receipt", receipt);
}

void StoreSubscription::Describe(Fields& f) {
  f("productId", productId);
  f("receipt", receipt);
  f("purchaseTime", purchaseTime);
  f("expiryTime", expiryTime);
  f("cancelTime", cancelTime);
  f("period", period);
}

// What has to outlast a run belongs in these four lists, since Save writes them and the
// constructor reads them back. The products and the listener are set up anew by Initialize.
void LocalPurchasingStore::File::Describe(Fields& f) {
  f("open", open);
  f("history", history);
  f("subscriptions", subscriptions);
  f("deferred", deferred);
}

LocalPurchasingStore::LocalPurchasingStore(Application& app, std::vector<StoreListing> listing)
    : m_app(app), m_listing(std::move(listing)), m_path(app.device().dataFolder() / kFileName) {
  if (const auto text = ReadOwnFile(m_path)) {
    try {
      // Assigned only once the text has been parsed and converted, so a broken file leaves the
      // books empty and the next Save writes over it.
      m_file = FromJson<File>(Json::Parse(*text));
    } catch (const Error& error) {
      // The platform would keep its own books; losing ours must not stop the game.
      LogError(Format("[LocalPurchasingStore]: {0} is unreadable: {1}", kFileName, error.what()));
    }
  }
}

LocalPurchasingStore::~LocalPurchasingStore() = default;

void LocalPurchasingStore::Initialize(IStoreListener& listener, std::vector<ProductDefinition> products) {
  m_listener = &listener;
  // Each initialisation knows only the products that it was given, as a fresh controller would.
  m_products.clear();
  for (auto& definition : products) {
    // A repeated id is skipped, so the first definition of it counts.
    if (WithId(definition.id)) continue;
    Product product{.definitionId = definition.id, .storeSpecificId = definition.id, .type = definition.type};
    // A product that is not in the listing is still registered, but it is not marked as for sale
    // here, and InitiatePurchase turns it away.
    if (const auto listed = std::ranges::find(m_listing, definition.id, &StoreListing::id); listed != m_listing.end()) {
      product.availableToPurchase = true;
      product.metadata = {.localizedTitle = listed->title,
                          .localizedPriceString = listed->price,
                          .localizedPrice = listed->amount,
                          .isoCurrencyCode = listed->currency,
                          .subscriptionPeriod = definition.type == ProductType::Subscription ? listed->period : ""};
    }
    m_products.push_back(std::move(product));
  }
  Later([this] {
    // RemoveListener may have been called in the frame between.
    if (!m_listener) return;
    auto failure = m_initFailure;
    // Having no products outweighs a failure set in m_initFailure, and the message below follows
    // the same order.
    if (m_products.empty()) failure = InitializationFailureReason::NoProductsAvailable;
    if (failure) {
      m_initialized = false;
      m_listener->OnInitializeFailed(
          *failure, m_products.empty() ? "No products were registered." : "The store cannot be reached.");
      return;
    }
    // Set before the listener is told, because InitiatePurchase and DeliverOpenTransactions both
    // turn back without it and the listener may buy from inside OnInitialized.
    m_initialized = true;
    // Gives the products their receipts before the listener first sees them.
    Refresh();
    m_listener->OnInitialized(*this, *this);
    // Purchases that an earlier run left unconfirmed come again here, after OnInitialized, so the
    // listener is ready for them.
    DeliverOpenTransactions();
  });
}

void LocalPurchasingStore::RemoveListener(const IStoreListener& listener) {
  // Compared by address, so an old listener that leaves late does not remove the one that took its
  // place.
  if (m_listener == &listener) m_listener = nullptr;
}

void LocalPurchasingStore::ApproveDeferred() {
  // The list is emptied before the loop, so a purchase deferred by the listener during Buy goes
  // into the new list and not into the one being walked.
  for (const std::string& productId : std::exchange(m_file.deferred, {})) Buy(productId);
  Save();
}

void LocalPurchasingStore::CancelSubscription(std::string_view productId) {
  StoreSubscription* subscription = FindSubscription(productId);
  // A second cancellation keeps the time of the first.
  if (!subscription || subscription->cancelTime != 0) return;
  // Must run while cancelTime is still 0, so that the periods already begun are counted. A weekly
  // subscription bought on day 0 and cancelled on day 10 first has its end moved from day 7 to day
  // 14, and then runs out there.
  Refresh();
  subscription->cancelTime = m_app.clock().UtcNow();
  Save();
}

bool LocalPurchasingStore::isSheetShown() const { return static_cast<bool>(m_sheet); }

const Product* LocalPurchasingStore::WithId(std::string_view definitionId) const {
  const auto found = std::ranges::find(m_products, definitionId, &Product::definitionId);
  return found == m_products.end() ? nullptr : &*found;
}

void LocalPurchasingStore::InitiatePurchase(const Product& product) {
  const std::string productId = product.definitionId;
  const Product* known = WithId(productId);
  // Changes the products in place, so the pointer found above stays good and its receipt is up to
  // date for the check on subscriptions below.
  Refresh();
  if (!m_initialized) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable, "Not initialised.");
  if (!known || !known->availableToPurchase)
    return Fail(productId, PurchaseFailureReason::ProductUnavailable, "The product is not for sale.");
  const bool open = std::ranges::find(m_file.open, productId, &StoreTransaction::productId) != m_file.open.end();
  const bool deferred = std::ranges::find(m_file.deferred, productId) != m_file.deferred.end();
  // An open or deferred purchase blocks only its own product, but a sheet on the screen blocks all
  // of them.
  if (open || deferred || m_sheet)
    return Fail(productId, PurchaseFailureReason::ExistingPurchasePending, "A purchase of it is still open.");
  // Refresh takes the receipt away once a subscription has ended, so an ended one can be bought
  // again.
  if (known->type == ProductType::Subscription && known->hasReceipt())
    return Fail(productId, PurchaseFailureReason::DuplicateTransaction, "The subscription is held already.");
  Respond(productId, m_answer);
}

void LocalPurchasingStore::Respond(const std::string& productId, Answer answer) {
  switch (answer.kind) {
    case Answer::Kind::Ask: {
      const auto sheet = Template::Named(m_app, kSheetTemplate);
      auto& shown = sheet->Instantiate<PurchaseSheet>(m_app.scenes().root());
      // The sheet still owes the store an answer, so a change of scene must not take it away.
      shown.node().KeepAcrossScenes();
      m_sheet = &shown;
      // The product has to be known here, as the pointer is not checked; InitiatePurchase has
      // found it before it calls Respond.
      shown.Show(*this, *WithId(productId));
      return;
    }
    case Answer::Kind::Buy: return Later([this, productId] { Buy(productId); });
    case Answer::Kind::Fail: return Fail(productId, answer.reason, "Refused as asked.");
    case Answer::Kind::Defer:
      // Only the id is kept, on disk as well; no transaction exists until ApproveDeferred turns it
      // into a purchase.
      m_file.deferred.push_back(productId);
      Save();
      return Later([this, productId] {
        if (const Product* product = WithId(productId); product && m_listener) m_listener->OnPurchaseDeferred(*product);
      });
  }
}

void LocalPurchasingStore::Buy(const std::string& productId) {
  Random& random = m_app.random();
  StoreTransaction transaction{
      .orderId =
          Format("GPA.{0}-{1}-{2}-{3}", Digits(random, 4), Digits(random, 4), Digits(random, 4), Digits(random, 5)),
      .purchaseToken = random.NewGuid(),
      .productId = productId,
      .purchaseTime = m_app.clock().UtcNow(),
  };
  // Made last, as it copies the other fields of the transaction into its text.
  transaction.receipt = MakeReceipt(transaction);
  const Product* product = WithId(productId);
  if (product && product->type == ProductType::Subscription) {
    const std::string period = product->metadata.subscriptionPeriod;
    // An earlier record of the same product goes, so there is at most one for each product and
    // FindSubscription can stop at the first.
    std::erase_if(m_file.subscriptions, [&](const StoreSubscription& held) { return held.productId == productId; });
    // One subscription at a time: a new one replaces the one held, as an upgrade does on the platform.
    for (StoreSubscription& held : m_file.subscriptions) {
      if (held.expiryTime <= transaction.purchaseTime) continue;
      held.expiryTime = transaction.purchaseTime;
      // Without a cancel time, Refresh would take the ended subscription for one to renew. If a
      // weekly one runs to day 7 and a monthly one is bought on day 3, the weekly one ends and is
      // cancelled on day 3.
      if (held.cancelTime == 0) held.cancelTime = transaction.purchaseTime;
    }
    // A period that PeriodLength cannot read counts as 30 days, here and in Refresh.
    m_file.subscriptions.push_back({.productId = productId,
                                    .receipt = transaction.receipt,
                                    .purchaseTime = transaction.purchaseTime,
                                    .expiryTime = transaction.purchaseTime + PeriodLength(period).value_or(30 * kDay),
                                    .period = period});
  }
  // Copied first and moved on the next line; the other way round the history would get a
  // transaction already emptied by the move.
  m_file.history.push_back(transaction);
  m_file.open.push_back(std::move(transaction));
  // On disk before anybody hears of it, so that a purchase is never lost.
  Save();
  // Before a successful Initialize this does nothing, and the transaction waits in the file for
  // the delivery that follows one.
  DeliverOpenTransactions();
}

void LocalPurchasingStore::Cancel(const std::string& productId) {
  Fail(productId, PurchaseFailureReason::UserCancelled, "The player cancelled.");
}

void LocalPurchasingStore::Fail(const std::string& productId, PurchaseFailureReason reason, std::string message) {
  // Each refusal reaches the listener a frame later and not from inside InitiatePurchase, so a
  // caller is not called back while it is still asking.
  Later([this, productId, reason, message = std::move(message)] {
    if (!m_listener) return;
    // The listener takes a product by reference, so an id that is not registered gets a bare one
    // that carries just the id.
    Product unknown{.definitionId = productId, .storeSpecificId = productId};
    // Looked up when the message is delivered: Initialize may have rebuilt m_products since, which
    // would leave an earlier pointer dangling.
    const Product* product = WithId(productId);
    m_listener->OnPurchaseFailed(product ? *product : unknown, reason, message);
  });
}

void LocalPurchasingStore::ConfirmPendingPurchase(const Product& product) {
  // It reaches the store over the network, a frame later: a game that dies meanwhile gets the purchase again.
  Later([this, productId = product.definitionId] {
    // Matched by product and not by transaction, so all open transactions of the product are
    // confirmed together.
    const auto erased =
        std::erase_if(m_file.open, [&](const StoreTransaction& open) { return open.productId == productId; });
    // A listener may confirm by itself and also return Complete; the second confirmation finds
    // nothing and writes nothing.
    if (erased == 0) return;
    Save();
    // Drops the receipt of the confirmed transaction from the product; a subscription still
    // running gets its own receipt instead.
    Refresh();
  });
}

SubscriptionInfo LocalPurchasingStore::GetSubscriptionInfo(const Product& product) const {
  const StoreSubscription* held = FindSubscription(product.definitionId);
  // A subscription that was never held is neither subscribed nor expired, which sets it apart from
  // one that has run out.
  if (!held) {
    SubscriptionInfo none;
    none.productId = product.definitionId;
    none.isSubscribed = SubscriptionInfo::Answer::No;
    none.isExpired = SubscriptionInfo::Answer::No;
    return none;
  }
  using enum SubscriptionInfo::Answer;
  const Millis now = m_app.clock().UtcNow();
  // The end itself no longer counts: at exactly expiryTime it has expired, as in the comparisons
  // in Refresh.
  const bool active = now < held->expiryTime;
  SubscriptionInfo info;
  info.productId = product.definitionId;
  info.isSubscribed = active ? Yes : No;
  info.isExpired = active ? No : Yes;
  info.isCancelled = held->cancelTime != 0 ? Yes : No;
  info.isFreeTrial = No;
  info.isAutoRenewing = held->cancelTime == 0 ? Yes : No;
  info.isIntroductoryPricePeriod = No;
  info.purchaseDate = held->purchaseTime;
  info.expireDate = held->expiryTime;
  info.cancelDate = held->cancelTime;
  // Stops at 0 once the end has passed, instead of going negative.
  info.remainingTime = std::max<Millis>(0, held->expiryTime - now);
  info.subscriptionPeriod = held->period;
  return info;
}

void LocalPurchasingStore::RestoreTransactions(std::function<void(bool, std::string)> onDone) {
  Later([this, onDone = std::move(onDone)] {
    // Nothing is fetched from elsewhere: what is restored is the receipts of the products and the
    // transactions still open, and the answer is success.
    Refresh();
    DeliverOpenTransactions();
    if (onDone) onDone(true, "");
  });
}

void LocalPurchasingStore::Later(std::function<void()> action) {
  // Bound to m_lifetime, because the actions hold a plain pointer to this store and must not run
  // after it is gone.
  m_app.routines().Start(m_lifetime, After(NextFrame(), std::move(action)));
}

void LocalPurchasingStore::DeliverOpenTransactions() {
  if (!m_initialized) return;
  // Puts the open receipt and token on each product, since the listener is given the product and
  // not the transaction.
  Refresh();
  // A copy: the listener may confirm, and so change the list, from inside the call.
  for (const StoreTransaction& transaction : std::vector(m_file.open)) {
    const Product* product = WithId(transaction.productId);
    // Checked on each turn, since the listener may remove itself during a call. A transaction
    // whose product is not registered stays open until an Initialize names it.
    if (!m_listener || !product) continue;
    // With another result the transaction stays open and is offered again at the next delivery.
    if (m_listener->ProcessPurchase(*product) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(*product);
  }
}

void LocalPurchasingStore::Refresh() {
  const Millis now = m_app.clock().UtcNow();
  bool renewed = false;
  for (StoreSubscription& held : m_file.subscriptions) {
    // The length is above zero whatever the period says, which is what lets the loop below end.
    const Millis length = PeriodLength(held.period).value_or(30 * kDay);
    // Catches up on all the periods missed while the game was away: a weekly end on day 7, seen on
    // day 20, moves to day 14 and then to day 21. A cancelled one stays where it is.
    while (held.cancelTime == 0 && held.expiryTime <= now) {
      held.expiryTime += length;
      renewed = true;
    }
  }
  // Refresh runs on many paths, so the file is written only when an end has moved.
  if (renewed) Save();
  for (Product& product : m_products) {
    const auto open = std::ranges::find(m_file.open, product.definitionId, &StoreTransaction::productId);
    const StoreSubscription* held = FindSubscription(product.definitionId);
    // An open transaction comes before a running subscription, so a new purchase shows its own
    // receipt and token until it is confirmed.
    if (open != m_file.open.end()) {
      product.receipt = open->receipt;
      product.transactionId = open->purchaseToken;
    } else if (held && now < held->expiryTime) {
      product.receipt = held->receipt;
    } else {
      // Neither open nor running: a confirmed purchase of another kind ends up here, and so does a
      // subscription that has ended.
      product.receipt.clear();
      product.transactionId.clear();
    }
  }
}

StoreSubscription* LocalPurchasingStore::FindSubscription(std::string_view productId) {
  const auto found = std::ranges::find(m_file.subscriptions, productId, &StoreSubscription::productId);
  return found == m_file.subscriptions.end() ? nullptr : &*found;
}

const StoreSubscription* LocalPurchasingStore::FindSubscription(std::string_view productId) const {
  // The cast is sound because the other overload only searches; it lets both share one search.
  return const_cast<LocalPurchasingStore*>(this)->FindSubscription(productId);
}

std::string LocalPurchasingStore::MakeReceipt(const StoreTransaction& transaction) const {
  // Laid out as the Android store's: the purchase is a JSON text inside the payload, itself a JSON text.
  const Json developerPayload = Json::Object{{"is_free_trial", false}, {"has_introductory_price_trial", false}};
  // The developer payload is turned into text too, so a reader has to parse four times to reach
  // it: the receipt, the payload, the purchase and then this.
  const Json purchase = Json::Object{
      {"orderId", transaction.orderId},
      {"packageName", "com.quillfens.game"},
      {"productId", transaction.productId},
      {"purchaseTime", transaction.purchaseTime},
      {"purchaseState", 0},
      {"developerPayload", developerPayload.Dump()},
      {"purchaseToken", transaction.purchaseToken},
  };
  const Json payload = Json::Object{{"json", purchase.Dump()}};
  return Json(Json::Object{
                  {"Store", std::string(storeName())},
                  {"TransactionID", transaction.purchaseToken},
                  {"Payload", payload.Dump()},
              })
      .Dump();
}

void LocalPurchasingStore::Save() const { WriteFileAtomically(m_path, ToJson(m_file).Dump()); }

void PurchaseSheet::Describe(Fields& f) {
  f("m_title", m_title);
  f("m_price", m_price);
  f("m_terms", m_terms);
  f("m_buyButton", m_buyButton);
  f("m_cancelButton", m_cancelButton);
}

void PurchaseSheet::OnCreated() {
  // Held by the component's own lifetime, so the buttons do not call a sheet that is gone.
  lifetime() += m_buyButton->onClick().Subscribe([this] { Answer(true); });
  lifetime() += m_cancelButton->onClick().Subscribe([this] { Answer(false); });
}

void PurchaseSheet::Show(LocalPurchasingStore& store, const Product& product) {
  // A store that is set means that an answer is still owed; Answer clears it.
  m_store = &store;
  m_frameShown = app().time().frameCount();
  m_productId = product.definitionId;
  // A product without a title shows its id instead.
  m_title->SetText(product.metadata.localizedTitle.empty() ? product.definitionId : product.metadata.localizedTitle);
  m_price->SetText(product.metadata.localizedPriceString);
  std::string terms = "A test purchase: no money is charged.";
  if (product.type == ProductType::Subscription) {
    // Uses the same 30 days as Buy when the period cannot be read, so the terms match what will be
    // booked. "P1W" reads as every 7 days.
    const auto length = PeriodLength(product.metadata.subscriptionPeriod).value_or(30 * kDay);
    terms += Format(" Renews every {0} days until cancelled.", length / kDay);
  }
  m_terms->SetText(terms);
  // Laid out at once, so that it can be tapped in the frame in which it appears.
  RebuildLayout(node());
}

void PurchaseSheet::OnFrame() {
  // A back press in the frame in which the sheet appeared was meant for what was there before, so
  // it does not cancel the purchase.
  if (app().input().backPressed() && app().time().frameCount() != m_frameShown) Answer(false);
}

void PurchaseSheet::Answer(bool buy) {
  if (!m_store) return;
  // Taken out of m_store at once, so a second tap or a back press in the same frame finds nothing
  // and the store hears one answer.
  LocalPurchasingStore& store = *std::exchange(m_store, nullptr);
  node().Destroy();
  buy ? store.Buy(m_productId) : store.Cancel(m_productId);
}

}  // namespace qf::vendors
