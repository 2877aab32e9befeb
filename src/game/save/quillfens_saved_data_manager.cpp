/*
 * Chooses the id under which a record is stored, so that one edition of an event does not read
 * another's progress. An id either comes from the base class, gets an edition prefix, or stays the
 * bare instance id when no running event claims it.
 */
#include "game/save/quillfens_saved_data_manager.h"

#include "cranwork/economy/currency.h"
#include "cranwork/progression/event_settings.h"
#include "game/model/active_content.h"
#include "game/model/piggy_bank_data.h"
#include "game/save/save_files.h"
#include "game/services/live_events_service.h"

namespace qf::game {
namespace {

template <class T>
bool Is(const cranwork::ISavedDataProvider& data) {
  return dynamic_cast<const T*>(&data) != nullptr;
}

}  // namespace

std::string QuillfensSavedDataManager::GetEventSavedDataID(const veltrane::Event& event, const std::string& savedId) {
  return EditionPrefix(event.content, event.id) + savedId;
}

std::string QuillfensSavedDataManager::GetSavedId(const std::string& instanceId,
                                                  const cranwork::ISavedDataProvider& data) const {
  const bool inEvent = m_activeContent.IsEvent();
  const bool belongsToMainGame = !inEvent && !Is<cranwork::EventSettingsData>(data);
  // These keep one id inside and outside events, so a balance carries over when the player
  // switches content.
  const bool isShared = !data.isContentSpecific() && (Is<cranwork::CurrencyData>(data) || Is<IPiggyBankData>(data));
  if (belongsToMainGame || isShared) return SavedDataManager::GetSavedId(instanceId, data);

  // Such an id does not open with the event's content, which the loop below matches on, so the
  // edition comes from the loaded content instead.
  if (inEvent && instanceId.starts_with("TradeManager")) {
    const auto* edition = m_eventsService.GetCurrentEventEdition(m_activeContent.contentToLoad);
    if (edition) return GetEventSavedDataID(*edition, instanceId);
  }
  for (const veltrane::Event& event : m_eventsService.PlayableEvents()) {
    if (instanceId.starts_with(event.content) && m_eventsService.GetCurrentEventEdition(event.content)) {
      return GetEventSavedDataID(event, instanceId);
    }
  }
  return instanceId;
}

}  // namespace qf::game
