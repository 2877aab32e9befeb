/*
 * Fills a `ComponentRegistry` so that templates can refer to these classes by name. Most go in
 * through `Add`, with no name given here. The debug roots go in through `AddAs`, because each set
 * of tools makes another class of the same template, and each gets a name spelled out here.
 */
#include "cranwork/tools/tool_components.h"

#include "base/type_name.h"
#include "cranwork/host/engine_listener.h"
#include "cranwork/story/basic_actors.h"
#include "cranwork/story/plot_point_controller.h"
#include "cranwork/tools/canvas_dialogs.h"
#include "cranwork/tools/canvas_ui.h"
#include "cranwork/tools/debug_tools.h"
#include "cranwork/tools/economy_views.h"
#include "cranwork/tools/plot_point_sample.h"
#include "cranwork/tools/producer_views.h"
#include "cranwork/tools/progress_views.h"

namespace qf::cranwork {
namespace {

// The fold calls `AddAs` once for each type in the pack, from left to right. The name is built
// from the class name of the tool, so renaming a tool class also changes the name that templates
// must use.
template <class... Tools>
void AddOneToolUI(ComponentRegistry& types) {
  (types.AddAs<CanvasDebugUI<Tools>>("CanvasDebugUI." + TypeName<Tools>()), ...);
}

}  // namespace

void AddToolComponents(ComponentRegistry& types) {
  types.Add<VessaEventListener, CanvasMain, PlotPointMain, CanvasUI, PlotPointUI, CanvasContentView, CanvasStageView>();
  types.Add<CanvasCurrencyView, CanvasUpgradeableCurrencyView, CanvasBoostView, CanvasModifierView,
            CanvasModifierDataView>();
  types.Add<CanvasCollectorView, CanvasGeneratorView, CanvasUpgradeableCurrencyRequirementView>();
  types.Add<CanvasAscendView, CanvasGoalView, CanvasGenericDialog, CanvasWelcomeBackDialog>();
  types.Add<CanvasMilestoneView, CanvasEventView, CanvasReturnToMainContentView, CanvasTimerTrunkView,
            CanvasTradeView>();
  types.AddAs<CanvasDebugUI<>>("CanvasDebugUI");
  // The tools are registered alone here and inside roots of their own below. A new tool must join
  // both lists to be reachable both ways.
  types.Add<CanvasDebugAscendStageTool, CanvasDebugBoostTool, CanvasDebugContentTool, CanvasDebugCurrencyTool,
            CanvasDebugPlotPointTool, CanvasDebugRewardTool, CanvasDebugTimeSkipTool>();
  // A root view with one tool of its own, named as "CanvasDebugUI.CanvasDebugTimeSkipTool".
  AddOneToolUI<CanvasDebugAscendStageTool, CanvasDebugBoostTool, CanvasDebugContentTool, CanvasDebugCurrencyTool,
               CanvasDebugPlotPointTool, CanvasDebugRewardTool, CanvasDebugTimeSkipTool>(types);
  types.Add<PlotPointController, PlotPointImageActor, PlotPointTextActor, PlotPointSpeechBubbleActor>();
}

}  // namespace qf::cranwork
