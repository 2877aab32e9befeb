/*
 * Defines the events that report a currency's changes and the player events that change its
 * availability or a card's level. Reports carry the currency as their entity. The player events
 * carry their input from `Initialize` to `Apply`, where the saved record is changed.
 */
#pragma once

#include "cranwork/economy/modifier_events.h"
#include "cranwork/economy/upgradeable_currency.h"

// Each is sent for its currency.
namespace qf::cranwork {

class CurrencyManager;

struct CurrencyEvent : EntityEvent {
  [[nodiscard]] std::shared_ptr<Currency> currency() const { return entityAs<Currency>(); }
};

struct CurrencyChangedEvent final : CurrencyEvent {
  double oldValue = 0;
  double newValue = 0;
  // The change that was asked for; it differs from `newValue - oldValue` when the stored amount
  // was clamped.
  double difference = 0;

  EventTypes dispatchAs() const override { return kDispatchAs<CurrencyChangedEvent>; }
  // Assigning a fresh event drops the currency reference and the old numbers before the object is
  // used again.
  void OnReturnToPool() override { *this = {}; }
};

/// Follows a currency's first `CurrencyChangedEvent`.
struct CurrencyObtainedEvent final : CurrencyEvent {
  EventTypes dispatchAs() const override { return kDispatchAs<CurrencyObtainedEvent>; }
};

class ToggleAvailablePlayerEvent final : public IPlayerStateEvent {
 public:
  std::shared_ptr<Currency> unlockable;
  bool isAvailable = false;

  void Initialize(std::shared_ptr<Currency> currency, bool available) {
    unlockable = std::move(currency);
    isAvailable = available;
  }

  EventTypes dispatchAs() const override { return kDispatchAs<ToggleAvailablePlayerEvent>; }
  void OnReturnToPool() override { *this = {}; }

 private:
  // Leaves the amount and the obtained flag alone, and sends no `CurrencyChangedEvent`.
  void Apply() override { unlockable->currencySavedData().SetAvailability(isAvailable); }
};

/// Pays for a card's next level, and raises it. Refused at the last level, and while a price is not held.
class UpgradeCurrencyPlayerEvent final : public ModifierIndexChangedEvent {
 public:
  explicit UpgradeCurrencyPlayerEvent(CurrencyManager& currencyManager) : _currencyManager(currencyManager) {}

  void Initialize(const std::shared_ptr<UpgradeableCurrency>& card) {
    // The levels are taken now, before `Apply` raises the card: at level 3 the event goes from 3
    // to 4.
    ModifierIndexChangedEvent::Initialize(card, card->level(), card->level() + 1);
  }

  [[nodiscard]] std::shared_ptr<UpgradeableCurrency> upgradeableCurrency() const {
    return entityAs<UpgradeableCurrency>();
  }

  // Listing both types lets subscribers to the general modifier event hear of card upgrades too.
  EventTypes dispatchAs() const override { return kDispatchAs<UpgradeCurrencyPlayerEvent, ModifierIndexChangedEvent>; }

 private:
  [[nodiscard]] Refused Check() const override;
  void Apply() override;

  // Held by reference, so the manager must outlive the event.
  CurrencyManager& _currencyManager;
};

}  // namespace qf::cranwork
