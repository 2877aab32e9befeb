/*
 * Plays the service side and the page of an offer wall inside the game, answering through the
 * callbacks in m_events. A placement is created, requested and, once loaded, shown; the page's
 * buttons lead to Start, which launches a Run for the offer. An offer without video also goes into
 * m_underWay with a due time, and Settle pays it from there, in this run or a later one; a video
 * is paid by Run itself and only while the page is up. m_running holds both kinds, to stop a
 * second start. Both ways of paying end in Credit, which saves the balance.
 */
#include "vendors/offerwall.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/render/text.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"

namespace qf::vendors {

void OfferwallOffer::Describe(Fields& f) {
  f("m_pearls", m_pearls);
  f("m_seconds", m_seconds);
  f("m_video", m_video);
  f("m_repeatable", m_repeatable);
  f("m_start", m_start);
  f("m_status", m_status);
}

Button& OfferwallOffer::startButton() const { return *m_start; }

void OfferwallOffer::SetStatus(std::string_view text) const {
  if (m_status) m_status->SetText(text);
}

LocalOfferwall::LocalOfferwall(Application& app) : m_app(app), m_file(app.device().dataFolder() / "offerwall.json") {
  // The service's own record: one that cannot be read starts the balance again, as a new account there would.
  const auto stored = Json::TryParse(ReadOwnFile(m_file).value_or("{}"));
  if (!stored || !stored->isObject()) return;
  // A whole number outside the range is pulled to its nearer end, so the balance starts between 0
  // and 1,000,000; -5 becomes 0.
  if (const Json* balance = stored->Find("balance"); balance && balance->isInteger())
    m_balance = static_cast<int>(std::clamp<std::int64_t>(balance->AsInteger(), 0, 1'000'000));
  if (const Json* done = stored->Find("done"); done && done->isArray()) {
    for (const Json& id : done->AsArray())
      if (id.isString()) m_done.insert(id.AsString());
  }
  if (const Json* running = stored->Find("running"); running && running->isArray()) {
    for (const Json& entry : running->AsArray()) {
      const Json* id = entry.Find("id");
      const Json* pearls = entry.Find("pearls");
      const Json* due = entry.Find("due");
      // An entry without a usable id, pearls or due time is skipped and the others are still read.
      // A missing "repeatable" counts as false.
      if (!id || !id->isString() || !pearls || !pearls->isInteger() || !due || !due->isInteger()) continue;
      const Json* repeatable = entry.Find("repeatable");
      m_underWay[id->AsString()] = {static_cast<int>(std::clamp<std::int64_t>(pearls->AsInteger(), 0, 1'000'000)),
                                    due->AsInteger(), repeatable && repeatable->isBool() && repeatable->AsBool()};
      m_running.insert(id->AsString());
    }
  }
  // What came due while the game was away is paid now; the rest when its time comes.
  Settle();
  for (const auto& [id, offer] : m_underWay) {
    // The due time is in milliseconds and the wait in seconds: an offer due 2500 ms from now waits
    // 2.5 s. The floor at 0 covers one that came due since the Settle above.
    const double left = static_cast<double>(offer.due - m_app.clock().UtcNow()) / 1000.0;
    m_app.routines().Start(m_lifetime, After(Seconds(std::max(left, 0.0)), [this] { Settle(); }));
  }
}

void LocalOfferwall::Settle() {
  const Millis now = m_app.clock().UtcNow();
  for (auto it = m_underWay.begin(); it != m_underWay.end();) {
    if (it->second.due > now) {
      ++it;
      continue;
    }
    // A copy, since the erase below destroys the entry while its id and pearls are still needed.
    const auto [id, offer] = *it;
    // Taken out before Credit, because Credit writes the file: the new balance and the removal
    // reach the disk together, and the offer cannot be paid again after a restart.
    it = m_underWay.erase(it);
    m_running.erase(id);
    if (!offer.repeatable) m_done.insert(id);
    Credit(offer.pearls);
    ShowStatus(id, Format("Earned {0} pearls", offer.pearls));
  }
}

bool LocalOfferwall::Fails(Call call) {
  // The enum value is the index, so m_failures needs one slot for each Call; a new Call needs a
  // larger array.
  int& left = m_failures[static_cast<int>(call)];
  if (left <= 0) return false;
  --left;
  return true;
}

void LocalOfferwall::Answer(std::function<void()> answer) {
  m_app.routines().Start(m_lifetime, After(NextFrame(), std::move(answer)));
}

void LocalOfferwall::Connect(const std::string& /*sdkKey*/) {
  // The failure is used up when the call is made, not when it is answered, so it falls on calls in
  // the order in which they were made.
  const bool fails = Fails(Call::Connect);
  Answer([this, fails] {
    m_connected = !fails;
    if (const auto& event = fails ? m_events.connectFailure : m_events.connectSuccess) event();
  });
}

void LocalOfferwall::GetCurrencyBalance() {
  // Read as the request arrives; the answer may cross a spend on its way back.
  Settle();
  const bool fails = Fails(Call::Balance);
  // With a balance of 50, a spend of 20 made before the answer arrives does not change it: the
  // answer still says 50.
  const int balance = m_balance;
  Answer([this, fails, balance] {
    if (fails) {
      if (m_events.balanceFailure) m_events.balanceFailure("The balance could not be read");
    } else if (m_events.balance) {
      m_events.balance(kCurrencyName, balance);
    }
  });
}

void LocalOfferwall::SpendCurrency(int amount) {
  // Spent at once on the service's side; only the answer waits for the network.
  const bool fails = Fails(Call::Spend) || amount <= 0 || amount > m_balance;
  if (!fails) {
    m_balance -= amount;
    Store();
  }
  Answer([this, fails, amount] {
    if (fails) {
      if (m_events.spendFailure) m_events.spendFailure(Format("Could not spend {0} of {1}", amount, m_balance));
    } else if (m_events.spent) {
      m_events.spent(kCurrencyName, m_balance);
    }
  });
}

bool LocalOfferwall::IsContentReady(const std::string& placement) const {
  return m_connected && m_ready.contains(placement);
}

void LocalOfferwall::RequestContent(const std::string& placement) {
  // Whether the placement is known is settled now; creating it during the loading time does not
  // rescue this request.
  const bool fails = Fails(Call::Request) || !m_placements.contains(placement);
  m_app.routines().Start(m_lifetime, After(Seconds(kLoadSeconds), [this, fails, placement] {
                           if (!fails) {
                             m_ready.insert(placement);
                           } else if (m_events.requestFailure) {
                             m_events.requestFailure(placement, "No content for this placement");
                           }
                         }));
}

void LocalOfferwall::ShowContent(const std::string& placement) {
  // Content that is not ready, or a page that is already up, makes the call do nothing, without an
  // event.
  if (!IsContentReady(placement) || m_page) return;
  // Used up before the planned failure is looked at, so a show that fails also needs a new
  // request.
  m_ready.erase(placement);
  if (Fails(Call::Show)) {
    Answer([this, placement] {
      if (m_events.requestFailure) m_events.requestFailure(placement, "The content could not be shown");
    });
    return;
  }
  m_shownPlacement = placement;
  Node& page = Template::Named(m_app, kTemplate)->Instantiate(m_app.scenes().scene());
  m_page = page;
  if (Button* close = page.Find("close")->Get<Button>()) m_showing += close->onClick().Subscribe([this] { Close(); });
  for (OfferwallOffer* offer : page.FindAllInChildren<OfferwallOffer>(Search::All)) {
    const std::string id = offer->id();
    if (m_done.contains(id) && !offer->repeatable()) {
      offer->SetStatus("Done");
      offer->startButton().SetInteractable(false);
      continue;
    }
    // The button stays live here; a click on it ends at the check in Start.
    if (m_running.contains(id)) offer->SetStatus("Under way");
    // The id is captured and not the pointer, so the offer is looked up on the page as it is when
    // the click comes.
    m_showing += offer->startButton().onClick().Subscribe([this, id] {
      if (OfferwallOffer* shown = FindOffer(id)) Start(*shown);
    });
  }
  // The back key closes it, as on the platform; only a change of scene takes it away without closing it.
  m_app.routines().Start(
      m_showing, After(NextFrame(), [this] {
        // The watch begins a frame late, so a back press still current in the frame that opened
        // the page does not close it at once.
        m_app.routines().Start(
            m_showing, After(Until([this] { return !m_page || m_app.input().backPressed(); }), [this] { Close(); }));
      }));
}

OfferwallOffer* LocalOfferwall::FindOffer(const std::string& offerId) const {
  if (!m_page) return nullptr;
  for (OfferwallOffer* offer : m_page->FindAllInChildren<OfferwallOffer>(Search::All)) {
    if (offer->id() == offerId) return offer;
  }
  return nullptr;
}

void LocalOfferwall::ShowStatus(const std::string& offerId, std::string_view text) const {
  if (const OfferwallOffer* offer = FindOffer(offerId)) offer->SetStatus(text);
}

void LocalOfferwall::Start(OfferwallOffer& offer) {
  // An offer runs once at a time, and one that is done starts again only if it is repeatable.
  if (m_running.contains(offer.id()) || (m_done.contains(offer.id()) && !offer.repeatable())) return;
  m_running.insert(offer.id());
  offer.startButton().SetInteractable(false);
  if (!offer.video()) {
    // On the wall's side from now on: it pays on its own clock, whatever becomes of the game.
    m_underWay[offer.id()] = {std::max(offer.pearls(), 0),
                              m_app.clock().UtcNow() + static_cast<Millis>(std::lround(offer.seconds() * 1000)),
                              offer.repeatable()};
    // Saved before the wait begins, so the offer is paid by a later run if the game ends first.
    Store();
  }
  m_app.routines().Start(m_lifetime,
                         Run(offer.id(), offer.pearls(), offer.seconds(), offer.video(), offer.repeatable()));
}

// Runs on the service's side: an offer that is under way finishes and pays even after the page is closed. Only a
// video needs the page; closing it ends the video unpaid.
Routine LocalOfferwall::Run(std::string offerId, int pearls, double seconds, bool video, bool repeatable) {
  // Copied at the start, because Close empties m_shownPlacement while the video events still have
  // to name it.
  const std::string placement = m_shownPlacement;
  if (video) {
    if (m_events.videoStart) m_events.videoStart(placement);
    if (Fails(Call::Video)) {
      m_running.erase(offerId);
      ShowStatus(offerId, "The video did not play");
      if (m_events.videoError) m_events.videoError(placement, "The video did not play");
      co_return;
    }
  }
  // The count is rounded up: 2.5 s gives three steps of 1 s, and 0.4 s gives a single step of 0.4
  // s.
  for (int left = static_cast<int>(std::ceil(seconds)); left > 0; --left) {
    if (video && !m_page) break;
    ShowStatus(offerId, Format(video ? "Playing, {0} s" : "Under way, {0} s", left));
    co_await Seconds(std::min<double>(1, seconds));
  }
  if (!video) {
    // The payment goes by the entry in m_underWay, not by this countdown, so an offer that another
    // Settle has already paid is not paid twice.
    Settle();
    co_return;
  }
  // Cleared before the outcome is known, so a video that was closed early can be started again.
  m_running.erase(offerId);
  if (!m_page) {
    if (m_events.videoError) m_events.videoError(placement, "The video was closed");
    co_return;
  }
  if (m_events.videoComplete) m_events.videoComplete(placement);
  // Has to come before Credit, whose write then holds the offer as done along with its pearls.
  if (!repeatable) m_done.insert(offerId);
  Credit(pearls);
  ShowStatus(offerId, Format("Earned {0} pearls", pearls));
}

void LocalOfferwall::Credit(int pearls) {
  m_balance += std::max(pearls, 0);
  Store();
  LogInfo("[Offerwall] Credited {0}, balance {1}", pearls, m_balance);
}

void LocalOfferwall::Close() {
  // When a change of scene has taken the page, the placement is still set and the dismissal is
  // still reported. With both gone, a second call does nothing.
  if (!m_page && m_shownPlacement.empty()) return;
  if (m_page) m_page->Destroy();
  m_page = nullptr;
  m_showing.End();
  // The page, its subscriptions and the placement are all cleared before the event, so a handler
  // that shows content again finds no page in the way.
  const std::string placement = std::exchange(m_shownPlacement, {});
  if (m_events.contentDismissed) m_events.contentDismissed(placement);
}

void LocalOfferwall::Store() const {
  Json::Array done;
  for (const std::string& id : m_done) done.emplace_back(id);
  Json::Array running;
  // Only offers from m_underWay are written, so a video that was playing is forgotten when the
  // game ends.
  for (const auto& [id, offer] : m_underWay) {
    running.emplace_back(
        Json::Object{{"id", id}, {"pearls", offer.pearls}, {"due", offer.due}, {"repeatable", offer.repeatable}});
  }
  const Json stored = Json::Object{{"balance", m_balance}, {"done", std::move(done)}, {"running", std::move(running)}};
  WriteFileAtomically(m_file, stored.Dump());
}

}  // namespace qf::vendors
