#include "game/live_events/module.h"

#include "engine/inject/container.h"
#include "game/live_events/image_url_downloader.h"
#include "game/live_events/leaderboard_manager.h"

namespace qf::game {

void AddLiveEventsRecords(RecordRegistry& types) { types.Add<LeaderboardRewardsData>(); }

void InstallLiveEvents(Container& container) {
  container.Bind<ImageURLDownloader>().As<IImageDownloader>();
  // Made with the scene, since it counts the edition's score from the first gain.
  container.Bind<LeaderboardManager>().As<ILeaderboardAccess>().NonLazy();
}

}  // namespace qf::game
