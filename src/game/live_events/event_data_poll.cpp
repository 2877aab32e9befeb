/*
 * Polls the back end for live events, has their contents downloaded and loads the data of the
 * playable ones. The steps of Run build on each other: the list is stored first, then the download
 * runs, then the playable events are worked out and handed to LoadEventsData. A failed list
 * request ends the poll before anything stored has changed, while a failed download is logged and
 * the poll goes on.
 */
#include "game/live_events/event_data_poll.h"

#include "base/log.h"
#include "cranwork/progression/event_content_service.h"
#include "cranwork/progression/event_settings.h"
#include "cranwork/runtime/event_manager.h"
#include "cranwork/runtime/static_data_manager.h"
#include "cranwork/runtime/user_events.h"
#include "engine/application.h"
#include "engine/device/preferences.h"
#include "engine/inject/container.h"
#include "game/loading/loading_settings.h"
#include "game/loading/steps/event_data_download.h"
#include "game/model/active_content.h"
#include "game/model/content_resources.h"
#include "game/model/game_host.h"
#include "game/model/orvik_event_settings_data.h"
#include "game/services/analytics/analytics_extensions.h"
#include "game/services/assets/resources.h"
#include "game/services/game_settings.h"
#include "game/services/live_events_service.h"
#include "veltrane/resources/service.h"
#include "veltrane/sdk.h"

namespace qf::game {

// A non-zero override preference takes the stored bucket, or "dev" if none is stored. Otherwise
// the matched environment is used and stored. With no match or an empty environment, the bucket
// from MountArgs stands.
LoadingArguments EventDataPoll::MountLoadingArguments() const {
  LoadingArguments args =
      LoadResource<LoadingSettings>(app(), LoadingSettings::kResourceName).MountArgs(m_gameSettings->serverUrl);
  const auto& match = m_sdk->apiMatch().apiVersion;
  if (!match) {
    LogWarning("Veltrane ApiMatch is null. Skipping content bucket set.");
  } else if (match->contentEnvironment.empty()) {
    LogWarning("Content environment is currently set for void! Using default build value instead.");
  } else {
    Preferences& preferences = app().preferences();
    std::string bucket = match->contentEnvironment;
    if (preferences.GetInt("override_content_bucket") != 0) {
      bucket = preferences.GetString("content_bucket", "dev");
    } else {
      preferences.SetString("content_bucket", bucket);
    }
    args.SetString("content_bucket", std::move(bucket));
  }
  args.Refresh();
  return args;
}

// Both parameters are references used across suspensions, so the caller's objects must outlive the
// routine.
Routine EventDataPoll::Run(const Lifetime& requests, bool& answered) {
  const auto call = m_sdk->events().GetStaticRangeEvents(requests);
  co_await call;
  if (call.failed()) {
    LogError("[ContentEventManager]-> Failed to get player events. Message: {0}", call.error().message);
    m_analytics->SendErrorEvent(call.error().message, "ContentEventManager.OnError", "Error", "Sent from Vessa");
    co_return;
  }
  m_eventsService->SetEvents(call.response().events);
  // A failure leaves out only the contents that it struck, and the poll after next tries them again.
  try {
    LoadingArguments args = MountLoadingArguments();
    const auto download = container().Make<EventDataDownload>();
    co_await download->Load(args);
  } catch (const Error& error) {
    LogError("[ContentEventManager].[CheckAndDownloadEventData] {0}", error.what());
  }
  // Reached after a caught download error too, so such a poll still counts as answered.
  m_eventsService->RefreshPlayableEvents();
  LoadEventsData(m_eventsService->PlayableEvents());
  answered = true;
}

void EventDataPoll::LoadEventsData(const std::vector<veltrane::Event>& events) {
  for (const veltrane::Event& event : events) {
    // Caught for each event, so that one bad content does not keep the later ones from loading.
    try {
      m_host->LoadGameContentData(event.content);
    } catch (const std::exception& exception) {
      LogError("[ContentEventManager].[LoadEventsData] The data of {0} cannot be loaded: {1}", event.content,
               exception.what());
    }
  }
  if (events.empty()) return;
  // The loading screen shows the look of the event that is entered.
  m_contentResources->Refresh(*m_staticData);
  m_eventManager->Send<cranwork::SetContentPlayerEvent>(m_activeContent->contentToLoad);
  // A second pass, because the settings are looked up in the static data that the first one
  // loaded.
  for (const veltrane::Event& event : events) {
    const auto settings = m_eventContentService->GetEventSettings(event.content);
    const auto data = settings ? m_staticData->GetData<OrvikEventSettingsData>(settings->staticDataId()) : nullptr;
    // Hours become seconds: a duration of 48 gives 172800.
    if (data) data->SetEventDurationInSeconds(static_cast<float>(event.duration * 3600));
  }
}

}  // namespace qf::game
