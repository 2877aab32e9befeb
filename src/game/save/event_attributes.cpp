/*
 * Measures the running content for its live event. Each constructor calls Initialize, which fixes
 * the player and the variable name in m_attributeItem. GetAttributeItem later refreshes only the
 * number, through the subclass's Value. An empty m_attributeItem switches an attribute off, and
 * Value is then not called.
 */
#include "game/save/event_attributes.h"

#include "base/log.h"
#include "base/numeric.h"
#include "cranwork/economy/boost.h"
#include "cranwork/economy/generator.h"
#include "cranwork/progression/event_content.h"
#include "cranwork/progression/stage.h"
#include "cranwork/runtime/loader_service.h"
#include "cranwork/runtime/timer_service.h"
#include "engine/inject/container.h"
#include "game/services/live_events_service.h"
#include "veltrane/resources/players.h"
#include "veltrane/sdk.h"

namespace qf::game {

std::string EventAttribute::GetVariableName(int editionId, std::string_view contentId, std::string_view suffix) {
  // Content "moon", edition 7 and suffix "currency_amount" give "moon.7.currency_amount", so
  // editions of the same content keep separate numbers.
  return Format("{0}.{1}.{2}", contentId, editionId, suffix);
}

void EventAttribute::Initialize(std::string_view className, std::string_view suffix) {
  const std::string& contentId = m_content->staticDataId();
  const auto* edition = container().Resolve<OrvikPlayerEventsService>().GetCurrentEventEdition(contentId);
  if (!edition) {
    // Leaves m_attributeItem empty; nothing here tries again later.
    return LogError("[{0}].[Initialize] Could not determine current event for content {1}!", className, contentId);
  }
  // The player is read once, here. Without one the id stays empty, and a later login does not fill
  // it in.
  const auto& player = container().Resolve<veltrane::VeltraneSDK>().player().player();
  m_attributeItem = {.playerId = player ? player->playerId : "",
                     .name = GetVariableName(edition->id, edition->content, suffix)};
}

std::optional<veltrane::AttributeItem> EventAttribute::GetAttributeItem() {
  if (m_attributeItem) m_attributeItem->value = ClampFinite(Value());
  return m_attributeItem;
}

CurrencyAmountAttribute::CurrencyAmountAttribute(Container& container, std::function<double()> playerScore)
    : EventAttribute(container), m_playerScore(std::move(playerScore)) {
  Initialize("CurrencyAmountAttribute", VARIABLE_NAME);
  // Has to follow Initialize, which would fill the item again. Content that is not an EventContent
  // reports no score.
  if (!dynamic_cast<cranwork::EventContent*>(m_content.get())) m_attributeItem.reset();
}

CurrencyPerSecondsAttribute::CurrencyPerSecondsAttribute(Container& container) : EventAttribute(container) {
  Initialize("CurrencyPerSecondsAttribute", VARIABLE_NAME);
}

double CurrencyPerSecondsAttribute::Value() const {
  const auto& stage = m_content->currentStage();
  if (!stage) return 0;
  double perMillisecond = 0;
  for (const auto& generator : stage->generatorEntities()) {
    // Generators that are not automated add nothing, however much they could pay.
    if (generator->IsAutomated()) perMillisecond += generator->payoutCurrencyPerMillisecond();
  }
  // A total of 0.002 per millisecond is reported as 2 per second.
  return perMillisecond * kSecond;
}

BoostExpirationDateAttribute::BoostExpirationDateAttribute(Container& container) : EventAttribute(container) {
  const auto boosts = container.Resolve<cranwork::IStaticDataManager>().GetAllData<cranwork::TimedBoostData>();
  if (!boosts.empty()) {
    // Only the first timed boost in the static data is measured; others are ignored.
    m_timedBoost = container.Resolve<cranwork::ILoaderService>().LoadEntity<cranwork::TimedBoost, cranwork::BoostData>(
        boosts.front()->id());
  }
  if (m_timedBoost) {
    // Initialize runs only once the boost is loaded, because Value dereferences it without a
    // check.
    Initialize("BoostExpirationDateAttribute", VARIABLE_NAME);
  } else {
    LogError("[BoostExpirationDateAttribute].[Initialize] Could not find TimedBoost.");
  }
}

// A remaining duration, not a date.
double BoostExpirationDateAttribute::Value() const { return static_cast<double>(m_timedBoost->timeRemaining()); }

EventTimestampPlayerAttribute::EventTimestampPlayerAttribute(Container& container) : EventAttribute(container) {
  Initialize("EventTimestampPlayerAttribute", VARIABLE_NAME);
}

double EventTimestampPlayerAttribute::Value() const { return static_cast<double>(m_timerService->timestamp()); }

}  // namespace qf::game
