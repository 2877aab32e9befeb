/*
 * Sends icons flying from where something was won to where it is counted, with a sound at the
 * start and one at the end. A destination binds itself under its kind, and the service sorts a
 * currency into such a kind to find it. Both public ways end in Fly, which adds the sounds;
 * DoCurrencyExplosion also holds the amount back from the counter.
 */
#include "game/ui/effects/ui_explosion_service.h"

#include "base/log.h"
#include "cranwork/economy/currency_manager.h"
#include "engine/render/screen_space.h"
#include "game/services/asset_service.h"
#include "game/services/audio_manager.h"
#include "game/services/currency_service.h"
#include "game/ui/widgets/ui_currency.h"

namespace qf::game {
namespace {

// Between least and MAX_COUNT, with fractions dropped: 3.7 gives 3, and 0.4 gives 1 or 0 depending
// on least. The cap is applied to the double, because a huge amount would not fit into an int.
int IconCount(double amount, int least) {
  return amount >= least ? static_cast<int>(std::min<double>(amount, ExplosionManager::MAX_COUNT)) : least;
}

}  // namespace

void ExplosionDestination::Describe(Fields& f) {
  f("m_kind", m_kind);
  f("m_target", m_target);
}

void ExplosionDestination::InstallBindings(Container& container) { container.BindInstance(*this, m_kind); }

UICurrency* ExplosionDestination::counter() const { return node().Get<UICurrency>(); }

void UIExplosionService::DoCurrencyExplosion(const std::string& currencyId, const Node& origin, double amount,
                                             ExplosionCallbacks callbacks, Node* target) {
  DoCurrencyExplosion(currencyId, ScreenRect(origin).center(), amount, std::move(callbacks), target);
}

void UIExplosionService::DoCurrencyExplosion(const std::string& currencyId, Vec2 screenPoint, double amount,
                                             ExplosionCallbacks callbacks, Node* target) {
  if (amount <= 0) LogWarning("Tried to explode 0 or negative items with ID: {0}", currencyId);
  // An amount of zero or less takes the same way out as an unknown currency: onFinished is called
  // at once, so a caller waiting for it goes on.
  const auto currency = amount > 0 ? m_currencyManager->GetCurrency(currencyId) : nullptr;
  if (!currency) {
    if (callbacks.onFinished) callbacks.onFinished();
    return;
  }

  const auto* destination = container().TryResolve<ExplosionDestination>(KindOf(currency->currencyData()));
  if (destination && !target) target = &destination->target();
  // The counter is the destination's even if the caller named another target.
  if (const Handle<UICurrency> counter = destination ? destination->counter() : nullptr) {
    // A number for each call keeps overlapping explosions apart, so that each removes only its own
    // offset.
    const std::string callId = Format("explosion {0}", ++m_calls);
    counter->AddOffset(callId, -amount);
    // The counter may be gone when an icon lands, hence the test; the caller's own callback runs
    // in either case.
    callbacks.onIconArrived = [counter, callId, next = std::move(callbacks.onIconArrived)](int index) {
      if (counter) counter->RemoveOffset(callId);
      if (next) next(index);
    };
  }
  Fly(currency->currencyData(), screenPoint, target, IconCount(amount, 1), std::move(callbacks));
}

void UIExplosionService::DoEventMilestoneCurrencyExplosion(const std::string& currencyId, const Node& origin,
                                                           Node& target, double amount,
                                                           std::function<void()> onFinished) {
  if (const auto currency = m_currencyManager->GetCurrency(currencyId)) {
    Fly(currency->currencyData(), ScreenRect(origin).center(), &target, IconCount(amount, 0), {std::move(onFinished)});
  } else if (onFinished) {
    onFinished();
  }
}

std::string_view UIExplosionService::KindOf(const cranwork::CurrencyData& currency) const {
  // The first match wins, so these three come before characters, generators and the store.
  for (const std::string_view kind :
       {CurrencyService::kIdleCurrencyId, CurrencyService::kSoftCurrencyId, CurrencyService::kHardCurrencyId}) {
    const auto counted = m_currencyService->GetCurrentContentCurrency(kind);
    if (counted && counted->staticDataId() == currency.id()) return kind;
  }
  if (m_currencyService->HasCharacterAssociatedWith(currency)) return EXPLOSION_STRATEGY_CHARACTERS_KEY;
  if (m_currencyService->HasGeneratorAssociatedWith(currency)) return EXPLOSION_STRATEGY_GENERATORS_KEY;
  if (m_currencyService->HasStoreCurrencyAssociatedWith(currency)) return EXPLOSION_STRATEGY_STORE_KEY;
  return kDefaultKey;
}

void UIExplosionService::Fly(const cranwork::CurrencyData& currency, Vec2 screenPoint, Node* target, int count,
                             ExplosionCallbacks callbacks) {
  m_audioManager->PostExplosionStartSound(currency.id());
  // The caller's callback comes before the finishing sound. The currency is a reference that may
  // not last as long as the flight, so its id is captured instead.
  callbacks.onFinished = [this, id = currency.id(), next = std::move(callbacks.onFinished)] {
    if (next) next();
    m_audioManager->PostExplosionFinishSound(id);
  };
  m_explosionManager->Explode(screenPoint, {m_assetService->GetCurrencyIcon(currency), target, count},
                              std::move(callbacks));
}

}  // namespace qf::game
