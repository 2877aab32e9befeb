/*
 * Turns reports into named calls with a set of fields on one analytics service, and feeds it from
 * what happens while the game loads. The `GameAnalytics` methods each build one call and keep no
 * state between them. The listener initializes the service on construction, then subscribes to
 * start-up signals. Predictions, initializing steps and start failures go to
 * `AnalyticsExtensions`, while loading times and loading warnings go straight to `GameAnalytics`.
 */
#include "game/services/analytics/game_analytics.h"

#include <cmath>
#include <random>

#include "base/fields.h"
#include "base/format.h"
#include "base/text.h"
#include "cranwork/economy/character.h"
#include "cranwork/economy/currency_events.h"
#include "cranwork/economy/currency_manager.h"
#include "cranwork/economy/generator.h"
#include "cranwork/economy/production_events.h"
#include "cranwork/economy/production_player_events.h"
#include "cranwork/economy/unit_targets.h"
#include "cranwork/economy/upgradeable_currency.h"
#include "cranwork/progression/content.h"
#include "cranwork/progression/content_events.h"
#include "cranwork/progression/goal_events.h"
#include "cranwork/progression/reward.h"
#include "cranwork/progression/reward_kinds.h"
#include "cranwork/progression/reward_manager.h"
#include "cranwork/progression/stage.h"
#include "cranwork/progression/timer_trunk.h"
#include "cranwork/progression/timer_trunk_events.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/exceptions.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/story/sequence_data.h"
#include "cranwork/story/story_events.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/model/active_content.h"
#include "game/model/collectors.h"
#include "game/model/currencies.h"
#include "game/model/game_events.h"
#include "game/model/game_host.h"
#include "game/model/game_signals.h"
#include "game/model/orvik_generator_data.h"
#include "game/services/adverts.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/analytics/signals.h"
#include "game/services/currency_service.h"
#include "game/services/entity_lookups.h"
#include "game/services/named_settings.h"
#include "game/services/prefs_manager.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_storage.h"
#include "game/services/tutorials.h"
#include "vendors/analytics.h"

namespace qf::game {

void GameAnalytics::Initialize() { m_service->Call("initialize", {}); }

void GameAnalytics::SetCustomDimension01(std::string_view value) {
  m_service->Call("customDimension01", {{"value", value}});
}

void GameAnalytics::NewDesignEvent(std::string_view name, std::optional<float> value) {
  // An absent value still travels as the "value" field, in the form that `ToJson` gives an empty
  // optional, so events with and without a measurement have the same fields.
  m_service->Call("design", {{"name", name}, {"value", ToJson(value)}});
}

void GameAnalytics::NewProgressionEvent(AnalyticsProgressionStatus status, const std::vector<std::string>& names,
                                        std::optional<int> score) {
  m_service->Call("progression", {{"status", ToJson(status)}, {"names", ToJson(names)}, {"score", ToJson(score)}});
}

void GameAnalytics::NewResourceEvent(Flow flow, std::string_view currency, float amount, std::string_view itemType,
                                     std::string_view itemId) {
  m_service->Call(
      "resource",
      {{"flow", ToJson(flow)}, {"currency", currency}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId}});
}

void GameAnalytics::NewBusinessEvent(std::string_view currencyCode, int hundredths, std::string_view itemType,
                                     std::string_view itemId, std::string_view cartType) {
  // The amount is a whole number of hundredths: a price of 4.99 arrives here as 499. The caller
  // converts it; nothing is scaled or rounded here.
  m_service->Call("business", {{"currency", currencyCode},
                               {"amount", hundredths},
                               {"itemType", itemType},
                               {"itemId", itemId},
                               {"cartType", cartType}});
}

void GameAnalytics::NewErrorEvent(AnalyticsLogLevel severity, std::string_view message) {
  m_service->Call("error", {{"severity", ToJson(severity)}, {"message", message}});
}

// The handlers capture `this`, so their subscriptions are kept in `m_lifetime`. That member is
// declared after the injected ones and so is destroyed first, before the objects that the handlers
// use.
LoadSceneAnalyticsListener::LoadSceneAnalyticsListener(Container& container) : Injectable(container) {
  // This precedes the subscriptions, so the service has had its "initialize" call before a handler
  // can report to it.
  m_gameAnalytics->Initialize();

  SignalBus& bus = app().signalBus();
  m_lifetime += bus.Subscribe<OnFirebasePredictionSignal>([this](const OnFirebasePredictionSignal& prediction) {
    m_analytics->SendFirebaseIntegrationEvent(prediction.key, prediction.value, prediction.experimentVariant);
  });
  m_lifetime += bus.Subscribe<OnMainInitializingSignal>([this](const OnMainInitializingSignal& step) {
    m_analytics->SendMainInitializingEvent(step.operation, step.action, step.contentId);
  });
  m_lifetime += bus.Subscribe<OnStartGameFailedSignal>([this](const OnStartGameFailedSignal& failure) {
    m_analytics->SendFailure(failure.message, "QuillfensMain.StartGame");
    // The failure itself has been reported in either case. Invalid persistence adds a warning at
    // the second service, with the message "Loading:InvalidPersistence".
    if (failure.invalidPersistence) OnLoadingWarningEvent("InvalidPersistence");
  });
}

void LoadSceneAnalyticsListener::OnLoadingOperationCompleted(std::string_view group, int index,
                                                             float elapsedTimeInSeconds) {
  // Zero is a valid index. The check comes first, so a negative index throws before anything is
  // sent.
  if (index < 0) throw Error("index: Value must be greater or equals to zero.");
  // The index is padded to two digits, which keeps the names in step order when sorted: group
  // "Main" with index 3 gives "Loading:MainScene:03". The elapsed seconds become the event's
  // value.
  m_gameAnalytics->NewDesignEvent(Format("Loading:{0}Scene:{1:00}", group, index), elapsedTimeInSeconds);
}

void LoadSceneAnalyticsListener::OnLoadingWarningEvent(std::string_view error) {
  m_gameAnalytics->NewErrorEvent(AnalyticsLogLevel::Warning, Format("Loading:{0}", error));
}

}  // namespace qf::game
