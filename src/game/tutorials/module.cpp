#include "game/tutorials/module.h"

#include "base/type_registry.h"
#include "game/tutorials/tutorial.h"
#include "game/tutorials/tutorial_manager.h"

namespace qf::game {

void AddTutorialRecords(RecordRegistry& types) {
  types.Add<ClickToBuyGeneratorTutorialData, ClickToCollectFromGeneratorTutorialData, ClickToAddFriendsTutorialData,
            ClickOnAutomateButtonTutorialData, ClickOnMaxButtonTutorialData, ClickToClaimGoalTutorialData>();
  types.Add<ClickOnGeneratorUpgradeTutorialData, ClickOnCharacterUpgradeAutomationTutorialData,
            ClickToUpdateCharacterTutorialData, UpgradeCharacterTutorialData>();
  types.Add<ClickOnTrunkTutorialData, ClickOnTimerTrunkTutorialData, ClickOnTapePackTutorialData,
            ClickOnTimeSkipTutorialData, ClickOnSpecialOfferTutorialData, FirstTimeBuyerTutorialData,
            SubscriptionTutorialData, ClickOnBoostAdTutorialData>();
  types.Add<ClickOnBossFightTutorialData, ClickOnBossFightSimpleTutorialData, EventTutorialData,
            StarterEventTutorialData, RateTheAppTutorialData>();
}

void InstallTutorials(Container& container) {
  container.Bind<TutorialKinds>();
  container.Bind<TutorialManager>().As<ITutorialManager>();
}

}  // namespace qf::game
