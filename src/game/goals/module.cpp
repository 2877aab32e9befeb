#include "game/goals/module.h"

#include "game/goals/goal_info_screen.h"
#include "game/goals/goal_item.h"
#include "game/goals/goal_item_info.h"
#include "game/goals/goal_panel.h"
#include "game/goals/goal_story.h"

namespace qf::game {

void AddGoalComponents(ComponentRegistry& types) { types.Add<UIGoalPanel, GoalItem, GoalCheckItem, GoalInfoScreen>(); }

void InstallGoals(Container& container) {
  container.Bind<GoalItemInfo>();
  container.Bind<GoalStory>();
}

}  // namespace qf::game
