#include "cranwork/story/sequence_data.h"

#include <algorithm>

namespace qf::cranwork {

void PlotPointSequenceData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_frameIds", _frameIds);
}

void PlotPointActivatorData::Describe(Fields& f) {
  f("_plotPointActivationConditionId", _plotPointActivationConditionId);
  f("_plotPointSequenceId", _plotPointSequenceId);
}

bool PlotPointSequenceCollectionData::Contains(std::string_view sequenceId) const {
  return std::ranges::find(_activators, sequenceId, &PlotPointActivatorData::_plotPointSequenceId) != _activators.end();
}

void PlotPointSequenceCollectionData::Describe(Fields& f) {
  IPlotPointData::Describe(f);
  f("_associatedStageId", _associatedStageId);
  f("_activators", _activators);
}

void PlotPointSequenceCollectionSavedData::Describe(Fields& f) {
  BaseSavedData::Describe(f);
  f("_completedSequenceIds", _completedSequenceIds);
}

}  // namespace qf::cranwork
