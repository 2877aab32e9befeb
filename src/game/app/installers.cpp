#include "game/app/installers.h"

#include "engine/application.h"
#include "engine/inject/container.h"
#include "game/account/module.h"
#include "game/adverts/module.h"
#include "game/analytics/module.h"
#include "game/app/quillfens_context.h"
#include "game/app/registries.h"
#include "game/app/start_recovery.h"
#include "game/boss_fight/module.h"
#include "game/cards/module.h"
#include "game/debug/module.h"
#include "game/goals/module.h"
#include "game/hud/module.h"
#include "game/live_events/module.h"
#include "game/loading/module.h"
#include "game/model/active_content.h"
#include "game/model/downloaded_content.h"
#include "game/notifications/module.h"
#include "game/rewards/module.h"
#include "game/save/module.h"
#include "game/services/analytics/module.h"
#include "game/services/assets/module.h"
#include "game/services/game_settings.h"
#include "game/services/module.h"
#include "game/social/module.h"
#include "game/store/module.h"
#include "game/store/purchase_service.h"
#include "game/store/screens_module.h"
#include "game/story/module.h"
#include "game/tutorials/module.h"
#include "game/ui/module.h"
#include "game/world/module.h"
#include "veltrane/sdk.h"

namespace qf::game {
namespace {

std::shared_ptr<RecordRegistry> MakeRecordRegistry(Container& /*container*/) {
  auto types = std::make_shared<RecordRegistry>();
  AddGameRecords(*types);
  return types;
}

std::shared_ptr<veltrane::VeltraneSDK> MakeBackEnd(Container& container) {
  const Application& app = container.app();
  return std::make_shared<veltrane::VeltraneSDK>(
      veltrane::Host{app.http(), app.device(), app.preferences(), app.clock()},
      veltrane::VeltraneSDKSettings::Below(container.Resolve<GameSettings>().serverUrl));
}

}  // namespace

void InstallApplication(Container& container) {
  container.BindFrom<RecordRegistry>(MakeRecordRegistry);
  container.BindFrom<veltrane::VeltraneSDK>(MakeBackEnd);
  container.Bind<ActiveContent>();
  container.Bind<DownloadedContent>();
  container.Bind<StartRecovery>().NonLazy();
  InstallAssets(container);
  InstallServices(container);
  InstallAnalytics(container);
  InstallLoadingScreen(container);
  InstallTutorials(container);
  InstallStartUp(container);
  InstallAccountPlatform(container);
  InstallSave(container);
  InstallPlatformStore(container);
  InstallStoreApplication(container);
  InstallOffersApplication(container);
  InstallAdvertNetwork(container);
  InstallOfferwallApplication(container);
  InstallNotificationService(container);
  InstallSocialNetwork(container);
  InstallDebugOptions(container);
}

void InstallLoadingScene(Container& container) {
  InstallSceneServices(container);
  InstallLoading(container);
}

void InstallGameScene(Container& container) {
  InstallCranwork(container);
  InstallSceneServices(container);
  InstallGameServices(container);
  InstallLoading(container);
  InstallEffects(container);
  InstallRewards(container);
  InstallSocial(container);
  InstallHud(container);
  InstallGoals(container);
  InstallBossFight(container);
  InstallWorld(container);
  InstallCardScreens(container);
  InstallStoreScreens(container);
  InstallStory(container);
  InstallSavePrompts(container);
  InstallAccounts(container);
  InstallPurchases(container);
  InstallStore(container);
  InstallOffers(container);
  InstallOfferwall(container);
  InstallAdverts(container);
  InstallLiveEvents(container);
  InstallNotifications(container);
  InstallGameSceneAnalytics(container);
}

}  // namespace qf::game
