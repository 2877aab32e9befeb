#include "game/tutorials/module.h"

#include "base/type_registry.h"
#include "game/tutorials/activation_conditions.h"
#include "game/tutorials/card_tutorials.h"
#include "game/tutorials/event_tutorials.h"
#include "game/tutorials/generator_tutorials.h"
#include "game/tutorials/goal_tutorials.h"
#include "game/tutorials/new_costume_tutorial.h"
#include "game/tutorials/notification_arrows.h"
#include "game/tutorials/offer_tutorials.h"
#include "game/tutorials/rate_the_app_tutorial.h"
#include "game/tutorials/soft_tutorial_manager.h"
#include "game/tutorials/store_tutorials.h"
#include "game/tutorials/tutorial.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/tutorials/tutorial_pointer.h"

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
  types.Add<OrvikBossFightReadyActivationConditionData, OrvikCreatedGoalActivationConditionData,
            OrvikGeneratorReadyToCollectActivationConditionData>();
}

void AddTutorialComponents(ComponentRegistry& types) {
  types.Add<TutorialPointer, SoftTutorialManager, NotificationArrowManager, NotifierEntityData,
            GeneratorStateButtonNotificationArrowListener, AutomateButtonNotificationArrowListener,
            BuyGeneratorButtonNotificationArrowListener>();
}

void InstallTutorials(Container& container) {
  container.BindFrom<TutorialKinds>([](Container&) {
    auto kinds = std::make_shared<TutorialKinds>();
    kinds->Add<ClickToBuyGeneratorTutorial, ClickToCollectFromGeneratorTutorial, ClickOnMaxButtonTutorial,
               ClickOnAutomateButtonTutorial, ClickToAddFriendsTutorial>();
    kinds->Add<ClickToClaimGoalTutorial, ClickOnBossFightTutorial, ClickOnBossFightSimpleTutorial>();
    kinds->Add<ClickOnGeneratorUpgradeTutorial, ClickOnCharacterUpgradeAutomationTutorial,
               ClickToUpdateCharacterTutorial, UpgradeCharacterTutorial>();
    kinds->Add<ClickOnTrunkTutorial, ClickOnTapePackTutorial, ClickOnTimerTrunkTutorial, ClickOnTimeSkipTutorial>();
    kinds->Add<RateTheAppTutorial>();
    kinds->Add<ClickOnSpecialOfferTutorial, SubscriptionTutorial, FirstTimeBuyerTutorial, ClickOnBoostAdTutorial>();
    kinds->Add<EventTutorial, StarterEventTutorial>();
    return kinds;
  });
  container.Bind<TutorialManager>().As<ITutorialManager>();
  container.Bind<NewCostumeTutorials>().As<INewCostumeTutorial>();
  container.Bind<StarterEventTutorials>().As<IStarterEventTutorial>();
}

}  // namespace qf::game
