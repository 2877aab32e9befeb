/*
 * Declares the manager of new and upgradeable cards, with the two events that announce changes to
 * its lists. The events carry no data: a listener takes one as a cue to ask the manager for its
 * counts again. Initialize must run before the queries mean anything, since it fills the lists and
 * subscribes to the currency events that keep them current.
 */
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "cranwork/runtime/event.h"
#include "engine/inject/container.h"
#include "engine/inject/injected.h"
#include "game/ui/cards/card_view.h"

namespace qf::cranwork {
class Content;
class CurrencyManager;
class IEventManager;
class UpgradeableCurrency;
}  // namespace qf::cranwork

namespace qf::game {

class CurrencyService;
class Routiner;

struct NewNotificationsChangedEvent final : cranwork::IEvent {
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<NewNotificationsChangedEvent>; }
};

struct UpgradeNotificationsChangedEvent final : cranwork::IEvent {
  cranwork::EventTypes dispatchAs() const override { return cranwork::kDispatchAs<UpgradeNotificationsChangedEvent>; }
};

/// Knows which cards are new, which the device remembers until they have been looked at, and which can be upgraded
/// now. Whatever goes by tag leaves out the cards that belong to another content.
class NotificationManager final : public Injectable, public IInitializable, public IDisposable, public INewCards {
 public:
  using Card = std::shared_ptr<cranwork::UpgradeableCurrency>;

  // Names the stored list in the device's preferences; under another key, the marks already saved
  // would not be found.
  static constexpr std::string_view NEW_NOTIFICATIONS_KEY = "new_notifications";

  using Injectable::Injectable;

  void Initialize() override;
  void Dispose() override { m_lifetime.End(); }

  void AddNewNotification(const Card& card);
  void RemoveNewNotification(const Card& card);
  void RemoveNewNotificationsWithTag(std::string_view tagId);

  // Goes by id alone, so unlike the counts by tag it also answers for cards of another content.
  [[nodiscard]] bool HasNewNotification(std::string_view upgradeableCurrencyId) const override;
  [[nodiscard]] int GetNewNotificationsWithTag(std::string_view tagId) const;
  [[nodiscard]] int GetUpdateNotificationsWithTag(std::string_view tagId) const;

 private:
  void LoadNewCards();
  void SaveNewCards();
  void FindUpgradeableCards();
  [[nodiscard]] bool Matches(const Card& card, std::string_view tagId) const;
  [[nodiscard]] int Count(const std::vector<Card>& cards, std::string_view tagId) const;

  Injected<cranwork::IEventManager> m_eventManager{this};
  Injected<cranwork::CurrencyManager> m_currencyManager{this};
  Injected<CurrencyService> m_currencyService{this};
  Injected<cranwork::Content> m_content{this};
  Injected<Routiner> m_routiner{this};

  // Filled once in Initialize. Loading and the upgrade pass pick their cards from it.
  std::vector<Card> m_allUpgradeableCurrency;
  // Holds no id twice when filled through AddNewNotification, and is in the order of arrival.
  std::vector<Card> m_newNotifications;
  // Cleared and refilled as a whole, never edited card by card.
  std::vector<Card> m_upgradeNotifications;
  // Holds the event subscriptions and guards the delayed first send, so ending it stops both.
  Lifetime m_lifetime;
};

}  // namespace qf::game
