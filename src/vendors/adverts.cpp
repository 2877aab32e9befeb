/*
 * Plays a short timed advert in place of a network's, and keeps a local tally of earnings. A show
 * needs a finished load and no open advert; the countdown then runs beside the close button, and
 * both lead to Close, which starts the next load. The attribution half adds up revenue in memory
 * and writes the whole tally out again after each change to it.
 */
#include "vendors/adverts.h"

#include <algorithm>

#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "vendors/purchases.h"

namespace qf::vendors {

void HouseAdverts::Init(const std::string& /*appKey*/, const std::string& /*userId*/, Events events) {
  m_events = std::move(events);
  m_app.routines().Start(m_lifetime, Load());
  // Raised as soon as the load has started, so a rewarded video is not yet available when this
  // event arrives.
  Raise(m_events.initialized);
}

Routine HouseAdverts::Load() {
  m_loaded = false;
  co_await Seconds(kLoadSeconds);
  m_loaded = true;
}

void HouseAdverts::Raise(const std::function<void()>& event) const {
  if (event) event();
}

void HouseAdverts::ShowRewardedVideo(const std::string& placement) {
  // A failure set through FailShows wins over the no-fill error, which also answers a show while
  // another advert is open.
  if (m_fails || !m_loaded || m_open) {
    const AdvertError error = m_fails.value_or(AdvertError{kNoFillError, "Show Fail - No ads to show"});
    if (m_events.showFailed) m_events.showFailed(error);
    return;
  }
  m_placement = placement;
  m_loaded = false;
  Node& advert = Template::Named(m_app, kTemplate)->Instantiate(m_app.scenes().scene());
  m_advert = advert;
  m_open = true;
  // The close subscription and the countdown both hang on m_showing, so that Close can drop them
  // together.
  if (Button* close = advert.Find("close")->Get<Button>()) m_showing += close->onClick().Subscribe([this] { Close(); });
  Raise(m_events.opened);
  // Our own adverts earn nothing.
  if (m_events.impression) m_events.impression(0);
  m_app.routines().Start(m_showing, CountDown());
}

Routine HouseAdverts::CountDown() {
  // With five seconds the text runs from "Reward in 5" to "Reward in 1", and the reward comes
  // after the last wait. The advert is tested on each pass because a change of scene can destroy
  // it during a wait.
  for (int left = kAdvertSeconds; left > 0 && m_advert; --left) {
    m_advert->Find("countdown")->Get<Text>()->SetText(Format("Reward in {0}", left));
    co_await Seconds(1);
  }
  if (m_advert) {
    m_advert->Find("countdown")->Get<Text>()->SetText(kEarnedText);
    if (m_events.rewarded) m_events.rewarded(GetPlacementInfo(m_placement));
  }
  // Only a change of scene takes the advert away without closing it.
  co_await Until([this] { return !m_advert; });
  // The node is gone by now, but Close must still run: without it m_open would stay set and no
  // later show would be accepted.
  Close();
}

void HouseAdverts::Close() {
  // Clearing the flag here lets a repeated call fall through, so each advert raises one closed
  // event and starts one load.
  if (!std::exchange(m_open, false)) return;
  if (m_advert) m_advert->Destroy();
  m_advert = nullptr;
  m_showing.End();
  m_app.routines().Start(m_lifetime, Load());
  // Raised last, with the state already reset. A show requested from this handler still fails,
  // since the new load has yet to finish.
  Raise(m_events.closed);
}

AdvertPlacement HouseAdverts::GetPlacementInfo(const std::string& placement) const {
  return {.name = placement.empty() ? "DefaultRewardedVideo" : placement, .rewardName = "Reward", .rewardAmount = 1};
}

void LocalAttribution::SetCustomUserId(const std::string& id) {
  m_userId = id;
  Store();
}

void LocalAttribution::AdRevenue(const std::string& network, const std::string& currency, double revenue) {
  ++m_impressions;
  m_revenue += revenue;
  LogInfo("[Attribution] {0} advert revenue {1} {2}", network, revenue, currency);
  Store();
}

void LocalAttribution::InAppPurchase(const Product& product,
                                     const std::vector<std::pair<std::string, std::string>>& attributes,
                                     bool isRestored) {
  LogInfo("[Attribution] In-app purchase {0} {1} {2}{3}{4}", product.definitionId, product.metadata.localizedPrice,
          product.metadata.isoCurrencyCode, isRestored ? " (restored)" : "",
          attributes.empty() ? "" : Format(", {0} attributes", attributes.size()));
  // A restored purchase is logged above but changes no total, so there is nothing to store.
  if (isRestored) return;
  ++m_purchases;
  m_lastProductId = product.definitionId;
  // Totals are kept apart by currency. Purchases of 2 USD, 3 EUR and 2 USD again leave 4 under USD
  // and 3 under EUR.
  const auto found = std::ranges::find(m_purchaseRevenue, product.metadata.isoCurrencyCode,
                                       &decltype(m_purchaseRevenue)::value_type::first);
  if (found == m_purchaseRevenue.end()) {
    m_purchaseRevenue.emplace_back(product.metadata.isoCurrencyCode, product.metadata.localizedPrice);
  } else {
    found->second += product.metadata.localizedPrice;
  }
  Store();
}

void LocalAttribution::Store() {
  Json::Object revenue;
  for (const auto& [currency, amount] : m_purchaseRevenue) revenue.emplace_back(currency, amount);
  const Json stored = Json::Object{
      {"customUserId", m_userId},      {"adImpressions", m_impressions},     {"adRevenue", m_revenue},
      {"inAppPurchases", m_purchases}, {"inAppRevenue", std::move(revenue)}, {"lastInAppProduct", m_lastProductId}};
  // What attribution keeps is told again at the next change: a full disk must stop neither the adverts nor a start.
  try {
    WriteFileAtomically(m_file, stored.Dump(), Flush::No);
    m_failing = false;
  } catch (const FileError& error) {
    // Logs the first failure of a run only; a write that succeeds clears the flag, so a later
    // failure is logged again.
    if (!std::exchange(m_failing, true)) LogError("[Attribution] Cannot keep what it is told: {0}", error.what());
  }
}

}  // namespace qf::vendors
