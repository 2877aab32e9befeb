/*
 * Registers the goal components with the scene's component registry and binds the goal services in
 * the container.
 */
#include "game/goals/module.h"

#include "engine/motion/animator.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/goals/event_milestone_panel.h"
#include "game/goals/goal_info_screen.h"
#include "game/goals/goal_item.h"
#include "game/goals/goal_item_info.h"
#include "game/goals/goal_panel.h"
#include "game/goals/goal_story.h"
#include "game/ui/cards/card_view.h"

namespace qf::game {

// The goal HUD's components and those of the event milestone track are added separately, but one
// call covers both.
void AddGoalComponents(ComponentRegistry& types) {
  types.Add<UIGoalPanel, GoalItem, GoalCheckItem, GoalInfoScreen>();
  types.Add<UIEventMilestonePanel, EventMilestoneCheckItem>();
}

// GoalStory is bound here as an IInitializable; its Initialize looks for a newly available stage.
void InstallGoals(Container& container) {
  container.Bind<GoalItemInfo>();
  container.Bind<GoalStory>();
}

}  // namespace qf::game
