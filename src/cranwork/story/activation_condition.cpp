/*
 * Starts and stops a condition's watching, while its record chooses what to watch.
 */
#include "cranwork/story/activation_condition.h"

namespace qf::cranwork {

void PlotPointActivationCondition::Start(IEventManager& eventManager, const std::shared_ptr<Stage>& stage) {
  // A second Start would otherwise leave the earlier subscriptions in place and report an event
  // twice.
  _watching.End();
  _eventManager = &eventManager;
  _stage = stage;
  // Comes last, because Watch subscribes through the event manager and may read the stage.
  _data->Watch(*this);
}

void PlotPointActivationCondition::Cleanup() {
  _onConditionMet.Clear();
  _onConditionMetParam.Clear();
  _watching.End();
  _stage = nullptr;
}

std::shared_ptr<PlotPointActivationCondition> IPlotPointActivationConditionData::CreateCondition() const {
  return std::make_shared<PlotPointActivationCondition>(SharedFrom(this));
}

}  // namespace qf::cranwork
