/*
 * Registers the lessons' records and components and binds their services. One list of lesson types
 * drives the record classes, the table of kinds and the names, so these three cannot drift apart.
 * Conditions and components belong to no single lesson and are listed separately.
 */
#include "game/tutorials/module.h"

#include "base/type_name.h"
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
namespace {

// Expands one pack of lesson types in three ways. A type in it must therefore have a nested
// `Data`, be accepted by `TutorialKinds::Add` and have a type name.
template <class... Kinds>
struct KindList {
  // Registers the records' types, not the lessons themselves.
  static void AddRecords(RecordRegistry& types) { types.Add<typename Kinds::Data...>(); }
  static void AddTo(TutorialKinds& kinds) { kinds.Add<Kinds...>(); }
  // The names come in the order of the list.
  static std::vector<std::string> Names() { return {TypeName<Kinds>()...}; }
};

/// Every kind of lesson, once: its record's class is registered and the kind bound from this list alone.
using LessonKinds =
    KindList<ClickToBuyGeneratorTutorial, ClickToCollectFromGeneratorTutorial, ClickOnMaxButtonTutorial,
             ClickOnAutomateButtonTutorial, ClickToAddFriendsTutorial, ClickToClaimGoalTutorial,
             ClickOnBossFightTutorial, ClickOnBossFightSimpleTutorial, ClickOnGeneratorUpgradeTutorial,
             ClickOnCharacterUpgradeAutomationTutorial, ClickToUpdateCharacterTutorial, UpgradeCharacterTutorial,
             ClickOnTrunkTutorial, ClickOnTapePackTutorial, ClickOnTimerTrunkTutorial, ClickOnTimeSkipTutorial,
             RateTheAppTutorial, ClickOnSpecialOfferTutorial, SubscriptionTutorial, FirstTimeBuyerTutorial,
             ClickOnBoostAdTutorial, EventTutorial, StarterEventTutorial>;

}  // namespace

void AddTutorialRecords(RecordRegistry& types) {
  LessonKinds::AddRecords(types);
  // These conditions are no lesson's `Data`, so the list cannot supply them; a new condition has
  // to be added here by hand.
  types.Add<OrvikBossFightReadyActivationConditionData, OrvikCreatedGoalActivationConditionData,
            OrvikGeneratorReadyToCollectActivationConditionData>();
}

std::vector<std::string> LessonKindNames() { return LessonKinds::Names(); }

void AddTutorialComponents(ComponentRegistry& types) {
  types.Add<TutorialPointer, SoftTutorialManager, NotificationArrowManager, NotifierEntityData,
            GeneratorStateButtonNotificationArrowListener, AutomateButtonNotificationArrowListener,
            BuyGeneratorButtonNotificationArrowListener>();
}

void InstallTutorials(Container& container) {
  // The table is filled inside the factory, before it is handed out, so whoever resolves it finds
  // the kinds already there.
  container.BindFrom<TutorialKinds>([](Container&) {
    auto kinds = std::make_shared<TutorialKinds>();
    LessonKinds::AddTo(*kinds);
    return kinds;
  });
  // Bound under its interface, which is how other code here resolves it, for instance to ask
  // whether a queued lesson is active.
  container.Bind<TutorialManager>().As<ITutorialManager>();
  // The costume lesson and the local starter lesson are made without a record, so they are not in
  // `LessonKinds` and are started through these two interfaces instead.
  container.Bind<NewCostumeTutorials>().As<INewCostumeTutorial>();
  container.Bind<StarterEventTutorials>().As<IStarterEventTutorial>();
}

}  // namespace qf::game
