#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cranwork/story/activation_condition.h"
#include "cranwork/story/plot_point_action.h"
#include "cranwork/story/sequence_data.h"

namespace qf::cranwork {

/// One stage's story in a bundle, for tools and for a game without scene files. The lists may have empty slots.
struct PlotPointDatabase {
  std::shared_ptr<PlotPointSequenceCollectionData> _sequenceCollection;
  std::vector<std::shared_ptr<PlotPointSequenceData>> _sequences;
  std::vector<std::shared_ptr<IPlotPointActivationConditionData>> _activationConditions;
  std::vector<std::shared_ptr<IPlotPointFrameData>> _frames;
  std::vector<std::shared_ptr<IPlotPointActionData>> _actions;

  /// Empty without a collection.
  [[nodiscard]] std::string associatedStageId() const;
  /// Adds every record, and then announces them once.
  void Load(PlotPointDataProvider& provider) const;
};

}  // namespace qf::cranwork
