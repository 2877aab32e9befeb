#include "game/services/analytics/game_analytics.h"

#include "base/fields.h"
#include "base/format.h"
#include "cranwork/progression/content.h"
#include "engine/application.h"
#include "engine/inject/signal_bus.h"
#include "game/model/game_host.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/analytics/signals.h"
#include "game/services/settings_storage.h"
#include "vendors/analytics.h"

namespace qf::game {

void GameAnalytics::Initialize() { m_service->Call("initialize", {}); }

void GameAnalytics::SetCustomDimension01(std::string_view value) {
  m_service->Call("customDimension01", {{"value", value}});
}

void GameAnalytics::NewDesignEvent(std::string_view name, std::optional<float> value) {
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
  m_service->Call("business", {{"currency", currencyCode},
                               {"amount", hundredths},
                               {"itemType", itemType},
                               {"itemId", itemId},
                               {"cartType", cartType}});
}

void GameAnalytics::NewErrorEvent(AnalyticsLogLevel severity, std::string_view message) {
  m_service->Call("error", {{"severity", ToJson(severity)}, {"message", message}});
}

LoadSceneAnalyticsListener::LoadSceneAnalyticsListener(Container& container) : Injectable(container) {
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
    if (failure.invalidPersistence) OnLoadingWarningEvent("InvalidPersistence");
  });
}

void LoadSceneAnalyticsListener::OnLoadingOperationCompleted(std::string_view group, int index,
                                                             float elapsedTimeInSeconds) {
  if (index < 0) throw Error("index: Value must be greater or equals to zero.");
  m_gameAnalytics->NewDesignEvent(Format("Loading:{0}Scene:{1:00}", group, index), elapsedTimeInSeconds);
}

void LoadSceneAnalyticsListener::OnLoadingWarningEvent(std::string_view error) {
  m_gameAnalytics->NewErrorEvent(AnalyticsLogLevel::Warning, Format("Loading:{0}", error));
}

GameSceneAnalyticsListener::GameSceneAnalyticsListener(Container& container) : Injectable(container) {
  m_lifetime += app().signalBus().Subscribe<PiggyBankInfoSignal>([this](const PiggyBankInfoSignal& step) {
    m_analytics->SendPiggyBankInfoEvent(step.action, *m_content,
                                        {.id = step.piggyBankId,
                                         .level = step.piggyBankLevel,
                                         .currentAmount = step.currentAmount,
                                         .levelAmount = step.levelAmount,
                                         .addedAmount = step.addedAmount,
                                         .productId = step.productId,
                                         .rewardId = step.rewardId,
                                         .timeElapsedInMinutes = step.timeElapsedInMinutes});
  });
}

void GameSceneAnalyticsListener::InnerOnMilestoneComplete(const std::string& contentUniqueId, int milestoneIndex) {
  m_analytics->SendEventProgressEvent(contentUniqueId, m_content->currentStageIndex(), milestoneIndex);
}

}  // namespace qf::game
