/*
 * Keeps two lists of cards, the new ones and the upgradeable ones, and sends an event when either
 * is rewritten. The new list is loaded from the preferences, grows as cards are obtained and is
 * saved after every later change. The upgradeable list is never saved: currency changes and
 * upgrades rebuild it from the full set of cards. Counts by tag are worked out on request from
 * these lists, so listeners ask again after an event.
 */
#include "game/hud/notification_manager.h"

#include <algorithm>

#include "base/json.h"
#include "base/log.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/progression/content.h"
#include "cranwork/runtime/event_manager.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "game/model/currencies.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/routiner.h"

namespace qf::game {
namespace {

// Null for a card whose data is of another type; callers rely on that to tell the two apart.
const OrvikUpgradeableCurrencyData* CardDataOf(const NotificationManager::Card& card) {
  return dynamic_cast<const OrvikUpgradeableCurrencyData*>(&card->currencyData());
}

}  // namespace

void NotificationManager::Initialize() {
  // The full set comes first, because both calls below search it. Loading also precedes the
  // subscriptions, so a card obtained later is checked against the stored ones.
  m_allUpgradeableCurrency = m_currencyManager->GetAllUpgradeableCurrencies();
  FindUpgradeableCards();
  LoadNewCards();

  cranwork::IEventManager& events = *m_eventManager;
  m_lifetime += events.Subscribe<cranwork::CurrencyObtainedEvent>([this](const cranwork::CurrencyObtainedEvent& event) {
    // Other currencies fail the cast and are ignored here.
    if (const Card card = std::dynamic_pointer_cast<cranwork::UpgradeableCurrency>(event.currency())) {
      AddNewNotification(card);
    }
  });
  // One handler serves the soft currency, the cards and upgrades. It rebuilds the whole list
  // instead of working out which card was affected, so every such event costs a full pass.
  const auto refresh = [this] { FindUpgradeableCards(); };
  if (const auto soft = m_currencyService->SoftCurrency()) {
    m_lifetime += events.Subscribe<cranwork::CurrencyChangedEvent>(refresh, soft);
  }
  for (const Card& card : m_allUpgradeableCurrency) {
    m_lifetime += events.Subscribe<cranwork::CurrencyChangedEvent>(refresh, card);
  }
  m_lifetime += events.Subscribe<cranwork::UpgradeCurrencyPlayerEvent>(refresh);

  // Loading the new cards sends nothing, and the first upgrade event may go out before the
  // listeners have subscribed. Both are therefore sent a frame later, under a guard tied to
  // m_lifetime, which Dispose ends.
  m_routiner->WaitOneFrame(m_lifetime.Guard([this] {
    m_eventManager->Send<NewNotificationsChangedEvent>();
    m_eventManager->Send<UpgradeNotificationsChangedEvent>();
  }));
}

void NotificationManager::AddNewNotification(const Card& card) {
  if (!card) {
    return LogWarning(
        "[NotificationManager.AddNewNotification]: Trying add a new notification, but the upgradeable currency is "
        "NULL!");
  }
  // Keeps ids unique in the list, so that a card obtained again is counted once and nothing is
  // rewritten.
  if (HasNewNotification(card->staticDataId())) return;
  m_newNotifications.push_back(card);
  SaveNewCards();
}

void NotificationManager::RemoveNewNotification(const Card& card) {
  if (!card) {
    LogWarning(
        "[NotificationManager.InnerRemoveNewNotification]: Trying remove a new notification, but the upgradeable "
        "currency is NULL!");
  }
  std::erase(m_newNotifications, card);
  SaveNewCards();
}

// Uses the same match as the counts, so new cards of another content keep their mark even if they
// carry the tag.
void NotificationManager::RemoveNewNotificationsWithTag(std::string_view tagId) {
  std::erase_if(m_newNotifications, [&](const Card& card) { return Matches(card, tagId); });
  SaveNewCards();
}

bool NotificationManager::HasNewNotification(std::string_view upgradeableCurrencyId) const {
  return std::ranges::any_of(m_newNotifications,
                             [&](const Card& card) { return card->staticDataId() == upgradeableCurrencyId; });
}

int NotificationManager::GetNewNotificationsWithTag(std::string_view tagId) const {
  return Count(m_newNotifications, tagId);
}

int NotificationManager::GetUpdateNotificationsWithTag(std::string_view tagId) const {
  return Count(m_upgradeNotifications, tagId);
}

/// Ids of cards that this content does not have are passed over, and so is a value that cannot be read.
void NotificationManager::LoadNewCards() {
  // The ids are expected in an array under "$values", as SaveNewCards writes them. Anything else
  // leaves the list empty.
  const auto stored = Json::TryParse(app().preferences().GetString(NEW_NOTIFICATIONS_KEY));
  const Json* ids = stored && stored->isObject() ? stored->Find("$values") : nullptr;
  if (!ids || !ids->isArray()) return;
  for (const Json& id : ids->AsArray()) {
    // The comparison is between Json values, so an entry that is not a string matches no card
    // instead of failing.
    const auto card =
        std::ranges::find(m_allUpgradeableCurrency, id, [](const Card& known) { return Json(known->staticDataId()); });
    if (card != m_allUpgradeableCurrency.end()) m_newNotifications.push_back(*card);
  }
}

// Every change to the list after loading ends here, which keeps the stored value and the listeners
// in step with it. The event goes out even if a removal found nothing.
void NotificationManager::SaveNewCards() {
  Json::Array ids;
  for (const Card& card : m_newNotifications) ids.emplace_back(card->staticDataId());
  const Json stored = Json::Object{{"$id", "1"}, {"$type", "List<string>"}, {"$values", std::move(ids)}};
  app().preferences().SetString(NEW_NOTIFICATIONS_KEY, stored.Dump());
  m_eventManager->Send<NewNotificationsChangedEvent>();
}

void NotificationManager::FindUpgradeableCards() {
  m_upgradeNotifications.clear();
  for (const Card& card : m_allUpgradeableCurrency) {
    // Cards with other data never count as upgradeable, even when CanUpgrade would say yes.
    if (CardDataOf(card) && card->obtained() && card->CanUpgrade()) m_upgradeNotifications.push_back(card);
  }
  m_eventManager->Send<UpgradeNotificationsChangedEvent>();
}

bool NotificationManager::Matches(const Card& card, std::string_view tagId) const {
  const OrvikUpgradeableCurrencyData* data = CardDataOf(card);
  // A card without the expected data, or not tied to one content, passes this check and is judged
  // by its tag alone.
  if (data && data->isContentSpecific() && data->_contentId != m_content->staticDataId()) return false;
  return ContainsTag(card->currencyData(), tagId);
}

int NotificationManager::Count(const std::vector<Card>& cards, std::string_view tagId) const {
  return static_cast<int>(std::ranges::count_if(cards, [&](const Card& card) { return Matches(card, tagId); }));
}

}  // namespace qf::game
