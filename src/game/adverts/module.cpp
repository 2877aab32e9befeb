/*
 * Registers the advert screens and components, and binds the advert services in two containers:
 * network and attribution in the application's, the advert manager and the opener of the boost's
 * screen in that of the game. Once initialized, the opener waits on the signal bus and opens the
 * screen with the boosts that the signal carries.
 */
#include "game/adverts/module.h"

#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/signal_bus.h"
#include "game/adverts/advertise_manager.h"
#include "game/adverts/bonus_video_ad_manager.h"
#include "game/adverts/bonus_video_ad_screen.h"
#include "game/adverts/floating_reward.h"
#include "game/adverts/multiply_reward_screen.h"
#include "game/adverts/offline_profit_screen.h"
#include "game/adverts/watch_ad_screen.h"
#include "game/ui/screens/screen_manager.h"
#include "game/world/world_signals.h"
#include "vendors/adverts.h"

namespace qf::game {
namespace {

/// Opens the boost's screen from the HUD's button.
class WatchAdScreenOpener final : public Injectable, public IInitializable {
 public:
  using Injectable::Injectable;

  void Initialize() override {
    // Kept in m_lifetime, a member, so the subscription that captures `this` ends together with
    // the opener.
    m_lifetime += m_signalBus->Subscribe<OpenWatchAdScreenSignal>([this](const auto& signal) {
      m_screens->Open<WatchAdScreen>({signal.defaultBoost, signal.vipBoost});
    });
  }

 private:
  Injected<SignalBus> m_signalBus{this};
  Injected<ScreenManager> m_screens{this};
  Lifetime m_lifetime;
};

}  // namespace

void AddAdvertComponents(ComponentRegistry& types) {
  types.Add<WatchAdScreen, OfflineProfitScreen, OfflineProfitScreenCheck, BonusVideoAdScreen, BonusVideoAdManager,
            MultiplyRewardScreen, FloatingRewardPointer, FloatingRewardController>();
}

void InstallAdvertNetwork(Container& application) {
  using namespace vendors;
  // Both services are bound under an interface, so a different implementation can be put in here
  // without touching whoever injects it.
  application
      .BindFrom<HouseAdverts>([](Container& container) { return std::make_shared<HouseAdverts>(container.app()); })
      .As<IRewardedAdverts>();
  application
      .BindFrom<LocalAttribution>([](Container& container) {
        return std::make_shared<LocalAttribution>(container.app().device().dataFolder());
      })
      .As<IAttribution>();
}

void InstallAdverts(Container& container) {
  // One binding answers for both interfaces, the one for start-up and the one that screens inject.
  container.Bind<AdvertiseManager>().As<IAdvertiseManager, IAdvertiseStartUp>();
  container.Bind<WatchAdScreenOpener>();
}

}  // namespace qf::game
