/*
 * Registers the components of the offer wall and the message gifts, and binds their services: the
 * wall's vendor service for the application, the managers in the container given to
 * InstallOfferwall.
 */
#include "engine/application.h"
#include "engine/inject/container.h"
#include "game/store/message_gift_hud.h"
#include "game/store/message_gift_manager.h"
#include "game/store/message_gift_screen.h"
#include "game/store/module.h"
#include "game/store/offerwall_hud.h"
#include "game/store/offerwall_manager.h"
#include "vendors/offerwall.h"

namespace qf::game {

void AddOfferwallComponents(ComponentRegistry& types) {
  types.Add<OfferwallButton, OfferwallCurrencyReward, vendors::OfferwallOffer, MessageGiftHUD, MessageGiftScreen>();
}

// The service is bound here, apart from its manager, because it outlives the scene;
// OfferwallManager::Dispose detaches its events for that reason.
void InstallOfferwallApplication(Container& application) {
  application
      .BindFrom<vendors::LocalOfferwall>(
          [](Container& container) { return std::make_shared<vendors::LocalOfferwall>(container.app()); })
      .As<vendors::IOfferwallService>();
}

void InstallOfferwall(Container& container) {
  container.Bind<OfferwallManager>().As<IOfferwallManager>();
  container.Bind<MessageGiftManager>().As<IMessageGiftManager, IMessageInbox>();
}

}  // namespace qf::game
