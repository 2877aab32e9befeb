/*
 * Wires the social features into the engine's registries and containers. InstallSocialNetwork
 * binds the network and the logged-in user's record in the application container, while
 * InstallSocial binds the account manager that injects both, along with the friends ranking, in
 * the container it is given.
 */
#include "game/social/module.h"

#include "cranwork/runtime/dependency_container.h"
#include "engine/application.h"
#include "engine/device/device.h"
#include "engine/inject/container.h"
#include "game/social/cool_kids_list.h"
#include "game/social/cool_kids_screen.h"
#include "game/social/facebook_sdk_manager.h"
#include "vendors/social_login.h"

namespace qf::game {

void AddSocialComponents(ComponentRegistry& types) {
  types.Add<CoolKidsScreen, CoolKidsScreenRankingView, CoolKidsScreenRewardRankingView>();
  types.Add<vendors::SocialLoginSheet>();
}

void AddSocialRecords(RecordRegistry& types) { types.Add<CoolKidsListData>(); }

void InstallSocialNetwork(Container& application) {
  application
      .BindFrom<vendors::LocalSocialNetwork>([](Container& container) {
        return std::make_shared<vendors::LocalSocialNetwork>(container.app(), container.app().device().dataFolder());
      })
      .As<vendors::ISocialNetwork>();
  application.Bind<FacebookUserData>();
}

void InstallSocial(Container& container) {
  // NonLazy because the manager's constructor does work of its own: it initialises the network and
  // offers an uncollected reward.
  container.Bind<FacebookSDKManager>().As<IFacebookAccount>().NonLazy();
  // Made at once, since it counts friends long before anybody asks for it.
  const auto ranking = std::make_shared<CoolKidsListManager>(container.Resolve<cranwork::DependencyContainer>(),
                                                             container.app().random());
  // The lambda returns the object made above instead of building another, and its captured
  // shared_ptr keeps that ranking alive along with the binding.
  container.BindFrom<CoolKidsListManager>([ranking](Container&) { return ranking; });
  container.BindInstance<IFriendsCount>(*ranking);
}

}  // namespace qf::game
