#include "game/live_events/module.h"

#include "engine/inject/container.h"
#include "game/hud/tabs.h"
#include "game/live_events/content_event_listener.h"
#include "game/live_events/content_event_manager.h"
#include "game/live_events/event_balloon.h"
#include "game/live_events/event_entrance.h"
#include "game/live_events/event_reward_screen.h"
#include "game/live_events/event_screens.h"
#include "game/live_events/image_url_downloader.h"
#include "game/live_events/leaderboard_manager.h"
#include "game/live_events/leaderboard_model.h"
#include "game/live_events/ui_leaderboard_screen.h"

namespace qf::game {

void AddLiveEventComponents(ComponentRegistry& types) {
  types.Add<ContentEventManager, ContentEventListener, EventBalloonData>();
  types.Add<EventRewardScreen, UILeaderboardScreen, UILeaderboardPart, UILeaderboardItem>();
}

void AddLiveEventsRecords(RecordRegistry& types) { types.Add<LeaderboardRewardsData>(); }

void InstallLiveEvents(Container& container) {
  container.Bind<ImageURLDownloader>().As<IImageDownloader>();
  container.Bind<EventEntrance>();
  // Made with the scene, since it counts the edition's score from the first gain.
  container.Bind<LeaderboardManager>().As<ILeaderboardAccess>().NonLazy();
  container.Bind<EventCollects>();
  container.Bind<LeaderboardModel>();
  // Made with the scene, since it opens the over screen when the running event's time runs out.
  container.Bind<EventScreens>().As<IEventInformation, IEventScreens>().NonLazy();
  BindTabScreen<UILeaderboardScreen>(container, MenuTab::LEADERBOARD);
}

}  // namespace qf::game
