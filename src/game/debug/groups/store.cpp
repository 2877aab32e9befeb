/*
 * Gives the debug panel actions on the store: restarting the timed trunk, renewing the cards,
 * forcing a trade and starting a special offer. Each action resolves what it needs from the
 * current scene when pressed, and logs or does nothing when that is absent. Only the trunk's
 * restart finishes later, in a callback, and so has to check its surroundings again.
 */
#include "base/log.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/application.h"
#include "engine/debug/debug_panel.h"
#include "game/debug/debug_options.h"
#include "game/debug/groups/groups.h"
#include "game/model/active_content.h"
#include "game/save/player_attribute_service.h"
#include "game/store/special_offer.h"
#include "game/store/store_data.h"
#include "game/store/store_manager.h"
#include "game/store/store_offers.h"
#include "game/store/trade_manager.h"

namespace qf::game {
namespace {

struct StoreOptions final : OptionGroup {
  using OptionGroup::OptionGroup;

  void RestartTimedTrunk();
  void RefreshStoreCards();
  void ForceNewTrade();
  void StartSpecialOffer();

  std::string specialOfferId = "promo_offer_season_04";
};

using Row = OptionRow<StoreOptions>;
constexpr Row kRows[] = {
    {"RestartTimedTrunk", [](StoreOptions& g) { g.RestartTimedTrunk(); }},
    {"RefreshStoreCards", [](StoreOptions& g) { g.RefreshStoreCards(); }},
    {"ForceNewTrade", [](StoreOptions& g) { g.ForceNewTrade(); }},
    {.name = "SpecialOfferId", .kind = DebugKind::Text, .text = &StoreOptions::specialOfferId, .lowered = true},
    {"StartSpecialOffer", [](StoreOptions& g) { g.StartSpecialOffer(); }},
};

void StoreOptions::RestartTimedTrunk() {
  Container& scene = game.scene();
  const auto trunk = scene.Resolve<IStoreManager>().TimedReward();
  if (!trunk) return LogError("[DebugOptions.RestartTimedTrunk] The store has no timed trunk");
  Application& application = game.app();
  scene.Resolve<PlayerAttributeService>().DeleteTimerTrunkAttribute(
      trunk->timedRewardData().id(),
      [this, &application, weak = std::weak_ptr(trunk)] {
        // The callback holds the trunk weakly, so that waiting does not keep it alive. Nothing is
        // done if the trunk or the game is gone by then, or if the trunk can be claimed already
        // and has no wait left to cut short.
        const auto held = weak.lock();
        if (!held || !game.HasGame() || held->CanClaim()) return;
        game.scene().Resolve<cranwork::ITimerService>().CompleteSubscription(*held);
        // The panel closes only when the timer was really completed, so staying open shows that
        // nothing happened.
        application.debugPanel().Hide();
      },
      [](const veltrane::VeltraneError&) {});
}

void StoreOptions::RefreshStoreCards() {
  Container& scene = game.scene();
  const std::string stage = scene.Resolve<cranwork::Content>().currentStageId();
  // In the first two stages the reset is not requested, though the panel still closes.
  if (stage != "stage_001" && stage != "stage_002") {
    if (const auto& store = scene.Resolve<IStoreManager>().ActiveStore()) store->IsToForceResetRemainingTime(true);
  }
  game.HidePanel();
}

void StoreOptions::ForceNewTrade() {
  // Not every scene binds a trade manager, so its absence is an ordinary case that is logged.
  auto* trades = game.scene().TryResolve<TradeManager>();
  if (!trades) return LogError("[DebugOptions.ForceNewTrade] There are no trades here");
  trades->ForceNewTrade();
  game.HidePanel();
}

void StoreOptions::StartSpecialOffer() {
  Container& scene = game.scene();
  // A copy: pressing twice inside an event must not put the event's id in front once more.
  std::string id = specialOfferId;
  // Inside an event the offers carry the content's id in front: "promo" typed in content "event_a"
  // is looked up as "event_a_promo". In the main game, or with no content id, the text is used as
  // it stands.
  if (const std::string& content = scene.Resolve<ActiveContent>().currentContentId;
      !content.empty() && content != DebugOptions::kMainGame)
    id = content + "_" + id;
  // The cast gives null for an unknown id as well as for an offer of another type.
  auto* offer = dynamic_cast<SpecialOffer*>(scene.Resolve<IStoreManager>().Offers().WithID(id).get());
  if (!offer)
    return LogError("[DebugOptions.StartSpecialOffer] Special offer with id {0} not found in this content.", id);
  // Saved data from an earlier run is reset before the start, so that the offer can be started
  // over and over.
  offer->specialOfferSavedData().Reset();
  // On the offers' own clock, which may stand a moment behind the device's: an offer started ahead of it would not
  // yet run when the dock looks, and would get no button.
  offer->StartSpecialOffer(scene.Resolve<cranwork::ITimerService>().timestamp(), /*isLocalTriggered=*/true);
}

}  // namespace

const OptionGroupKind& StoreGroup() {
  static const OptionGroupKind kKind = GroupOf<kRows>("Store");
  return kKind;
}

}  // namespace qf::game
