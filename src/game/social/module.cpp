#include "game/social/module.h"

#include "cranwork/runtime/dependency_container.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "game/social/cool_kids_list.h"
#include "game/social/cool_kids_screen.h"

namespace qf::game {

void AddSocialComponents(ComponentRegistry& types) {
  types.Add<CoolKidsScreen, CoolKidsScreenRankingView, CoolKidsScreenRewardRankingView>();
}

void AddSocialRecords(RecordRegistry& types) { types.Add<CoolKidsListData>(); }

void InstallSocial(Container& container) {
  // Made at once, since it counts friends long before anybody asks for it.
  const auto ranking = std::make_shared<CoolKidsListManager>(container.Resolve<cranwork::DependencyContainer>(),
                                                             container.app().random());
  container.BindFrom<CoolKidsListManager>([ranking](Container&) { return ranking; });
  container.BindInstance<IFriendsCount>(*ranking);
}

}  // namespace qf::game
